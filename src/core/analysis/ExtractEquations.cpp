#include "analysis/ExtractEquations.h"

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "analysis/EquationOrdering.h"
#include "shell/Context.h"

namespace kes {

AnalysisResult ExtractEquations(Context& ctx, const AnalysisOptions& options) {
  AnalysisResult result;
  ctx.CircuitEquations.SetMessageService(&ctx.Messages());
  ctx.CircuitEquations.Clear();
  const GroundNodes grounds = FindGroundNodes(ctx);
  CircuitSearch search(ctx);
  const GatherOutcome gathered = GatherEquations(ctx, search, grounds, result.code);
  if (gathered.stopped) {
    result.stopped = true;
    result.stopMessage = gathered.message;
    Message box;
    box.text = gathered.message.text;
    box.title = gathered.message.title;
    box.icon = gathered.message.icon;
    box.buttons = MsgButtons::Ok;
    ctx.Show(box);
    return result;
  }
  OrderEquations(ctx, grounds, gathered.pending, options, result);
  return result;
}

}  // namespace kes
