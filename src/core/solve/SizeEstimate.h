#pragma once

#include <cstddef>

#include "analysis/AnalysisInput.h"

namespace kes {

// The number of terms of the circuit's expanded determinant, the denominator that the node
// voltages share: with every value a symbol of its own, one term per spanning forest of the graph
// whose edges are the parts that conduct (resistors, inductors and capacitors in the S domain,
// resistors in DC, controlled current sources), voltage sources, shorts, active diodes and
// conducting junctions joining their nodes, and every ground one vertex. Exact for passive
// networks, an estimate with controlled sources. With numeric values it is the number of powers
// of s the determinant can hold: one more than the inductors and capacitors (1 in DC).
double EstimateDenominatorTerms(const AnalysisInput& input);

// The size of the expanded answers of `answers` unknowns: the shared denominator and a numerator
// each, which is at most about the denominator's size.
double EstimateAnswerTerms(const AnalysisInput& input, std::size_t answers);

}  // namespace kes
