#include "analysis/ExtractEquations.h"

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "analysis/EquationOrdering.h"
#include "shell/Context.h"

namespace kes {

namespace {

// The collection reports through the context's service while a run uses it, and holds no
// reference to a service that may be replaced afterwards.
class ReportingDuringRun {
 public:
  explicit ReportingDuringRun(Context& ctx) : equations_(ctx.CircuitEquations) {
    equations_.SetMessageService(&ctx.Messages());
  }
  ~ReportingDuringRun() { equations_.SetMessageService(nullptr); }
  ReportingDuringRun(const ReportingDuringRun&) = delete;
  ReportingDuringRun& operator=(const ReportingDuringRun&) = delete;

 private:
  SEquations& equations_;
};

}  // namespace

AnalysisResult ExtractEquations(Context& ctx, const AnalysisOptions& options) {
  AnalysisResult result;
  const ReportingDuringRun reporting(ctx);
  ctx.CircuitEquations.Clear();
  CircuitSearch search(ctx);
  const GroundNodes grounds = FindGroundNodes(search);
  const GatherOutcome gathered = GatherEquations(ctx, search, grounds, result.code);
  if (gathered.stopped) {
    result.stopped = true;
    result.stopMessage = gathered.message;
    ctx.Show(gathered.message.Box());
    return result;
  }
  OrderEquations(ctx, grounds, gathered.PendingEquations, options, result, gathered.origins);
  return result;
}

}  // namespace kes
