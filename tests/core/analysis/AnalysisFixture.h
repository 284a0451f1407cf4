#pragma once

#include <string>
#include <vector>

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "support/CircuitBuilder.h"
#include "support/RecordingMessages.h"

namespace kes::test {

// A session wired to recording messages and key-echoing texts, with a builder that places parts
// on a loose grid so that their wires never matter.
struct AnalysisBench {
  AnalysisBench() : build(ctx) {
    ctx.SetMessageService(&messages);
    ctx.SetTextSource(&texts);
  }

  clsPart& Add(std::string_view cls, int rotation = 0) {
    const int n = placed++;
    return build.Add(cls, 100 + 96 * (n % 20), 100 + 96 * (n / 20), rotation);
  }
  clsPin& Pin(clsPart& part, std::string_view key) { return part.Pins.Item(key); }
  void Wire(clsPin& a, clsPin& b) {
    if (!build.Wire(a, b)) throw std::runtime_error("wire refused");
  }
  // Joins the pins into one node: a wire between the first two, then a wire from each further
  // pin to the longest segment of the node, through a new junction dot.
  void Net(std::vector<clsPin*> pins) {
    if (pins.size() < 2) return;
    Wire(*pins[0], *pins[1]);
    for (std::size_t k = 2; k < pins.size(); ++k) {
      clsNode* node = pins[0]->Node();
      clsWire* best = nullptr;
      for (clsBranch& b : node->Branches) {
        for (clsWire& w : b.Wires) {
          if (w.Length() >= 2 && (!best || w.Length() > best->Length())) best = &w;
        }
      }
      if (!best) throw std::runtime_error("no segment to join");
      const Point join{(best->X1 + best->X2) / 2, (best->Y1 + best->Y2) / 2};
      // The last leg arrives across the segment, as a user's click on a wire does.
      const Point across =
          best->IsVertical() ? Point{join.X + 24, join.Y} : Point{join.X, join.Y + 24};
      if (!build.WireToSegment(*pins[k], *best, join, {across})) {
        throw std::runtime_error("join refused");
      }
    }
  }

  void SetValue(clsPart& part, std::string_view key, std::string_view value) {
    part.Values.Item(key).Value = std::string(value);
  }

  AnalysisResult Run(int mode, bool numeric = false, AnalysisOptions options = {}) {
    ctx.Mode = static_cast<AnalysisMode>(mode);
    ctx.Options.NumericResults = numeric;
    messages.shown.clear();
    return ExtractEquations(ctx, options);
  }

  // The first half of a run alone: the gathered equations in their order, and in currents the
  // pins' currents it leaves for the current laws.
  GatherOutcome Gather(int mode, bool numeric = false, PinCurrents* currents = nullptr) {
    ctx.Mode = static_cast<AnalysisMode>(mode);
    ctx.Options.NumericResults = numeric;
    const AnalysisInput input = AnalysisInputOf(ctx);
    CircuitSearch search(input);
    std::string code;
    GatherOutcome out = GatherEquations(input, search, FindGroundNodes(search), code);
    if (currents) *currents = std::move(search.Currents);
    return out;
  }

  Session ctx;
  Builder build;
  RecordingMessages messages;
  FakeTexts texts;
  int placed = 0;
};

// The lines of a code text, which must end every line with CR LF.
inline std::vector<std::string> Lines(const std::string& code) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < code.size()) {
    const std::size_t end = code.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back("<unterminated>" + code.substr(start));
      break;
    }
    out.push_back(code.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Two sources, two resistors and a ground, the first source a formula of a function the
// equation check cannot evaluate (besselj), so that nothing from its equation on is checked.
inline void BuildUnreadableFormulaCircuit(AnalysisBench& c) {
  clsPart& v1 = c.Add("DVS");
  clsPart& v2 = c.Add("VDC");
  clsPart& r1 = c.Add("R");
  clsPart& r2 = c.Add("R");
  clsPart& g = c.Add("GND");
  c.SetValue(v1, "formula", "besselj(0, 1)");
  c.Net({&c.Pin(v1, "+"), &c.Pin(v2, "+")});
  c.Net({&c.Pin(v1, "-"), &c.Pin(r1, "-")});
  c.Net({&c.Pin(r1, "+"), &c.Pin(r2, "-")});
  c.Net({&c.Pin(v2, "-"), &c.Pin(r2, "+"), &c.Pin(g, "G")});
}

}  // namespace kes::test
