#pragma once

#include <string>
#include <string_view>

#include "analysis/ScriptTarget.h"

namespace kes {

class ISettingsStore;
class Session;

// Where the chosen script target is kept between runs of the program, as its word ("octave").
inline constexpr std::string_view kScriptTargetSection = "Options";
inline constexpr std::string_view kScriptTargetKey = "ScriptTarget";

// The stored target; classic when none is stored or the stored word is unknown.
ScriptTarget StoredScriptTarget(const ISettingsStore& settings);
void StoreScriptTarget(ISettingsStore& settings, ScriptTarget target);

// The language key of the code tab's caption, which names the target.
std::string_view CodeTabKey(ScriptTarget target);

// The script of the session's last result for its chosen target, in the mode and with the
// numeric choice of that run; empty without a result or after a refusal. For the classic target
// the run's code as kept (the caller decides, by ScriptViewFor, whether it is shown).
std::string LastScript(const Session& session);

}  // namespace kes
