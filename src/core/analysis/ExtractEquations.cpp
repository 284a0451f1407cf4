#include "analysis/ExtractEquations.h"

#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "analysis/EquationOrdering.h"
#include "analysis/SEquations.h"

namespace kes {

namespace {

template <class In>
AnalysisResult Extract(const In& input, const AnalysisOptions& options) {
  AnalysisResult result;
  GroundNodes grounds;
  GatherOutcome gathered;
  {
    // The searches and the pins' currents are of no use once the equations are gathered: their
    // room goes to the ordering.
    BasicCircuitSearch<In> search(input);
    grounds = FindGroundNodes(search);
    gathered = GatherEquations(input, search, grounds, result.code);
  }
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

}  // namespace

AnalysisResult ExtractEquations(const AnalysisInput& input, const AnalysisOptions& options) {
  return Extract(input, options);
}

AnalysisResult ExtractEquations(const FlatAnalysisInput& input, const AnalysisOptions& options) {
  return Extract(input, options);
}

}  // namespace kes
