#pragma once

#include <cstdint>
#include <optional>

#include "analysis/AnalysisResult.h"

namespace kes {

class Session;

// What the code view of the main window gets after a run: the script, or, for a script too long
// to hold as text, nothing and a message that says its size and where to get it.
struct ScriptView {
  bool shown = true;  // the code view shows the script and the code copy may be enabled
  std::optional<AnalysisMessage> message;
};

ScriptView ScriptViewFor(const Session& ctx, const AnalysisResult& result,
                         std::uint64_t limit = kScriptTextLimit);

}  // namespace kes
