#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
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
  // With SolveOptions::timeResponse and numeric values in the S domain: the inverse Laplace
  // transform, v(t) for t >= 0, in the script's MATLAB syntax (exponentials, damped sines and
  // the forced response; numbers to SolveOptions::digits significant digits). Empty otherwise.
  std::string time;

  bool operator==(const SolvedUnknown&) const = default;
};

// The check of one diode or transistor against the mode the user chose, after a numeric DC
// solution: the quantity that decides (e.g. "ID", "VD", "IB", "VCE", "VBE", "beta*IB-IC"), its
// value and the limit it must respect.
struct ModeCheck {
  std::string part;  // the part's name
  std::string mode;  // "active", "cutoff" or "saturated"
  bool holds = true;
  std::string quantity;
  double value = 0;
  double limit = 0;

  bool operator==(const ModeCheck&) const = default;
};

struct ExactSolution {
  bool refused = false;
  AnalysisMessage message;                // the refusal, when refused
  std::vector<SolvedUnknown> solutions;   // in the order of the equation list
  std::vector<std::string> undetermined;  // listed unknowns the equations leave free
  // Numeric DC with diodes or transistors: one check per semiconductor, in the circuit's order.
  std::vector<ModeCheck> modeChecks;
  // The estimated size of the expanded answer passed SolveOptions::termLimit: nothing was
  // expanded (refused stays false, solutions is empty); estimatedTerms is the estimate.
  bool tooLarge = false;
  double estimatedTerms = 0;
  bool cancelled = false;  // SolveOptions::cancel was set before the work ended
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
  // With numeric values in the S domain: v(t) as well (implies the partial fractions).
  bool timeResponse = false;
  int digits = 6;  // significant digits of the numbers in v(t)
  // Answers whose estimated expanded size passes this many terms are not expanded (0: none).
  double termLimit = 0;
  // Only these unknowns (names as in the equation list); empty: every listed unknown.
  std::vector<std::string> only;
  // False: each solution carries its unknown and its sizes only, without the texts. The values
  // are found and checked all the same (the texts of a long chain's values run to gigabytes).
  bool texts = true;
  // Read now and then by the work; set from another thread to stop it.
  const std::atomic<bool>* cancel = nullptr;
  // Called now and then from the solving thread with the fraction done, 0 to 1.
  std::function<void(double)> progress;
};
ExactSolution SolveExactly(const AnalysisInput& input, const AnalysisResult& result,
                           const SolveOptions& options = {});

}  // namespace kes
