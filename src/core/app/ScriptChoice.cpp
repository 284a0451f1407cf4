/*
 * Stores the chosen script target as a word in the settings, reads it back, and uses the target to
 * pick the code tab's caption key and the script text of the session's last result.
 */
#include "app/ScriptChoice.h"

#include "app/LanguageStart.h"
#include "app/Session.h"
#include "platform/SettingsStore.h"

namespace kes {

ScriptTarget StoredScriptTarget(const ISettingsStore& settings) {
  const std::string word = settings.Get(
      std::string(kSettingsApp), std::string(kScriptTargetSection), std::string(kScriptTargetKey));
  return TargetOfWord(word).value_or(ScriptTarget::Classic);
}

void StoreScriptTarget(ISettingsStore& settings, ScriptTarget target) {
  settings.Set(std::string(kSettingsApp), std::string(kScriptTargetSection),
               std::string(kScriptTargetKey), std::string(TargetWord(target)));
}

std::string_view CodeTabKey(ScriptTarget target) {
  switch (target) {
    case ScriptTarget::Matlab:
      return "MainForm_TabCodeMatlab";
    case ScriptTarget::Octave:
      return "MainForm_TabCodeOctave";
    case ScriptTarget::Sympy:
      return "MainForm_TabCodeSympy";
    case ScriptTarget::Classic:
      break;
  }
  // Classic breaks out of the switch to reach this key, which also serves a value outside the
  // enumerators.
  return "MainForm_TabMatlabCode";
}

std::string LastScript(const Session& session) {
  const std::optional<AnalysisResult>& result = session.LastResult();
  if (!result || result->stopped) return {};
  if (session.Target == ScriptTarget::Classic) return result->code;
  // The target is the session's present choice but the mode and numeric flag are those of the run,
  // so switching target rewrites the same result without a new analysis.
  return TargetScript(session.Target, *result, session.LastResultMode(),
                      session.LastResultNumeric());
}

}  // namespace kes
