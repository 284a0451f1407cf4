/*
 * Solves the analysed circuit equations exactly and turns each answer into text, with partial
 * fractions and a time response on request. SolveExactly passes on an analysis that stopped,
 * numbers the unknowns, collects the remaining names as symbols and picks the ring that SolveIn
 * then works in. SolveIn reads the equations into linear rows, may give up on an estimated size,
 * eliminates, and checks the values in a prime field before it writes anything. One index per
 * unknown ties rows, solved values and check together. Refusals, cancellation and excessive size
 * come back as flags in the result.
 */
#include "solve/ExactSolution.h"

#include <flint/fmpq.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <type_traits>

#include "analysis/PartKind.h"
#include "analysis/PrimeField.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"
#include "solve/FractionFreeElimination.h"
#include "solve/LinearForm.h"
#include "solve/ModeChecks.h"
#include "solve/PartialFractions.h"
#include "solve/SizeEstimate.h"
#include "solve/TimeResponse.h"

namespace kes {

namespace {

constexpr const char* kTitleKey = "Solve_MsgBox_Title";

// The detail is appended to the translated prompt as it stands, so callers pass their own leading
// space.
ExactSolution Refusal(const AnalysisInput& input, const std::string& promptKey,
                      const std::string& detail) {
  ExactSolution out;
  out.refused = true;
  out.message = {promptKey, kTitleKey, input.Text(promptKey) + detail, input.Text(kTitleKey),
                 MsgIcon::Exclamation};
  return out;
}

// The formula parts whose formula the equation holds (the analysis inserts each one unchanged in
// parentheses), or else the unknown whose equation it is: what the user must change.
std::string Culprits(const AnalysisInput& input, const EquationItem& item) {
  // Starts with a space because the result follows a prompt directly: two matching parts E1 and E2
  // give " E1, E2".
  std::string names;
  for (const clsPart& part : input.parts) {
    const PartKind kind = KindOf(part);
    if (kind != PartKind::DVS && kind != PartKind::DCS) continue;
    if (part.Values.Count() == 0) continue;
    const std::string formula = "(" + part.Values.begin()->Value + ")";
    if (item.equation.find(formula) == std::string::npos) continue;
    names += names.empty() ? " " : ", ";
    names += part.Key;
  }
  return names.empty() ? " " + item.unknown : names;
}

// Delimits a denominator unless it is one symbol, a power of one or a whole number: a/b*c is
// (a/b)*c in MATLAB.
bool IsAtom(const std::string& text) {
  // Anything else, such as '*', '+', '-' or a decimal point, makes the text need parentheses:
  // "s^2" and "R1" stay bare, while "R1*C1" does not, since a/R1*C1 would multiply by C1.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '^';
  });
}

ExactSolution Cancelled() {
  ExactSolution out;
  out.cancelled = true;
  return out;
}

// Numbers the unknowns: names[index[n]] is n. The numbers serve as positions in the solved values,
// the wanted flags and the check's values, so they must not change once rows are built.
struct Unknowns {
  std::map<std::string, std::size_t> index;
  std::vector<std::string> names;

  void Add(const std::string& name) {
    // A repeated name keeps its first number, and names grows only when the map did, so the two
    // stay in step.
    if (index.emplace(name, names.size()).second) names.push_back(name);
  }
};

// The determined unknowns whose values are numbers, in doubles.
template <class Poly>
std::map<std::string, double> NumericValues(const Unknowns& unknowns,
                                            const EliminationOutcome<Poly>& solved) {
  std::map<std::string, double> values;
  Integer top, bottom;
  fmpq_t q;
  fmpq_init(q);
  for (std::size_t u = 0; u < unknowns.names.size(); ++u) {
    const auto& value = solved.values[u];
    // Leaves out an unknown that has no value or whose value still contains a symbol.
    if (!value || !AsInteger(value->numerator, top) || !AsInteger(*value->base, bottom)) continue;
    // The full denominator is base times scale. Numerator 3 with base 1 and scale 4 gives 3/4,
    // which becomes a double only in the last step, as 0.75.
    fmpz_mul(bottom.get(), bottom.get(), value->scale.get());
    fmpz_set(fmpq_numref(q), top.get());
    fmpz_set(fmpq_denref(q), bottom.get());
    values[unknowns.names[u]] = fmpq_get_d(q);
  }
  fmpq_clear(q);
  return values;
}

