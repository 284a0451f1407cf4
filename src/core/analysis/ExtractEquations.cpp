/*
 * Chains the stages of one run: the ground nodes found through the search feed the gathering,
 * whose pending equations and origins then go on to the ordering.
 */
#include "analysis/ExtractEquations.h"

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "analysis/EquationOrdering.h"
#include "analysis/SEquations.h"

namespace kes {

AnalysisResult ExtractEquations(const AnalysisInput& input, const AnalysisOptions& options) {
  AnalysisResult result;
  CircuitSearch search(input);
  const GroundNodes grounds = FindGroundNodes(search);
  const GatherOutcome gathered = GatherEquations(input, search, grounds, result.code);
  // A stopped gathering skips the ordering; the result keeps whatever its code holds by then.
  if (gathered.stopped) {
    result.stopped = true;
    result.stopMessage = gathered.message;
    return result;
  }
  SEquations collection;
  OrderEquations(input, grounds, gathered.PendingEquations, options, result, collection,
                 gathered.origins);
  return result;
}

}  // namespace kes
