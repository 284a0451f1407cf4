#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <flint/flint.h>

#include "base/SideBySide.h"
#include "solve/Polynomials.h"

namespace kes {

// One linear equation: sum of coefficient * unknown + constant = 0.
template <class Poly>
struct LinearRow {
  std::vector<std::pair<std::size_t, Poly>> terms;  // by unknown, ascending, none zero
  Poly constant;
};

// numerator / denominator without a common factor, the denominator's leading coefficient
// positive. The denominator is held as scale * base, its content and its primitive part: the
// values of one solution most often share the primitive part, which is then held once (values
// of a long chain are megabytes each) and lets their sums do without a polynomial gcd.
template <class Poly>
struct ReducedFraction {
  Poly numerator;
  Integer scale;                     // positive
  std::shared_ptr<const Poly> base;  // primitive, its leading coefficient positive

  Poly Denominator() const {
    return fmpz_is_one(scale.get()) ? *base : ScalarMul(*base, scale.get());
  }
  bool SameDenominator(const ReducedFraction& other) const {
    return fmpz_equal(scale.get(), other.scale.get()) &&
           (base == other.base || Equal(*base, *other.base));
  }
};

// What a long computation reads now and then: a request to stop, and whom to tell how far it is.
struct WorkControl {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(double)> progress;  // the fraction done, 0 to 1

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  // Tells each whole percent once: a caller that redraws on every call is not flooded.
  void Report(double done) {
    if (!progress || done < reported + 0.01) return;
    reported = done;
    progress(done);
  }
  double reported = -1;
};

template <class Poly>
struct EliminationOutcome {
  bool contradiction = false;  // a combination of the rows reads 0 = c with c nonzero
  bool cancelled = false;      // WorkControl::cancel was set: values is incomplete
  std::vector<std::optional<ReducedFraction<Poly>>> values;  // per unknown; none: undetermined
};

namespace elimination_detail {

// Divides every entry by d when d divides them all; the smallest entries are tried first, where a
// failure costs least. True when it did.
template <class Poly>
bool DivideOut(LinearRow<Poly>& row, const Poly& d) {
  std::vector<Poly*> entries;
  for (auto& term : row.terms) entries.push_back(&term.second);
  if (!IsZero(row.constant)) entries.push_back(&row.constant);
  std::sort(entries.begin(), entries.end(),
            [](const Poly* a, const Poly* b) { return Terms(*a) < Terms(*b); });
  std::vector<Poly> quotients;
  quotients.reserve(entries.size());
  for (const Poly* entry : entries) {
    quotients.push_back(d);
    if (!Divides(*entry, d, quotients.back())) return false;
  }
  for (std::size_t k = 0; k < entries.size(); ++k) *entries[k] = std::move(quotients[k]);
  return true;
}

// Adds a factor rows may share to those kept, fewest terms first.
template <class Poly>
void AddFactor(std::vector<Poly>& factors, Poly factor) {
  const auto at =
      std::upper_bound(factors.begin(), factors.end(), factor,
                       [](const Poly& a, const Poly& b) { return Terms(a) < Terms(b); });
  factors.insert(at, std::move(factor));
}

// Divides a row by the gcd of its entries: fraction-free elimination stays exact, and this one
// gcd per new row keeps the entries from growing with every step. The common factors of new
// rows are most often factors that earlier rows shared (factors of earlier pivots): with
// `factors`, those found so far are tried first, as a trial division stops at the first
// remainder and costs far less than a gcd; the gcd then runs between smaller entries, and what
// it finds joins them.
template <class Poly>
void MakePrimitive(LinearRow<Poly>& row, std::vector<Poly>* factors = nullptr) {
  auto Smallest = [&] {
    std::size_t n =
        IsZero(row.constant) ? std::numeric_limits<std::size_t>::max() : Terms(row.constant);
    for (const auto& term : row.terms) n = std::min(n, Terms(term.second));
    return n;
  };
  if (row.terms.empty() && IsZero(row.constant)) return;
  if (factors) {
    for (const Poly& factor : *factors) {
      if (Terms(factor) > Smallest()) break;
      while (DivideOut(row, factor)) {
      }
    }
  }
  std::vector<const Poly*> entries;
  for (const auto& term : row.terms) entries.push_back(&term.second);
  if (!IsZero(row.constant)) entries.push_back(&row.constant);
  // The smallest entries first: their gcd is the cheapest to find and is most often 1.
  std::sort(entries.begin(), entries.end(),
            [](const Poly* a, const Poly* b) { return Terms(*a) < Terms(*b); });
  Poly common = *entries.front();
  Poly quotient = common;
  for (std::size_t k = 1; k < entries.size() && !IsOne(common); ++k) {
    // A common factor of the smaller entries most often divides the larger ones too.
    if (Terms(common) < Terms(*entries[k]) && Divides(*entries[k], common, quotient)) continue;
    common = Gcd(common, *entries[k]);
  }
  if (IsOne(common)) return;
  for (auto& term : row.terms) term.second = Divexact(term.second, common);
  if (!IsZero(row.constant)) row.constant = Divexact(row.constant, common);
  if (factors && Terms(common) > 1) AddFactor(*factors, std::move(common));
}

// The products x * y of the pairs, in turn. In several symbols, when they are many large ones,
// side by side on other threads: FLINT forms one product on one thread.
template <class Poly>
std::vector<Poly> Products(const std::vector<std::pair<const Poly*, const Poly*>>& pairs) {
  std::vector<std::optional<Poly>> formed(pairs.size());
  std::atomic<std::size_t> next{0};
  auto Form = [&] {
    for (std::size_t k; (k = next++) < pairs.size();)
      formed[k] = Mul(*pairs[k].first, *pairs[k].second);
  };
  std::size_t work = 0;
  for (const auto& [x, y] : pairs) work += Terms(*x) * Terms(*y);
  // About a millisecond of term products and more (in many symbols): worth a thread's start.
  constexpr std::size_t kLarge = 30000;
  const bool apart = !std::is_same_v<Poly, UPoly> && work >= kLarge;
  // FLINT keeps its integers' storage per thread: a thread that ends hands its own back.
  SideBySide(apart ? pairs.size() : 1, Form, [] { flint_cleanup(); });
  std::vector<Poly> out;
  out.reserve(pairs.size());
  for (auto& product : formed) out.push_back(std::move(*product));
  return out;
}

// pivotEntry * target - factor * pivot, without the pivot's unknown. As in Bareiss's
// elimination, the previous pivot most often divides the result: dividing it out first leaves a
// gcd between far smaller entries.
template <class Poly>
LinearRow<Poly> Eliminate(const LinearRow<Poly>& target, const LinearRow<Poly>& pivot,
                          std::size_t unknown, const Poly& pivotEntry, const Poly& factor,
                          const Poly* previousPivot = nullptr,
                          std::vector<Poly>* factors = nullptr) {
  // Per column: the target's entry and the pivot row's, either possibly absent; the constants
  // last. The pivot's unknown cancels.
  struct Column {
    std::size_t unknown;
    const Poly* inTarget;
    const Poly* inPivot;
  };
  std::vector<Column> columns;
  std::size_t i = 0, j = 0;
  const auto& a = target.terms;
  const auto& b = pivot.terms;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      columns.push_back({a[i].first, &a[i].second, nullptr});
      ++i;
    } else if (i == a.size() || b[j].first < a[i].first) {
      columns.push_back({b[j].first, nullptr, &b[j].second});
      ++j;
    } else {
      columns.push_back({a[i].first, &a[i].second, &b[j].second});
      ++i;
      ++j;
    }
    if (columns.back().unknown == unknown) columns.pop_back();
  }
  columns.push_back({unknown, &target.constant, &pivot.constant});
  std::vector<std::pair<const Poly*, const Poly*>> pairs;
  for (const Column& column : columns) {
    if (column.inTarget) pairs.emplace_back(&pivotEntry, column.inTarget);
    if (column.inPivot) pairs.emplace_back(&factor, column.inPivot);
  }
  std::vector<Poly> products = Products(pairs);
  LinearRow<Poly> out{{}, Poly(pivotEntry.Ring())};
  std::size_t k = 0;
  for (const Column& column : columns) {
    Poly value = column.inTarget ? std::move(products[k++]) : Poly(pivotEntry.Ring());
    if (column.inPivot) value = column.inTarget ? Sub(value, products[k++]) : Neg(products[k++]);
    if (&column == &columns.back()) {
      out.constant = std::move(value);
    } else if (!IsZero(value)) {
      out.terms.emplace_back(column.unknown, std::move(value));
    }
  }
  if (previousPivot && Terms(*previousPivot) > 1) DivideOut(out, *previousPivot);
  MakePrimitive(out, factors);
  return out;
}

