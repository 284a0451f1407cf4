#pragma once

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"

namespace kes {

class Session;

// The session's circuit, analysis mode, NumericResults option and texts.
AnalysisInput AnalysisInputOf(const Session& session);

// Analyses the circuit of the session and shows what the run has to say through its message
// service: the message it stopped at, or else its warnings in their order.
AnalysisResult ExtractEquations(const Session& session, const AnalysisOptions& options = {});

}  // namespace kes
