#pragma once

#include "analysis/AnalysisResult.h"

namespace kes {

class Context;

// Analyses the circuit of the context in the analysis mode set there (0: S domain, 1: DC) and
// with its NumericResults option. Messages are shown through the context's message service as
// they occur and are also recorded in the result. The run writes only the analysis' working
// members of the model (pin Current, node EqCur and Processed) and the context's equations.
AnalysisResult ExtractEquations(Context& ctx, const AnalysisOptions& options = {});

}  // namespace kes