// Divides a and b by their gcd.
template <class Poly>
void Reduce(Poly& a, Poly& b) {
  RemoveGcd(a, b);
}

template <class Poly>
const Poly* Entry(const LinearRow<Poly>& row, std::size_t unknown) {
  for (const auto& term : row.terms)
    if (term.first == unknown) return &term.second;
  return nullptr;
}

template <class Poly>
std::size_t Size(const LinearRow<Poly>& row) {
  std::size_t n = Terms(row.constant);
  for (const auto& term : row.terms) n += Terms(term.second);
  return n;
}

}  // namespace elimination_detail

// Solves the rows for the unknowns 0 .. unknowns-1 exactly. Forward elimination, fraction-free,
// picks at each step the pivot that writes the fewest polynomial terms (fill weighted by the
// entries' sizes; in s alone, the least fill first), ties going to the smallest pivot row. Back
// substitution then forms each value as a reduced fraction; with `wanted` (per unknown), only for
// the wanted unknowns and those their values need, which with wantedLast are eliminated after all
// others. The control is read after every step.
template <class Poly>
EliminationOutcome<Poly> SolveRows(std::vector<LinearRow<Poly>> rows, std::size_t unknowns,
                                   const Poly& one, WorkControl* control = nullptr,
                                   std::vector<bool> wanted = {}, bool wantedLast = true) {
  using namespace elimination_detail;
  EliminationOutcome<Poly> outcome;
  outcome.values.resize(unknowns);
  auto Stop = [&] {
    outcome.cancelled = control && control->Cancelled();
    return outcome.cancelled;
  };
  std::vector<Poly> factors;  // shared by rows so far, fewest terms first
  for (auto& row : rows) MakePrimitive(row, &factors);
  // The equations as given: their entries stay small where the pivot rows' grow with every step,
  // so that a value they determine once the others are known costs far less from them.
  const std::vector<LinearRow<Poly>> given = rows;
  std::vector<bool> active(rows.size(), true);
  std::vector<std::pair<std::size_t, std::size_t>> pivots;  // row, unknown
  std::vector<std::size_t> rowSize(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) rowSize[r] = Size(rows[r]);
  std::vector<std::vector<std::size_t>> rowsOf(unknowns);  // active rows holding each unknown
  const Poly* previousPivot = nullptr;                     // inside its inactive row
  constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();
  std::size_t previousRow = kNoRow;  // a pivot row to let go after the next step
  for (;;) {
    for (auto& list : rowsOf) list.clear();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (active[r])
        for (const auto& term : rows[r].terms) rowsOf[term.first].push_back(r);
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t bestRow = kNone, bestUnknown = 0;
    std::tuple<bool, std::size_t, std::size_t, std::size_t> best{true, kNone, kNone, kNone};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!active[r]) continue;
      for (const auto& [unknown, entry] : rows[r].terms) {
        // The terms the step would write: each other row holding the unknown becomes
        // entry * row - its entry * pivot row. Fill alone (Markowitz) ignores how large the
        // entries grow; this counts both.
        std::size_t written = 0;
        for (std::size_t i : rowsOf[unknown]) {
          if (i == r) continue;
          written += Terms(entry) * rowSize[i] + Terms(*Entry(rows[i], unknown)) * rowSize[r];
        }
        const std::size_t fill = (rows[r].terms.size() - 1) * (rowsOf[unknown].size() - 1);
        const bool later = wantedLast && !wanted.empty() && wanted[unknown];
        // In s alone, a polynomial's terms say little of its size, which is mostly in its
        // coefficients' digits: fill decides first there.
        constexpr bool kFillFirst = std::is_same_v<Poly, UPoly>;
        const std::tuple<bool, std::size_t, std::size_t, std::size_t> cost{
            later, kFillFirst ? fill : written, kFillFirst ? written : fill, rowSize[r]};
        if (cost < best) {
          best = cost;
          bestRow = r;
          bestUnknown = unknown;
        }
      }
    }
    if (bestRow == kNone) break;
    if (Stop()) return outcome;
    // The forward steps take the first 60 percent, the values the next 30.
    if (control)
      control->Report(0.6 * static_cast<double>(pivots.size()) /
                      static_cast<double>(std::min(rows.size(), unknowns)));
    active[bestRow] = false;
    pivots.emplace_back(bestRow, bestUnknown);
    const LinearRow<Poly>& pivot = rows[bestRow];
    // The pivot row is inactive from now on and rows never moves: references stay valid.
    const Poly& pivotEntry = *Entry(pivot, bestUnknown);
    // The rows it changes most often share a factor of it. (In s alone the gcds are quick.)
    if (!std::is_same_v<Poly, UPoly> && Terms(pivotEntry) > 1) AddFactor(factors, pivotEntry);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!active[r]) continue;
      const Poly* factor = Entry(rows[r], bestUnknown);
      if (!factor) continue;
      rows[r] =
          Eliminate(rows[r], pivot, bestUnknown, pivotEntry, *factor, previousPivot, &factors);
      rowSize[r] = Size(rows[r]);
    }
    // With the wanted unknowns last, the pivot row of another is not needed once the next step
    // has divided by its entry: its polynomials, which grow along a chain, are let go.
    if (previousRow != kNoRow) rows[previousRow] = {{}, one};
    previousRow = wantedLast && !wanted.empty() && !wanted[bestUnknown] ? bestRow : kNoRow;
    previousPivot = &pivotEntry;
  }
  // What remains without unknowns must read 0 = 0.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (active[r] && rows[r].terms.empty() && !IsZero(rows[r].constant)) {
      outcome.contradiction = true;
      return outcome;
    }
  }
  if (wantedLast && !wanted.empty()) {
    // The wanted unknowns were eliminated last, so that their values come from the last, short
    // pivot rows rather than from all the others'. Where the equations leave an unknown free,
    // which values they determine is read in the usual order instead.
    std::vector<bool> pivoted(unknowns, false);
    for (const auto& pivot : pivots) pivoted[pivot.second] = true;
    for (const LinearRow<Poly>& row : given)
      for (const auto& term : row.terms)
        if (!pivoted[term.first])
          return SolveRows(given, unknowns, one, control, std::move(wanted), false);
  }
  if (!wanted.empty()) {
    // A pivot row names only unknowns eliminated after it: one pass in pivot order closes the
    // set over what each wanted value needs.
    for (const auto& [r, unknown] : pivots)
      if (wanted[unknown])
        for (const auto& term : rows[r].terms) wanted[term.first] = true;
  }
  // Which values the rows determine, from their shapes alone: from the last pivot back, each
  // from its pivot row, or from a given equation whose other unknowns are all known when that
  // is smaller, provided that every other unknown of the row is determined.
  std::vector<std::size_t> open(given.size()), givenSize(given.size());  // unknowns not yet known
  std::vector<std::vector<std::size_t>> givenOf(unknowns);
  for (std::size_t g = 0; g < given.size(); ++g) {
    open[g] = given[g].terms.size();
    givenSize[g] = Size(given[g]);
    for (const auto& term : given[g].terms) givenOf[term.first].push_back(g);
  }
  std::vector<bool> determined(unknowns, false);
  for (auto it = pivots.rbegin(); it != pivots.rend(); ++it) {
    const std::size_t r = it->first, unknown = it->second;
    if (!wanted.empty() && !wanted[unknown]) continue;
    const LinearRow<Poly>* chosen = &rows[r];
    std::size_t size = rowSize[r];
    for (std::size_t g : givenOf[unknown]) {
      if (open[g] == 1 && givenSize[g] < size) {
        chosen = &given[g];
        size = givenSize[g];
      }
    }
    if (!std::all_of(chosen->terms.begin(), chosen->terms.end(), [&](const auto& term) {
          return term.first == unknown || determined[term.first];
        }))
      continue;
    determined[unknown] = true;
    for (std::size_t g : givenOf[unknown]) --open[g];
  }

  // The values themselves, each as soon as a row holding it names no other unknown still to
  // find, from the smallest such row: a given equation often determines a value from a few
  // others at a fraction of the cost of its pivot row, whose entries have grown. Every row used
  // names only determined unknowns, so that each value is the one the equations force.
  struct Source {
    const LinearRow<Poly>* row;
    std::size_t size;
    std::size_t missing;   // determined unknowns of the row not yet found
    std::size_t pivotRow;  // the index in rows of a pivot row, which is let go once done
  };
  std::vector<Source> sources;
  std::vector<std::vector<std::size_t>> sourcesOf(unknowns);
  std::vector<std::size_t> openSources(unknowns, 0);  // per unknown, its sources not yet done
  auto AddSource = [&](const LinearRow<Poly>& row, std::size_t size, std::size_t pivotRow) {
    std::size_t missing = 0;
    for (const auto& term : row.terms) {
      if (!determined[term.first]) return;
      ++missing;
    }
    for (const auto& term : row.terms) {
      sourcesOf[term.first].push_back(sources.size());
      ++openSources[term.first];
    }
    sources.push_back({&row, size, missing, pivotRow});
  };
  Integer unit;
  fmpz_one(unit.get());
  // The primitive parts of the denominators found so far, each held once; the first is 1.
  // They are shared with the threads that reduce values (below), under `held`.
  std::vector<std::shared_ptr<const Poly>> bases{std::make_shared<const Poly>(one)};
  const std::shared_ptr<const Poly> unitBase = bases.front();
  std::mutex held;
  auto BaseOf = [&](Poly primitive) {
    const std::lock_guard<std::mutex> lock(held);
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
      if (Equal(**it, primitive)) return *it;
    bases.push_back(std::make_shared<const Poly>(std::move(primitive)));
    return bases.back();
  };
  // A reduced fraction from its numerator and its whole denominator (leading coefficient
  // positive).
  auto FromWhole = [&](Poly numerator, const Poly& denominator) {
    ReducedFraction<Poly> value{std::move(numerator), Integer(), nullptr};
    Content(denominator, value.scale);
    value.base =
        BaseOf(fmpz_is_one(value.scale.get()) ? denominator
                                              : ScalarDivexact(denominator, value.scale.get()));
    return value;
  };
  // The value of `unknown` from a row whose other unknowns are known: -(constant + the known
  // terms) / pivot, kept as sum / common. The general case, for values of several bases.
  auto Mixed = [&](const LinearRow<Poly>& row, std::size_t unknown) {
    Poly sum = row.constant;
    Poly common = one;
    Poly pivotEntry = one;
    for (const auto& [other, entry] : row.terms) {
      if (other == unknown) {
        pivotEntry = entry;
        continue;
      }
      const auto& known = *outcome.values[other];
      const Poly denominator = known.Denominator();
      if (IsOne(common) || Equal(common, denominator)) {
        if (IsOne(common)) {
          sum = Mul(sum, denominator);
          common = denominator;
        }
        sum = Add(sum, Mul(entry, known.numerator));
        continue;
      }
      const Poly g = Gcd(common, denominator);
      const Poly left = Divexact(denominator, g);
      sum = Add(Mul(sum, left), Mul(Mul(entry, known.numerator), Divexact(common, g)));
      common = Mul(common, left);
    }
    // The pivot most often divides the sum (the value's denominator is that of the others):
    // dividing it out first keeps the gcd below between far smaller polynomials.
    Poly numerator = Neg(sum);
    Poly denominator = common;
    Poly quotient = one;
    if (IsZero(numerator)) {
      denominator = one;
    } else if (Divides(numerator, pivotEntry, quotient)) {
      numerator = std::move(quotient);
      Reduce(numerator, denominator);
    } else {
      // The gcds with the pivot and with the common denominator apart, each between smaller
      // polynomials: what is left of the numerator is prime to both, hence to their product.
      Poly rest = pivotEntry;
      Reduce(numerator, rest);
      Reduce(numerator, denominator);
      denominator = Mul(denominator, rest);
    }
    if (Lead(denominator) < 0) {
      numerator = Neg(numerator);
      denominator = Neg(denominator);
    }
    return FromWhole(std::move(numerator), denominator);
  };
  // A gcd found with a base, for the next value with an image gcd of the same degree.
  struct Reduction {
    long imageDegree;  // as the quick gcd saw it
    Poly factor;
    std::shared_ptr<const Poly> rest;  // base / factor
  };
  // Per base, the base it was divided from first: its root, which it divides (root = base *
  // cofactor).
  struct BaseInfo {
    std::shared_ptr<const Poly> root;
    std::optional<Poly> cofactor;
  };
  // What the gcds with bases keep for the next: their images, the gcds found, the quotients.
  struct GcdCache {
    std::map<const Poly*, KeptImage> images;
    std::map<const Poly*, std::vector<Reduction>> reductions;
    std::map<const Poly*, std::vector<std::pair<Poly, std::shared_ptr<const Poly>>>> divided;
  };
  GcdCache cache;
  std::map<const Poly*, BaseInfo> info;
  auto InfoOf = [&](const std::shared_ptr<const Poly>& base) -> BaseInfo& {
    auto [it, added] = info.try_emplace(base.get());
    if (added) it->second.root = base;
    return it->second;
  };
  // base / factor, held once; the threads that reduce values use it.
  auto DivideShared = [&](const std::shared_ptr<const Poly>& base, const Poly& factor) {
    return BaseOf(Divexact(*base, factor));
  };
  // The same for the elimination's own thread, where base / factor also joins the root of base.
  auto Divided = [&](const std::shared_ptr<const Poly>& base, const Poly& factor) {
    std::shared_ptr<const Poly> rest = DivideShared(base, factor);
    BaseInfo& from = InfoOf(base);
    auto [it, added] = info.try_emplace(rest.get());
    if (added) {
      it->second.root = from.root;
      it->second.cofactor = from.cofactor ? Mul(*from.cofactor, factor) : factor;
    }
    return rest;
  };
  // numerator / g and base / g, g being their gcd: proved 1 (or a power of s) from images, or
  // one found before for an image gcd of the same degree, or else found whole and kept. divide
  // gives base / factor, held once.
  auto ReduceByBase = [&one](Poly& numerator, std::shared_ptr<const Poly>& base, GcdCache& kept,
                             const auto& divide) {
    auto DividedBy = [&](const Poly& factor) {
      auto& list = kept.divided[base.get()];
      for (const auto& [by, quotient] : list)
        if (Equal(by, factor)) return quotient;
      std::shared_ptr<const Poly> rest = divide(base, factor);
      list.emplace_back(factor, rest);
      return rest;
    };
    while (!IsOne(*base)) {
      long imageDegree = -1;
      std::optional<Poly> g =
          QuickGcdWithPrimitive(numerator, *base, kept.images[base.get()], &imageDegree);
      if (g) {
        if (!IsOne(*g)) {
          DivexactInPlace(numerator, *g);
          base = DividedBy(*g);
        }
        return;
      }
      const Reduction* found = nullptr;
      Poly quotient = one;
      for (const Reduction& known : kept.reductions[base.get()]) {
        if (imageDegree >= 0 && known.imageDegree == imageDegree &&
            Divides(numerator, known.factor, quotient)) {
          found = &known;
          break;
        }
      }
      if (found) {
        // Then the rest is proved coprime on the next turn, or reduced further.
        numerator = std::move(quotient);
        base = found->rest;
        continue;
      }
      const Poly whole = Gcd(numerator, *base);
      if (!IsOne(whole)) {
        DivexactInPlace(numerator, whole);
        std::shared_ptr<const Poly> reduced = DividedBy(whole);
        if (imageDegree >= 0) kept.reductions[base.get()].push_back({imageDegree, whole, reduced});
        base = std::move(reduced);
      }
      return;
    }
  };
  // Values whose gcd with their base is left until no sum is to read them (every source
  // holding them is done): in s alone, the values of one root share it whole until then, so
  // that their sums need no cofactors; the gcds, each value's own, then run on other threads
  // beside the rest of the work.
  std::vector<bool> pending(unknowns, false);
  struct Reducers {
    explicit Reducers(std::mutex& lock) : held(lock) {}
    Reducers(const Reducers&) = delete;
    Reducers& operator=(const Reducers&) = delete;
    std::mutex& held;
    std::condition_variable wake;
    std::deque<std::size_t> queue;  // under held
    bool closed = false;            // under held
    std::exception_ptr failure;     // under held
    std::vector<std::thread> threads;
    void Close() {
      {
        const std::lock_guard<std::mutex> lock(held);
        closed = true;
      }
      wake.notify_all();
      for (std::thread& thread : threads) thread.join();
      threads.clear();
    }
    ~Reducers() { Close(); }
  } reducers(held);
  auto Reducer = [&] {
    // FLINT keeps integers' storage per thread: a thread that ends hands its own back, and the
    // integers it made, which live on in the values, are freed by whoever frees them.
    struct Handback {
      ~Handback() { flint_cleanup(); }
    } handback;
    GcdCache own;
    for (;;) {
      std::size_t u;
      {
        std::unique_lock<std::mutex> lock(held);
        reducers.wake.wait(lock, [&] { return reducers.closed || !reducers.queue.empty(); });
        if (reducers.queue.empty()) return;
        u = reducers.queue.front();
        reducers.queue.pop_front();
      }
      if (control && control->Cancelled()) continue;
      try {
        ReducedFraction<Poly>& value = *outcome.values[u];
        ReduceByBase(value.numerator, value.base, own, DivideShared);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(held);
        if (!reducers.failure) reducers.failure = std::current_exception();
      }
    }
  };
  // One core is the elimination's; at most 7 more reduce.
  const unsigned cores = std::thread::hardware_concurrency();
  bool inline_ = cores < 2;  // no threads: each value is reduced where it is settled
  auto Settle = [&](std::size_t u) {
    if (!inline_ && reducers.threads.empty()) {
      try {
        for (unsigned t = 0; t < std::min(cores - 1, 7u); ++t)
          reducers.threads.emplace_back(Reducer);
      } catch (const std::system_error&) {
        // Fewer threads, or none.
      }
      inline_ = reducers.threads.empty();
    }
    if (inline_) {
      ReducedFraction<Poly>& value = *outcome.values[u];
      ReduceByBase(value.numerator, value.base, cache, DivideShared);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(held);
      reducers.queue.push_back(u);
    }
    reducers.wake.notify_one();
  };
  // The root of a base and root / base (none for 1), following the links and keeping the end.
  auto RootOf = [&](const std::shared_ptr<const Poly>& base) {
    BaseInfo& about = InfoOf(base);
    while (InfoOf(about.root).root != about.root) {
      BaseInfo& next = InfoOf(about.root);
      about.cofactor = about.cofactor ? Mul(*about.cofactor, *next.cofactor) : *next.cofactor;
      about.root = next.root;
    }
    return std::pair<const std::shared_ptr<const Poly>&, const std::optional<Poly>&>{
        about.root, about.cofactor};
  };
  // Roots that do not divide one another, once tried.
  std::set<std::pair<const Poly*, const Poly*>> apart;
  // The common case: the known values of the row have bases of one root R, or roots that
  // divide the largest of them, which then becomes theirs (most often R itself: their
  // denominators differ by whole numbers, or by factors R has). Over L * R, L the lcm of their
  // scales, the sum needs no polynomial gcd; and as R is primitive, the value's gcd is that of
  // the numerator with R times that of its content with L. Other cases are mixed.
  auto Value = [&](const LinearRow<Poly>& row, std::size_t unknown) {
    const Poly* pivotEntry = nullptr;
    std::shared_ptr<const Poly> common;
    Integer scale;
    fmpz_one(scale.get());
    for (const auto& [other, entry] : row.terms) {
      if (other == unknown) {
        pivotEntry = &entry;
        continue;
      }
      const auto& known = *outcome.values[other];
      const std::shared_ptr<const Poly>& root = RootOf(known.base).first;
      if (!common || Terms(*root) > Terms(*common)) common = root;
      fmpz_lcm(scale.get(), scale.get(), known.scale.get());
    }
    if (!common) return Mixed(row, unknown);
    for (const auto& [other, entry] : row.terms) {
      if (other == unknown) continue;
      const std::shared_ptr<const Poly> root = RootOf(outcome.values[other]->base).first;
      if (root == common) continue;
      Poly quotient = one;
      if (apart.count({common.get(), root.get()}) || !Divides(*common, *root, quotient)) {
        apart.emplace(common.get(), root.get());
        return Mixed(row, unknown);
      }
      BaseInfo& linked = InfoOf(root);
      linked.root = common;
      linked.cofactor = std::move(quotient);
    }
    // The short factors first: entry * cofactor * (L / scale), then once by the numerator (in s,
    // into the sum's own room; in several symbols, large products side by side).
    Integer factor;
    std::vector<Poly> multipliers;
    std::vector<const Poly*> numerators;
    multipliers.reserve(row.terms.size());
    if (!IsZero(row.constant)) {
      multipliers.push_back(ScalarMul(row.constant, scale.get()));
      numerators.push_back(&*common);
    }
    for (const auto& [other, entry] : row.terms) {
      if (other == unknown) continue;
      const auto& known = *outcome.values[other];
      Poly multiplier = entry;
      if (const std::optional<Poly>& cofactor = RootOf(known.base).second)
        multiplier = Mul(multiplier, *cofactor);
      fmpz_divexact(factor.get(), scale.get(), known.scale.get());
      if (!fmpz_is_one(factor.get())) multiplier = ScalarMul(multiplier, factor.get());
      multipliers.push_back(std::move(multiplier));
      numerators.push_back(&known.numerator);
    }
    Poly sum(one.Ring());
    if constexpr (std::is_same_v<Poly, UPoly>) {
      for (std::size_t k = 0; k < multipliers.size(); ++k)
        AddMul(sum, multipliers[k], *numerators[k]);
    } else {
      std::vector<std::pair<const Poly*, const Poly*>> pairs;
      for (std::size_t k = 0; k < multipliers.size(); ++k)
        pairs.emplace_back(&multipliers[k], numerators[k]);
      for (const Poly& product : Products(pairs)) sum = Add(sum, product);
    }
    if (IsZero(sum)) return ReducedFraction<Poly>{std::move(sum), unit, unitBase};
    Poly numerator = std::move(sum);
    NegateInPlace(numerator);
    Poly rest = one;  // what of the pivot stays in the denominator
    if (AsInteger(*pivotEntry, factor)) {
      // A whole number joins the scale, the gcd with the content below settling it.
      if (fmpz_sgn(factor.get()) < 0) {
        NegateInPlace(numerator);
        fmpz_neg(factor.get(), factor.get());
      }
      fmpz_mul(scale.get(), scale.get(), factor.get());
    } else if (!Divides(numerator, *pivotEntry, rest)) {
      rest = *pivotEntry;
      Reduce(numerator, rest);
    } else {
      numerator = std::move(rest);
      rest = one;
    }
    std::shared_ptr<const Poly> base = common;
    if (std::is_same_v<Poly, UPoly> && IsOne(rest) && !IsOne(*base)) {
      pending[unknown] = true;
    } else {
      ReduceByBase(numerator, base, cache, Divided);
    }
    factor = scale;
    GcdWithContent(numerator, factor);
    if (!fmpz_is_one(factor.get())) {
      ScalarDivexactInPlace(numerator, factor.get());
      fmpz_divexact(scale.get(), scale.get(), factor.get());
    }
    if (!IsOne(rest)) {
      if (Lead(rest) < 0) {
        NegateInPlace(rest);
        NegateInPlace(numerator);
      }
      Content(rest, factor);
      fmpz_mul(scale.get(), scale.get(), factor.get());
      if (!fmpz_is_one(factor.get())) rest = ScalarDivexact(rest, factor.get());
      if (!IsOne(rest)) base = BaseOf(IsOne(*base) ? std::move(rest) : Mul(*base, rest));
    }
    return ReducedFraction<Poly>{std::move(numerator), std::move(scale), std::move(base)};
  };
  std::size_t count = 0;
  for (const auto& [r, unknown] : pivots) {
    if (!determined[unknown]) continue;
    ++count;
    AddSource(rows[r], rowSize[r], r);
  }
  for (std::size_t g = 0; g < given.size(); ++g) AddSource(given[g], givenSize[g], kNoRow);
  // Sources with one value left to find, smallest first; ties in the order they were added.
  using Ready = std::pair<std::size_t, std::size_t>;  // size, source
  std::priority_queue<Ready, std::vector<Ready>, std::greater<>> ready;
  for (std::size_t k = 0; k < sources.size(); ++k)
    if (sources[k].missing == 1) ready.emplace(sources[k].size, k);
  std::size_t found = 0;
  while (!ready.empty()) {
    const LinearRow<Poly>& row = *sources[ready.top().second].row;
    ready.pop();
    std::size_t unknown = unknowns;
    for (const auto& term : row.terms)
      if (!outcome.values[term.first]) unknown = term.first;
    if (unknown == unknowns) continue;  // found meanwhile from another row
    if (Stop()) {
      reducers.Close();  // before the values it writes go
      return outcome;
    }
    if (control)
      control->Report(0.6 + 0.3 * static_cast<double>(found) / static_cast<double>(count));
    outcome.values[unknown] = Value(row, unknown);
    ++found;
    for (std::size_t k : sourcesOf[unknown]) {
      if (--sources[k].missing == 1) ready.emplace(sources[k].size, k);
      if (sources[k].missing > 0) continue;
      // Done: no sum reads this row again.
      for (const auto& term : sources[k].row->terms) {
        if (--openSources[term.first] == 0 && pending[term.first]) {
          pending[term.first] = false;
          Settle(term.first);
        }
      }
      if (sources[k].pivotRow != kNoRow) rows[sources[k].pivotRow] = {{}, one};
    }
  }
  for (std::size_t u = 0; u < unknowns; ++u)
    if (pending[u]) Settle(u);
  reducers.Close();
  if (reducers.failure) std::rethrow_exception(reducers.failure);
  Stop();
  return outcome;
}

}  // namespace kes
