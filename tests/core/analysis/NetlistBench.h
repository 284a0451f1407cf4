#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "fileformat/CircuitSource.h"
#include "support/RecordingMessages.h"

namespace kes::test {

// A circuit read from netlist lines (without the title line) with the models N (NPN), P (PNP)
// and DM (diode), wired to recording messages and key-echoing texts.
struct NetlistBench {
  explicit NetlistBench(const std::string& lines) {
    const std::string text = "test circuit\n" + lines + ".model N NPN\n.model P PNP\n.model DM D\n";
    auto loaded = LoadCircuitFromText("test.cir", text, LoadPurpose::AnalysisOnly);
    if (auto* e = std::get_if<std::string>(&loaded)) throw std::runtime_error(*e);
    circuit = std::move(std::get<LoadedCircuit>(loaded));
    session = std::make_unique<Session>(std::move(circuit.circuit));
    ctx().SetMessageService(&messages);
    ctx().SetTextSource(&texts);
  }

  Session& ctx() { return *session; }

  AnalysisResult Run(int mode) {
    ctx().Mode = static_cast<AnalysisMode>(mode);
    ctx().Options.NumericResults = false;
    messages.shown.clear();
    return ExtractEquations(ctx(), AnalysisOptions{});
  }

  LoadedCircuit circuit;
  std::unique_ptr<Session> session;
  RecordingMessages messages;
  FakeTexts texts;
};

// A run refused with exactly this message: nothing written, listed or copyable, one box shown.
inline ::testing::AssertionResult RefusedWith(const AnalysisResult& r, const NetlistBench& b,
                                              const std::string& text, const std::string& title) {
  if (!r.stopped) return ::testing::AssertionFailure() << "the run completed";
  if (!r.code.empty() || !r.equations.empty() || r.copyEnabled) {
    return ::testing::AssertionFailure() << "a refused run left code or equations";
  }
  if (r.stopMessage.text != text || r.stopMessage.title != title) {
    return ::testing::AssertionFailure()
           << "refused with \"" << r.stopMessage.text << "\" / \"" << r.stopMessage.title << "\"";
  }
  if (b.messages.shown.size() != 1 || b.messages.shown[0].text != text ||
      b.messages.shown[0].title != title || b.messages.shown[0].buttons != MsgButtons::Ok) {
    return ::testing::AssertionFailure() << "the box shown differs from the refusal";
  }
  return ::testing::AssertionSuccess();
}

// One circuit of a refusal table: refused with exactly text and title, or, when text is empty,
// analysed without a refusal or a warning.
struct RefusalRow {
  std::string name;
  int mode;
  std::string netlist;
  std::string text;
  std::string title;
};
inline void PrintTo(const RefusalRow& row, std::ostream* os) {
  *os << row.name;
}

inline ::testing::AssertionResult RunsAsTheRowSays(const RefusalRow& row) {
  NetlistBench b(row.netlist);
  const AnalysisResult r = b.Run(row.mode);
  if (!row.text.empty()) return RefusedWith(r, b, row.text, row.title);
  if (r.stopped) return ::testing::AssertionFailure() << "refused: " << r.stopMessage.text;
  if (!r.warnings.empty()) {
    return ::testing::AssertionFailure() << "warned: " << r.warnings.front().text;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kes::test
