#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/AnalysisInput.h"

namespace kes {

struct AnalysisResult;

// The program a script is written for. Classic is the script of the analysis run itself, kept
// byte for byte; the others are written from its equation list and run in current consumers.
// The numbers are those of the settings and of the Options dialog's list.
enum class ScriptTarget { Classic = 0, Matlab = 1, Octave = 2, Sympy = 3 };

inline constexpr ScriptTarget kScriptTargets[] = {ScriptTarget::Classic, ScriptTarget::Matlab,
                                                  ScriptTarget::Octave, ScriptTarget::Sympy};

// "classic", "matlab", "octave", "sympy": the words of the command line and of the settings.
std::string_view TargetWord(ScriptTarget target);
std::optional<ScriptTarget> TargetOfWord(std::string_view word);

// The script of a completed run for the target, with CR LF line ends like the classic script;
// empty after a refusal. The classic target gives the run's whole script (see ScriptText, so
// only for a script known to be small). mode and numeric must be those of the run.
std::string TargetScript(ScriptTarget target, const AnalysisResult& result, AnalysisMode mode,
                         bool numeric);

}  // namespace kes
