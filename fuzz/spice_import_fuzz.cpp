// Feeds arbitrary texts to the SPICE netlist importer. A netlist that parses must lay out into
// a sound model (a failure of the layout is the importer's fault, not the netlist's), analyse
// without fault, and, when it fits the canvas, save as a circuit file that loads back. Imported
// for analysis only (no wires), it must give a sound model with the same analyses, and read for
// its equations alone, a flat circuit with the same analyses again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "analysis/ExtractEquations.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "fileformat/CircuitSource.h"
#include "fileformat/SpiceImport.h"
#include "fileformat/SpiceNetlist.h"
#include "support/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = kes::ParseSpiceNetlist(text);
  if (auto* error = std::get_if<kes::SpiceError>(&parsed)) {
    if (error->what.empty()) kes::fuzz::Fail("a refusal that does not say why", text);
    return 0;
  }
  auto laid = kes::LayOutNetlist(std::get<kes::SpiceNetlist>(parsed));
  if (auto* error = std::get_if<kes::SpiceError>(&laid)) {
    if (error->what.empty()) kes::fuzz::Fail("a refusal that does not say why", text);
    return 0;
  }
  // What the layout made, the model must accept: a refusal now is the importer's fault.
  auto loaded = kes::LoadCircuitFromText("fuzz.cir", text);
  if (auto* error = std::get_if<std::string>(&loaded))
    kes::fuzz::Fail("a netlist that lays out does not build: " + *error, text);
  kes::LoadedCircuit& circuit = std::get<kes::LoadedCircuit>(loaded);
  kes::Session ctx(std::move(circuit.circuit));
  if (std::string broken = kes::fuzz::BrokenInvariant(ctx); !broken.empty())
    kes::fuzz::Fail("an imported circuit is unsound: " + broken,
                    text + "\n" + kes::fuzz::DumpModel(ctx));
  if (circuit.import && circuit.import->fitsCanvas) kes::fuzz::CheckSavedCopyLoads(ctx);
  kes::fuzz::CheckAnalyses(ctx);

  auto bare = kes::LoadCircuitFromText("fuzz.cir", text, kes::LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&bare))
    kes::fuzz::Fail("a netlist that builds drawn does not build for analysis: " + *error, text);
  kes::Session plain(std::move(std::get<kes::LoadedCircuit>(bare).circuit));
  if (std::string broken = kes::fuzz::BrokenInvariant(plain, false); !broken.empty())
    kes::fuzz::Fail("a circuit imported for analysis is unsound: " + broken,
                    text + "\n" + kes::fuzz::DumpModel(plain));
  auto equations = kes::LoadCircuitFromText("fuzz.cir", text, kes::LoadPurpose::EquationsOnly);
  if (auto* error = std::get_if<std::string>(&equations))
    kes::fuzz::Fail("a netlist that builds drawn does not build for its equations: " + *error,
                    text);
  const kes::FlatCircuit& flat = *std::get<kes::LoadedCircuit>(equations).flat;
  for (int mode = 0; mode < 2; ++mode) {
    ctx.Mode = plain.Mode = static_cast<kes::AnalysisMode>(mode);
    kes::AnalysisOptions fast;
    fast.writeScript = false;
    const kes::AnalysisResult drawn = kes::ExtractEquations(ctx, fast);
    const kes::AnalysisResult bareResult = kes::ExtractEquations(plain, fast);
    if (drawn.equations != bareResult.equations || drawn.stopped != bareResult.stopped ||
        drawn.stopMessage.text != bareResult.stopMessage.text ||
        drawn.warnings.size() != bareResult.warnings.size())
      kes::fuzz::Fail("the import for analysis analyses differently", text);
    const kes::AnalysisResult flatResult = kes::ExtractEquations(
        kes::FlatAnalysisInput{flat.Parts, flat.Nodes, ctx.Mode, false, nullptr}, fast);
    const kes::AnalysisResult keys = kes::ExtractEquations(
        kes::AnalysisInput{plain.Parts(), plain.Nodes(), ctx.Mode, false, nullptr}, fast);
    if (keys.code != flatResult.code || keys.equations != flatResult.equations ||
        keys.stopped != flatResult.stopped || keys.stopMessage != flatResult.stopMessage ||
        keys.warnings != flatResult.warnings)
      kes::fuzz::Fail("the flat circuit analyses differently", text);
  }
  return 0;
}
