/*
 * Runs the analysis on a context's circuit and options and shows its messages as it goes; the
 * result is returned whatever was shown, so a caller must still test its stopped flag.
 */
#include "shell/ContextAnalysis.h"

#include "analysis/ExtractEquations.h"
#include "shell/Context.h"

namespace kes {

AnalysisInput AnalysisInputOf(const Context& ctx) {
  return AnalysisInput{ctx.Parts, ctx.Nodes, ctx.AnalysisMode, ctx.Options.NumericResults,
                       ctx.Texts()};
}

AnalysisResult ExtractEquations(const Context& ctx, const AnalysisOptions& options) {
  AnalysisResult result = ExtractEquations(AnalysisInputOf(ctx), options);
  if (result.stopped) {
    ctx.Show(result.stopMessage.Box());
  } else {
    for (const AnalysisMessage& warning : result.warnings) ctx.Show(warning.Box());
  }
  return result;
}

}  // namespace kes
