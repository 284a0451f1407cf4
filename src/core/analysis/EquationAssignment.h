#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/EquationTree.h"

namespace kes {

// What the choice of one equation per unknown starts from.
// The views must outlive the call.
struct AssignmentInput {
  // Every equation of the run, "'" + left + " = " + right + "';".
  std::span<const std::string> gathered;
  // Per equation: the number of the first equation with the same text without regard to case.
  std::span<const std::size_t> classOf;
  std::vector<std::string_view> unknowns;              // in the order the script eliminates them
  std::vector<std::span<const std::size_t>> attached;  // per unknown, in attached order
  std::vector<std::optional<std::size_t>> reduced;     // per unknown, the reduction's choice
  // Units of elimination work (terms touched) before the check gives way: about a second. No
  // circuit the canvas holds comes near it.
  std::size_t workBudget = 100'000'000;
  // Once the rows have filled in, the most work (in the same units) that the rest of the
  // elimination may provably take for it to go on in a dense table, which sweeps many times
  // faster than the lists; beyond it the lists go on, counted against workBudget.
  std::size_t tableBudget = 100'000'000;
  // Keep each equation as parsed, in AssignmentOutcome::parsed.
  bool keepParsed = false;
};

// A gathered equation that no solution of the chosen ones satisfies: its unknowns' coefficients
// are a combination of the chosen equations' but its constant is not.
struct Contradiction {
  std::size_t equation;
  // The chosen equations whose combination contradicts it, ascending.
  std::vector<std::size_t> chosen;
};

struct AssignmentOutcome {
  std::vector<std::optional<std::size_t>> chosen;  // per unknown
  // Ascending: every unknown whose value the chosen equations leave free, those that no usable
  // equation can solve and those whose equations depend on one of them.
  std::vector<std::size_t> undetermined;
  // The first such equation in the gathered order; only when every choice was checked.
  std::optional<Contradiction> contradiction;
  // The first unknown whose choice stands unchecked, with all after it; nothing when every
  // choice was checked.
  std::optional<std::size_t> uncheckedFrom;
  // With keepParsed, per gathered equation: as the check parsed it, or nothing when the parser
  // does not read it. Empty otherwise.
  std::vector<std::optional<EquationTree>> parsed;
};

// Keeps the reduction's choice for every unknown whose equation still depends on it once the
// earlier unknowns are eliminated with their own equations (the script's forward sweep), and is
// not taken by an earlier unknown. Otherwise takes the first unused equation that does: among
// the unknown's attached ones first, then among all gathered ones, in their orders. An unknown
// for which none does keeps the reduction's choice and is reported as undetermined.
//
// Dependence is decided exactly: the equations, affine in the unknowns, are evaluated at a fixed
// random point of the other symbols (s and the part values among them) in a prime field, where
// a coefficient is zero only when it is zero as a formula (but for a chance of about 2^-50), so
// no rounding tolerance can misjudge a long elimination. From the first equation that cannot be
// read this way (a function the evaluator does not know, a non-affine formula) that is the
// reduction's choice, the reduction's choices stand unchecked; so they do once the elimination
// has done the input's budget of work. The outcome says from which unknown on.
//
// Once every choice is checked, every readable equation not chosen has been reduced by the
// chosen ones to a constant: zero when it holds for their solution, otherwise the circuit has no
// solution and the outcome names the contradiction. Undetermined unknowns are found the same
// way: the free ones set to random values and the others solved from the homogeneous chosen
// equations, an unknown is fixed exactly when it comes out zero (but for a chance of 2^-62).
AssignmentOutcome AssignEquations(const AssignmentInput& input);

}  // namespace kes
