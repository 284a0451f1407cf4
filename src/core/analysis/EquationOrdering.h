#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/AnalysisResult.h"
#include "analysis/EquationGathering.h"

namespace kes {

class Context;

// The second half of the run: attaches the gathered equations to the unknowns whose names they
// contain (in the context's CircuitEquations), reduces each unknown to one equation, makes sure
// the script can solve each unknown from its own equation, writes the rest of the script and
// fills the list. Shows the pass-limit message or the warning through the context.
// Refuses a circuit whose equations contradict each other, naming what the origins (one per
// pending equation, when given) say the contradicting equations come from.
void OrderEquations(Context& ctx, const GroundNodes& grounds,
                    const std::vector<std::string>& pending, const AnalysisOptions& options,
                    AnalysisResult& result, std::span<const EquationOrigin> origins = {});

}  // namespace kes
