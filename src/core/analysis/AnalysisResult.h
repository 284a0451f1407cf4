#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/EquationTree.h"
#include "analysis/MatlabScript.h"
#include "platform/MessageService.h"

namespace kes {

// The length of the longest script that is kept and shown as text (50 MB).
inline constexpr std::uint64_t kScriptTextLimit = 50'000'000;

// One message of a run, as shown: the language keys it came from (empty for fixed texts) and the
// texts built from them.
struct AnalysisMessage {
  std::string promptKey;
  std::string titleKey;
  std::string text;
  std::string title;
  MsgIcon icon = MsgIcon::None;

  // As a box with an OK button.
  Message Box() const { return {text, title, icon, MsgButtons::Ok}; }

  bool operator==(const AnalysisMessage&) const = default;
};

// One line of the equation list: the unknown and its equation without quotes and semicolon.
struct EquationItem {
  std::string unknown;
  std::string equation;

  bool operator==(const EquationItem&) const = default;
};

// Everything an analysis run leaves for its readers (code view, equation list, copy button, the
// command line). A run either completes, possibly with warnings, or stops at its first refusal.
struct AnalysisResult {
  // The MATLAB script with CR LF line ends; empty after a refusal, the two header lines after
  // the reduction's pass limit, and only the header when the script was not asked for or was
  // longer than AnalysisOptions::codeLimit.
  std::string code;
  // The rest of a script too long for code, to be written after it by WriteScript (which also
  // counts its size); empty whenever code holds the whole script.
  std::optional<ScriptBody> scriptBody;
  std::vector<EquationItem> equations;  // in the order of the list
  // With AnalysisOptions::keepParsed, per item of equations: its equation as the equation check
  // parsed it, or nothing where the parser does not read it or the check did not run (equations
  // of an unusual shape). Empty otherwise.
  std::vector<std::optional<EquationTree>> parsed;
  // With AnalysisOptions::keepParsed, every gathered equation that the check parsed, listed or
  // not, in the order they were gathered: what an answer must satisfy besides the list.
  std::vector<EquationTree> gathered;
  bool stopped = false;         // the run ended at a message
  AnalysisMessage stopMessage;  // meaningful when stopped
  std::vector<AnalysisMessage> warnings;
  bool copyEnabled = false;  // the code may be copied (the run completed)

  bool Completed() const { return !stopped; }
};

struct AnalysisOptions {
  // False: gather, reduce and list the equations without writing the script past its header;
  // the equations are the same.
  bool writeScript = true;
  // The longest script kept whole in code; a longer one keeps its body apart, in scriptBody, so
  // that no circuit makes a run hold a script of unbounded size in memory.
  std::uint64_t codeLimit = kScriptTextLimit;
  // Keep the listed equations as the check parsed them, in AnalysisResult::parsed: a tree costs
  // several times the memory of its text, which only readers that evaluate need.
  bool keepParsed = false;
  // The work the equation check may do before its choices stand unchecked, in terms touched
  // (the default, about a second, keeps a window that waits on the run responsive), and the
  // most work its dense table may take (AssignmentInput). A run without a window may allow more.
  std::size_t checkWork = 100'000'000;
  std::size_t checkTableWork = 100'000'000;
  // For a run without a window: the check may work about ten times longer in its lists, and
  // in its dense table (which sweeps on several threads) about as long again.
  void AllowLongerCheck() {
    checkWork = 1'000'000'000;
    checkTableWork = 60'000'000'000;
  }
};

}  // namespace kes
