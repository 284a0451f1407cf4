#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"
#include "analysis/ExpressionEvaluator.h"

namespace kes {

// The exact value of one unknown: a reduced fraction of polynomials in s and the circuit's
// symbols, in the script's MATLAB syntax with the circuit's names.
struct SolvedUnknown {
  std::string unknown;
  std::string expression;   // numerator over denominator, both collected in powers of s
  std::string numerator;    // expanded
  std::string denominator;  // expanded; "1" for a polynomial
  std::size_t numeratorTerms = 0;
  std::size_t denominatorTerms = 0;
  // With SolveOptions::partialFractions and numeric values in the S domain: the partial
  // fractions. A pole of multiplicity m is
  // listed m times, its residues being the coefficients of 1/(s - p), 1/(s - p)^2, ... in turn;
  // polynomial is the part without poles, by ascending power of s (empty for none).
  bool expanded = false;
  std::vector<Complex> poles;
  std::vector<Complex> residues;
  std::vector<double> polynomial;

  bool operator==(const SolvedUnknown&) const = default;
};

struct ExactSolution {
  bool refused = false;
  AnalysisMessage message;                // the refusal, when refused
  std::vector<SolvedUnknown> solutions;   // in the order of the equation list
  std::vector<std::string> undetermined;  // listed unknowns the equations leave free
};

// Solves the equation list of a completed run, read from its parsed trees (the run must have
// kept them: AnalysisOptions::keepParsed), for every listed unknown. Numbers enter exactly.
// Every answer is substituted into every gathered equation at random points of a prime field
// before it is given; an answer that fails, a term that is not linear in the unknowns, or a
// value without an exact meaning (a function, a complex number) is a refusal naming what and
// where. A run that stopped is refused with its own message.
struct SolveOptions {
  // With numeric values in the S domain: each value's partial fractions as well (certified
  // roots of the denominator: far longer than the solution itself for large circuits).
  bool partialFractions = false;
};
ExactSolution SolveExactly(const AnalysisInput& input, const AnalysisResult& result,
                           const SolveOptions& options = {});

}  // namespace kes