template <class Ring>
ExactSolution SolveIn(const AnalysisInput& input, const AnalysisResult& result,
                      const SolveOptions& options, const Unknowns& unknowns, const Ring& ring) {
  using Poly = typename Ring::Poly;
  // Inverse of the ring's name list, from a symbol to its position.
  std::map<std::string, std::size_t> symbolOf;
  for (std::size_t k = 0; k < ring.Names().size(); ++k) symbolOf[ring.Names()[k]] = k;
  auto Bind = [&](const EquationTree& tree) {
    // Slot i stands for tree.symbols[i], so the order of the symbols must be kept.
    std::vector<SlotBinding> slots;
    for (const std::string& name : tree.symbols) {
      if (auto u = unknowns.index.find(name); u != unknowns.index.end()) {
        slots.push_back({true, u->second});
      } else {
        // The lookup throws for a missing name. SolveExactly prevents that by putting each name of
        // the parsed trees that is not an unknown into the ring.
        slots.push_back({false, symbolOf.at(name)});
      }
    }
    return slots;
  };

  std::vector<LinearRow<Poly>> rows;
  for (std::size_t e = 0; e < result.equations.size(); ++e) {
    const EquationTree& tree = *result.parsed[e];
    const std::vector<SlotBinding> slots = Bind(tree);
    LinearForm<Ring> left(ring), right(ring);
    FormFault fault = ReadLinearForm(ring, tree.left, slots, left);
    // The right side is read only when the left had no fault, so the first fault found decides the
    // message.
    if (fault == FormFault::None) fault = ReadLinearForm(ring, tree.right, slots, right);
    if (fault == FormFault::Nonlinear)
      return Refusal(input, "Solve_Nonlinear_MsgBox_Prompt", Culprits(input, result.equations[e]));
    if (fault == FormFault::Inexact)
      return Refusal(input, "Solve_Inexact_MsgBox_Prompt", " " + result.equations[e].unknown);
    // Both sides become one form, whose terms and constant make the row. This uses up left and
    // right.
    const LinearForm<Ring> equation =
        linear_form_detail::Combine(ring, std::move(left), std::move(right), true);
    rows.push_back({equation.terms, equation.constant});
  }
  // The estimate comes before the elimination, which is the work it is meant to avoid. A limit of
  // 0 or less switches it off.
  if (options.termLimit > 0) {
    std::size_t answers = result.equations.size();
    if (!options.only.empty()) {
      const std::set<std::string> only(options.only.begin(), options.only.end());
      // Counts equations, not requested names: a name in `only` that no equation solves for adds
      // nothing.
      answers = static_cast<std::size_t>(
          std::count_if(result.equations.begin(), result.equations.end(),
                        [&](const EquationItem& item) { return only.count(item.unknown) > 0; }));
    }
    const double estimate = EstimateAnswerTerms(input, answers);
    // An estimate equal to the limit still goes ahead. Beyond it the result carries the estimate
    // but no message and is not marked as refused.
    if (estimate > options.termLimit) {
      ExactSolution out;
      out.tooLarge = true;
      out.estimatedTerms = estimate;
      return out;
    }
  }
  Integer one;
  fmpz_one(one.get());
  WorkControl control{options.cancel, options.progress};
  // Stays empty when no selection was made. Otherwise it has one flag per unknown, and requested
  // names that are not unknowns are ignored.
  std::vector<bool> wanted;
  if (!options.only.empty()) {
    wanted.assign(unknowns.names.size(), false);
    for (const std::string& name : options.only)
      if (auto u = unknowns.index.find(name); u != unknowns.index.end()) wanted[u->second] = true;
  }
  // The mode checks read the values their parts need, which an elimination with the wanted
  // unknowns last would not find.
  const bool checksModes = input.Dc() && input.numeric && HasSemiconductors(input);
  EliminationOutcome<Poly> solved =
      SolveRows(std::move(rows), unknowns.names.size(), ring.Constant(one.get()), &control, wanted,
                !checksModes);
  if (solved.cancelled) return Cancelled();
  // Tested after cancellation, so an interrupted run is never reported as contradictory equations.
  if (solved.contradiction) return Refusal(input, "Solve_Contradiction_MsgBox_Prompt", "");

  // The check: every equation the analysis gathered, at random points of a prime field. The
  // seed is fixed so that a run is repeatable.
  std::mt19937_64 random(0x6b657374);
  auto Draw = [&] { return PrimeField::FromInteger(random() % PrimeField::Modulus); };
  std::vector<const EquationTree*> checked;
  // The listed equations are among the gathered ones.
  for (const EquationTree& tree : result.gathered) checked.push_back(&tree);
  FieldProgram program;
  FieldProgram::Scratch scratch;
  std::vector<FieldFraction> values;
  // In s alone, each polynomial's residues are found once for both points: with numeric values
  // they are most of the check's work. Values sharing a denominator's primitive part share its
  // image.
  std::vector<std::optional<UImage>> numeratorImages(unknowns.names.size());
  // Keyed by the address of the shared base polynomial, which stays put because solved keeps its
  // values until the function returns.
  std::map<const Poly*, std::optional<UImage>> baseImages;
  auto At = [&](const Poly& poly, std::optional<UImage>& image,
                const std::vector<PrimeField::Element>& at) {
    if constexpr (std::is_same_v<Ring, URing>) {
      if (!image) image.emplace(poly);
      return image->At(at.empty() ? 0 : at.front());
    } else {
      return Evaluate(poly, at);
    }
  };
  // Wrong values could satisfy an equation at one random point by chance; a second point makes
  // that far less likely.
  for (int point = 0; point < 2; ++point) {
    std::vector<PrimeField::Element> at(ring.Names().size());
    // An undetermined unknown stays empty here, which later excludes the equations that name it.
    std::vector<std::optional<PrimeField::Element>> unknownAt(unknowns.names.size());
    for (auto& v : at) v = Draw();
    bool defined = true;
    // Values most often share their denominator: it is evaluated once.
    const ReducedFraction<Poly>* last = nullptr;
    std::optional<PrimeField::Element> inverse;
    for (std::size_t u = 0; u < unknowns.names.size() && defined; ++u) {
      if (!solved.values[u]) continue;
      const ReducedFraction<Poly>& value = *solved.values[u];
      // The inverse is recomputed only when the denominator differs from that of the previous
      // determined unknown; otherwise the stored one still holds.
      if (!last || !last->SameDenominator(value)) {
        inverse = PrimeField::Inverse(PrimeField::Mul(
            Residue(value.scale.get()), At(*value.base, baseImages[value.base.get()], at)));
      }
      last = &value;
      // A zero denominator has no inverse. That ends the loop and gives up this point, not the
      // solution.
      defined = inverse.has_value();
      if (defined)
        unknownAt[u] = PrimeField::Mul(At(value.numerator, numeratorImages[u], at), *inverse);
    }
    if (!defined) continue;  // a pole drawn at random: the next point
    // Names that are neither unknowns nor ring symbols, which a gathered equation may contain.
    // Each gets one random value per point, shared by the equations that use it; separate draws
    // would make consistent equations disagree.
    std::map<std::string, PrimeField::Element> others;
    for (const EquationTree* tree : checked) {
      std::vector<PrimeField::Element> slots;
      bool known = true;
      for (const std::string& name : tree->symbols) {
        if (auto u = unknowns.index.find(name); u != unknowns.index.end()) {
          known = known && unknownAt[u->second].has_value();
          // The 0 is a filler once an unknown has no value; the equation is then skipped before it
          // is evaluated.
          slots.push_back(known ? *unknownAt[u->second] : 0);
        } else if (auto s = symbolOf.find(name); s != symbolOf.end()) {
          slots.push_back(at[s->second]);
        } else {
          auto [it, added] = others.emplace(name, 0);
          if (added) it->second = Draw();
          slots.push_back(it->second);
        }
      }
      if (!known || !program.Assign(tree->left, tree->right)) continue;
      if (!program.Evaluate(slots, 1, scratch, values)) continue;
      // A numerator other than 0 means that the two sides differ at this point, so the values do
      // not satisfy the equation.
      if (values[0].numerator != 0) return Refusal(input, "Solve_Contradiction_MsgBox_Prompt", "");
    }
  }

  ExactSolution out;
  // With no symbols in the ring, the determined values are plain numbers, which the mode checks
  // compare.
  if (checksModes && ring.Names().empty())
    out.modeChecks = CheckModes(input, NumericValues(unknowns, solved));
  // The position of s among the symbols, or their count when s is absent. For R1 and s it is 1 of
  // 2; for R1 alone it is 1 of 1, so power < size means that s is there.
  std::size_t power = ring.Names().size();
  for (std::size_t k = 0; k < ring.Names().size(); ++k)
    if (ring.Names()[k] == "s") power = k;
  // In s alone, or without s (DC), the collected form is the expanded one: written once.
  const bool collectsInS = !std::is_same_v<Ring, URing> && power < ring.Names().size();
  const ReducedFraction<Poly>* lastValue = nullptr;
  std::string expanded, collected;
  std::shared_ptr<PoleCache> poles;
  const std::set<std::string> only(options.only.begin(), options.only.end());
  std::size_t done = 0;
  for (const EquationItem& item : result.equations) {
    // With four equations this reports 0.9, 0.925, 0.95 and 0.975; equations skipped by the
    // selection count too.
    control.Report(0.9 + 0.1 * static_cast<double>(done++) /
                             static_cast<double>(result.equations.size()));
    if (!only.empty() && !only.count(item.unknown)) continue;
    const auto& value = solved.values[unknowns.index.at(item.unknown)];
    // Comes after the selection, so an undetermined unknown is listed only if it was asked for.
    if (!value) {
      out.undetermined.push_back(item.unknown);
      continue;
    }
    SolvedUnknown s;
    s.unknown = item.unknown;
    s.numeratorTerms = Terms(value->numerator);
    // Without texts just the term counts are filled in, and partial fractions and time response
    // are passed over as well.
    if (!options.texts) {
      s.denominatorTerms = Terms(*value->base);
      out.solutions.push_back(std::move(s));
      continue;
    }
    s.numerator = Matlab(value->numerator);
    // A shared denominator is written once.
    const bool whole = IsOne(*value->base) && fmpz_is_one(value->scale.get());
    std::optional<Poly> denominator;
    // Compares with the last written value only. On a match expanded and collected are reused and
    // denominator stays empty.
    if (!lastValue || !lastValue->SameDenominator(*value)) {
      lastValue = &*value;
      denominator.emplace(value->Denominator());
      expanded = Matlab(*denominator);
      collected = collectsInS ? MatlabCollected(*denominator, power) : expanded;
      if (!IsAtom(collected)) collected = "(" + collected + ")";
    }
    s.denominator = expanded;
    s.denominatorTerms = Terms(*value->base);
    std::string top = collectsInS ? MatlabCollected(value->numerator, power) : s.numerator;
    if (whole) {
      s.expression = std::move(top);
    } else {
      // Written once into its room: the parts of a large answer run to megabytes.
      const bool delimit = s.numeratorTerms > 1;
      // The 3 is for two parentheses and the slash: "a+b" over "(c+d)" takes 3 + 5 + 3 = 11
      // characters. Without the first pair, a+b/(c+d) would divide b alone.
      s.expression.reserve(top.size() + collected.size() + 3);
      if (delimit) s.expression += '(';
      s.expression += top;
      if (delimit) s.expression += ')';
      (s.expression += '/') += collected;
    }
    if constexpr (std::is_same_v<Ring, URing>) {
      if ((options.partialFractions || options.timeResponse) && power < ring.Names().size()) {
        // Still empty when the denominator's text was reused, so it is built here for the
        // expansion.
        if (!denominator) denominator.emplace(value->Denominator());
        // The pole cache is handed from one unknown to the next.
        const auto fractions =
            ExpandPartialFractions(value->numerator, *denominator, &poles, options.cancel);
        // Checked before the result is used, so that a cancelled expansion is not taken for an
        // answer that has none.
        if (control.Cancelled()) return Cancelled();
        if (fractions) {
          s.expanded = true;
          for (const PoleTerm& term : fractions->terms) {
            // Poles and residues are parallel lists: entry i of one belongs to entry i of the
            // other.
            s.poles.push_back(term.pole);
            s.residues.push_back(term.coefficient);
          }
          s.polynomial = fractions->polynomial;
          if (options.timeResponse) s.time = TimeResponse(*fractions, options.digits);
        }
      }
    }
    out.solutions.push_back(std::move(s));
  }
  if (options.progress) options.progress(1.0);
  return out;
}

}  // namespace

