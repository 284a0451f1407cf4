/*
 * Runs the equation analysis on the session's circuit and settings, shows the outcome through the
 * session and hands the whole result back.
 */
#include "app/SessionAnalysis.h"

#include "analysis/ExtractEquations.h"
#include "app/Session.h"

namespace kes {

AnalysisInput AnalysisInputOf(const Session& session) {
  return AnalysisInput{session.Parts(), session.Nodes(), session.Mode,
                       session.Options.NumericResults, session.Texts()};
}

AnalysisResult ExtractEquations(const Session& session, const AnalysisOptions& options) {
  AnalysisResult result = ExtractEquations(AnalysisInputOf(session), options);
  // A stopped run shows just its stop message; warnings it may hold stay unshown in the returned
  // result.
  if (result.stopped) {
    session.Show(result.stopMessage.Box());
  } else {
    for (const AnalysisMessage& warning : result.warnings) session.Show(warning.Box());
  }
  return result;
}

}  // namespace kes
