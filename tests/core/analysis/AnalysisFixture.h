#pragma once

#include <string>
#include <vector>

#include "analysis/ExtractEquations.h"
#include "shell/Context.h"
#include "support/CircuitBuilder.h"
#include "support/RecordingMessages.h"

namespace kes::test {

// A context wired to recording messages and key-echoing texts, with a builder that places parts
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
  void SetValue(clsPart& part, std::string_view key, std::string_view value) {
    part.Values.Item(key).Value = std::string(value);
  }

  AnalysisResult Run(int mode, bool numeric = false, AnalysisOptions options = {}) {
    ctx.AnalysisMode = mode;
    ctx.Options.NumericResults = numeric;
    messages.shown.clear();
    return ExtractEquations(ctx, options);
  }

  Context ctx;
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

}  // namespace kes::test
