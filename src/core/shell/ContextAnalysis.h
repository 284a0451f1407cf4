#pragma once

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"

namespace kes {

class Context;

// The context's circuit, analysis mode, NumericResults option and texts.
AnalysisInput AnalysisInputOf(const Context& ctx);

// Analyses the circuit of the context and shows what the run has to say through its message
// service: the message it stopped at, or else its warnings in their order.
AnalysisResult ExtractEquations(const Context& ctx, const AnalysisOptions& options = {});

}  // namespace kes
