#pragma once

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"

namespace kes {

// Analyses the circuit of the input in its mode and with its numeric choice. Reads the circuit
// only and keeps its working tables to itself, so that runs on one circuit may go on at once on
// different threads. Shows nothing: the messages of the run are in the result, for the caller.
AnalysisResult ExtractEquations(const AnalysisInput& input, const AnalysisOptions& options = {});
// The same for the flat circuit of a netlist read for its equations alone.
AnalysisResult ExtractEquations(const FlatAnalysisInput& input,
                                const AnalysisOptions& options = {});

}  // namespace kes