ExactSolution SolveExactly(const AnalysisInput& input, const AnalysisResult& result,
                           const SolveOptions& options) {
  if (result.stopped) {
    ExactSolution out;
    out.refused = true;
    out.message = result.stopMessage;
    return out;
  }
  // The parsed list may be shorter than the equations or hold empty entries. SolveIn dereferences
  // an entry for each equation without a test, so this must come first.
  for (std::size_t e = 0; e < result.equations.size(); ++e) {
    if (e >= result.parsed.size() || !result.parsed[e])
      return Refusal(input, "Solve_Unread_MsgBox_Prompt", " " + result.equations[e].unknown);
  }
  // The unknowns: the listed ones, and those the list leaves out (left free) but that other
  // equations may name.
  Unknowns unknowns;
  // Listed unknowns take the first numbers. Node and "IB_" names that are listed already keep
  // theirs.
  for (const EquationItem& item : result.equations) unknowns.Add(item.unknown);
  for (const clsNode& node : input.nodes)
    if (!IsGroundNode(node, input.parts)) unknowns.Add(node.Key);
  for (const clsPart& part : input.parts)
    if (IsTransistorKind(KindOf(part))) unknowns.Add("IB_" + part.Key);

  // The set removes duplicates and sorts, so the ring's symbol order does not depend on the order
  // of the equations.
  std::set<std::string> symbols;
  for (const auto& tree : result.parsed)
    for (const std::string& name : tree->symbols)
      if (!unknowns.index.count(name)) symbols.insert(name);
  std::vector<std::string> names(symbols.begin(), symbols.end());
  // s alone, or nothing: the univariate ring, many times faster than the general one.
  if (names.empty() || (names.size() == 1 && names.front() == "s")) {
    const URing ring(names);
    return SolveIn(input, result, options, unknowns, ring);
  }
  const MRing ring(names);
  return SolveIn(input, result, options, unknowns, ring);
}

}  // namespace kes
