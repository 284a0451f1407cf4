/*
 * Turns the text of a circuit file or netlist into a loaded circuit, and writes a model back to
 * disk. Reading a file hands its text to the text loader, which first settles the kind and then,
 * for a netlist, takes one of three routes according to the purpose: flat circuit, direct model,
 * or layout followed by a checked build. Each step returns either its result or an error; the
 * first error ends the load, gets the path put in front and discards whatever was built so far.
 */
#include "fileformat/CircuitSource.h"

#include <utility>

#include "base/FileAccess.h"
#include "base/TextCase.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "model/Circuit.h"

namespace kes {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The size test must come first: with a shorter text the subtraction would wrap around and
  // substr would throw.
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

CircuitFileKind KindOfCircuitFile(std::string_view path, std::string_view text) {
  if (EndsWithNoCase(path, ".kcir")) return CircuitFileKind::CircuitFile;
  for (std::string_view ext : {".cir", ".net", ".sp", ".spice"})
    if (EndsWithNoCase(path, ext)) return CircuitFileKind::Netlist;
  size_t first = text.find_first_not_of(" \t\r\n");
  // A UTF-8 byte order mark is not in the blank set, so the first search would stop on it;
  // searching again from offset 3 finds the brace in a marked file.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") first = text.find_first_not_of(" \t\r\n", 3);
  // Empty or blank text gives npos, which must not be used as an index, and counts as a netlist.
  return first != std::string_view::npos && text[first] == '{' ? CircuitFileKind::CircuitFile
                                                               : CircuitFileKind::Netlist;
}

std::variant<LoadedCircuit, std::string> LoadCircuitFromText(const std::string& path,
                                                             std::string_view text,
                                                             LoadPurpose purpose) {
  LoadedCircuit loaded;
  // The purpose plays no part for a circuit file: even EquationsOnly yields a model here and
  // leaves flat null, so callers must look at which one is set.
  if (KindOfCircuitFile(path, text) == CircuitFileKind::CircuitFile) {
    auto result = LoadCircuitText(text);
    if (auto* error = std::get_if<CircuitFileError>(&result))
      return path + ": " + error->Describe();
    loaded.circuit = std::move(std::get<std::unique_ptr<Circuit>>(result));
    return loaded;
  }
  if (purpose == LoadPurpose::EquationsOnly || purpose == LoadPurpose::EquationsAndNames) {
    auto parsed = ParseSpiceNetlist(text);
    if (auto* error = std::get_if<SpiceError>(&parsed)) return path + ": " + error->Describe();
    FlatImport flat = BuildFlatNetlist(std::move(std::get<SpiceNetlist>(parsed)),
                                       purpose == LoadPurpose::EquationsAndNames);
    loaded.flat = std::move(flat.circuit);
    loaded.import = std::move(flat.import);
    return loaded;
  }
  if (purpose == LoadPurpose::AnalysisOnly) {
    // Nothing draws or saves this model: it is built straight from the netlist, which the build
    // lets go as soon as the parts stand.
    auto parsed = ParseSpiceNetlist(text);
    if (auto* error = std::get_if<SpiceError>(&parsed)) return path + ": " + error->Describe();
    loaded.circuit = std::make_unique<Circuit>();
    auto built = BuildNetlistModel(std::move(std::get<SpiceNetlist>(parsed)), *loaded.circuit);
    if (auto* error = std::get_if<CircuitFileError>(&built))
      return path + ": the netlist could not be laid out: " + error->Describe();
    loaded.import = std::move(std::get<ImportedCircuit>(built));
    return loaded;
  }
  {
    // The netlist is let go once it is laid out: the model is built from the layout alone.
    auto parsed = ParseSpiceNetlist(text);
    if (auto* error = std::get_if<SpiceError>(&parsed)) return path + ": " + error->Describe();
    auto laid = LayOutNetlist(std::get<SpiceNetlist>(parsed));
    if (auto* error = std::get_if<SpiceError>(&laid)) return path + ": " + error->Describe();
    loaded.import = std::move(std::get<ImportedCircuit>(laid));
  }
  loaded.circuit = std::make_unique<Circuit>();
  BuildOptions options;
  // The layout puts 12 parts in a row, 96 apart, so the 109th is centred at y = 80 + 9 * 96 = 944,
  // already below the 865 canvas.
  options.canvasLimits = false;
  options.keepOrder = false;
  auto error = BuildCircuit(loaded.import->circuit, *loaded.circuit, options);
  if (error) return path + ": the netlist could not be laid out: " + error->Describe();
  return loaded;
}

std::variant<LoadedCircuit, std::string> LoadCircuitFile(const std::string& path,
                                                         LoadPurpose purpose) {
  FileText file = ReadWholeFile(path);
  // Only read errors get the path here; the text loader adds it to its own.
  if (!file.ok) return path + ": " + file.error;
  return LoadCircuitFromText(path, file.text, purpose);
}

std::string SaveCircuitFile(const std::string& path, const Circuit& circuit) {
  std::string error = WriteFileAtomically(path, WriteCircuitJson(DescribeCircuit(circuit)));
  return error.empty() ? error : path + ": " + error;
}

}  // namespace kes
