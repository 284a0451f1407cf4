#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"
#include "analysis/EquationGathering.h"

namespace kes {

class SEquations;

// The second half of the run: attaches the gathered equations to the unknowns whose names they
// contain, reduces each unknown to one equation, makes sure
// the script can solve each unknown from its own equation, writes the rest of the script and
// fills the list. Records the pass-limit stop or the warnings in the result and shows nothing.
// Refuses a circuit whose equations contradict each other, naming what the origins (one per
// pending equation, when given) say the contradicting equations come from. collection, which
// must be empty, holds the unknowns' entries where the reduction works on them: when it stops at
// its pass limit, and for equations of an unusual shape; otherwise it stays empty.
template <class In>
void OrderEquations(const In& circuit, const GroundNodes& grounds,
                    const std::vector<std::string>& pending, const AnalysisOptions& options,
                    AnalysisResult& result, SEquations& collection,
                    std::span<const EquationOrigin> origins = {});

}  // namespace kes
