/*
 * Looks for every combination of diode and transistor modes that the DC solution itself confirms.
 * The circuit is first copied, so the search can overwrite modes without touching the user's
 * parts. Each round writes one combination into the copy, extracts the equations, solves them and
 * keeps the combination if all mode checks hold. The rounds end when the counter wraps, the limit
 * on combinations is reached or the caller cancels; whatever was found until then is still
 * returned.
 */
#include "solve/ModeSearch.h"

#include <algorithm>
#include <memory>

#include "analysis/ExtractEquations.h"
#include "analysis/PartKind.h"
#include "base/TextCase.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"
#include "solve/ExactSolution.h"

namespace kes {

namespace {

// The parts, their values and the connections: all that an analysis reads. Drawing (places,
// wire segments) is left out.
std::unique_ptr<Circuit> CopyForAnalysis(const AnalysisInput& input) {
  auto copy = std::make_unique<Circuit>();
  for (const clsPart& part : input.parts) {
    auto made = std::make_unique<clsPart>();
    made->Key = part.Key;
    made->Class(part.Class());
    Added<clsPart> added = copy->Parts.Add(std::move(made));
    if (!added) continue;
    for (const clsValue& value : part.Values) {
      // A new part may already hold values once its class is set, so an existing key is
      // overwritten and only a missing one is added.
      if (clsValue* mine = added->Values.Find(value.Key)) {
        mine->Value = value.Value;
      } else {
        added->Values.Add(value.Key, value.Value, value.Unit);
      }
    }
  }
  // The branches of the input point at the original pins. They are matched to the copy by part key
  // and pin key, so the parts must be copied before the nodes.
  auto Same = [&](const clsPin* pin) -> clsPin* {
    if (!pin || !pin->Part) return nullptr;
    clsPart* part = copy->Parts.Find(pin->Part->Key);
    return part ? part->Pins.Find(pin->Key) : nullptr;
  };
  for (const clsNode& node : input.nodes) {
    auto made = std::make_unique<clsNode>();
    made->Key = node.Key;
    Added<clsNode> added = copy->Nodes.Add(std::move(made));
    if (!added) continue;
    for (const clsBranch& branch : node.Branches) {
      clsBranch& mine = added->Branches.AddNew();
      if (clsPin* start = Same(branch.StartPin())) mine.StartPin(start);
      if (clsPin* end = Same(branch.EndPin())) mine.EndPin(end);
    }
  }
  return copy;
}

}  // namespace

ModeSearchResult FindConsistentModes(const AnalysisInput& input, const ModeSearchOptions& options) {
  ModeSearchResult out;
  const std::unique_ptr<Circuit> copy = CopyForAnalysis(input);
  struct Choice {
    std::string part;
    // Points into the copy, which therefore has to live as long as the choices do.
    clsValue* mode;
    std::vector<const char*> modes;
    std::size_t first;  // the user's mode: the search starts from the circuit as drawn
  };
  std::vector<Choice> choices;
  std::size_t total = 1;
  std::size_t checked = 0;  // the parts that get a check: those wired at every pin
  for (const clsPart& part : copy->Parts) {
    const PartKind kind = KindOf(part);
    if (kind != PartKind::D && !IsTransistorKind(kind)) continue;
    clsValue* mode = part.Values.Find("Mode");
    if (!mode) continue;
    Choice choice{part.Key, mode, {"active", "cutoff"}, 0};
    if (part.AllPinsConnected()) ++checked;
    if (kind != PartKind::D) choice.modes.push_back("saturated");
    // A mode text that matches none of the choices leaves first at 0, so the search starts from
    // "active".
    for (std::size_t k = 0; k < choice.modes.size(); ++k)
      if (EqualsNoCase(mode->Value, choice.modes[k])) choice.first = k;
    // Two diodes and a transistor give 2 * 2 * 3 = 12. Multiplying stops once the limit is passed,
    // which keeps the product from overflowing; the total serves only the progress figure.
    total = total > options.maxCombinations ? total : total * choice.modes.size();
    choices.push_back(std::move(choice));
  }
  const AnalysisInput trial{copy->Parts, copy->Nodes, AnalysisMode::DC, true, input.texts};
  AnalysisOptions analysis;
  analysis.writeScript = false;
  analysis.keepParsed = true;
  SolveOptions solve;
  solve.cancel = options.cancel;
  // A mixed-radix count from the modes as drawn.
  std::vector<std::size_t> digit(choices.size(), 0);
  for (;;) {
    if (options.cancel && options.cancel->load()) {
      out.cancelled = true;
      break;
    }
    // Reached only while combinations remain, because a full count leaves at the end of the loop.
    // Exactly as many combinations as the limit is thus not reported as truncated.
    if (out.tried == options.maxCombinations) {
      out.truncated = true;
      break;
    }
    ModeAssignment assignment;
    for (std::size_t c = 0; c < choices.size(); ++c) {
      Choice& choice = choices[c];
      // Digit 0 is the mode as drawn. For a transistor drawn in cutoff, digits 0, 1 and 2 give
      // cutoff, saturated and active.
      const char* mode = choice.modes[(choice.first + digit[c]) % choice.modes.size()];
      choice.mode->Value = mode;
      assignment.modes.emplace_back(choice.part, mode);
    }
    ++out.tried;
    const AnalysisResult result = ExtractEquations(trial, analysis);
    // A combination the analysis refuses (a loop of conducting junctions) has no solution.
    if (result.Completed()) {
      const ExactSolution solution = SolveExactly(trial, result, solve);
      // A solve stopped halfway says nothing about this combination, so it is dropped although it
      // was counted as tried.
      if (solution.cancelled) {
        out.cancelled = true;
        break;
      }
      // A part without a check (a node left floating) is not known to hold.
      bool holds = !solution.refused && solution.undetermined.empty() &&
                   solution.modeChecks.size() == checked;
      for (const ModeCheck& check : solution.modeChecks) holds = holds && check.holds;
      if (holds) out.consistent.push_back(std::move(assignment));
    }
    if (options.progress)
      options.progress(static_cast<double>(out.tried) /
                       static_cast<double>(std::min(total, options.maxCombinations)));
    // Advances the counter, lowest digit first, with carry: for sizes 2 and 3 it runs 00, 10, 01,
    // 11, 02, 12.
    std::size_t c = 0;
    while (c < digit.size() && ++digit[c] == choices[c].modes.size()) digit[c++] = 0;
    // Every digit has wrapped, so all combinations are done. With no choices this is true after
    // the first round, and the circuit is still solved once.
    if (c == digit.size()) break;
  }
  return out;
}

}  // namespace kes
