#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "analysis/AnalysisResult.h"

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
ExactSolution SolveExactly(const AnalysisInput& input, const AnalysisResult& result);

}  // namespace kes
