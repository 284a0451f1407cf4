#include "analysis/EquationAssignment.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <random>

#include "analysis/ExpressionEvaluator.h"
#include "analysis/NameTable.h"
#include "analysis/PrimeField.h"
#include "base/SideBySide.h"
#include "base/TextCase.h"

namespace kes {

namespace {

using F = PrimeField;
using Element = PrimeField::Element;
constexpr std::uint64_t kSeed = 0x6b657374726c696fULL;

struct Coefficient {
  std::size_t unknown;
  Element value;
};

// The equation sum(terms) + constant = 0, up to a nonzero factor.
struct Row {
  bool readable = false;
  std::vector<Coefficient> terms;  // none zero
  Element constant = 0;

  const Coefficient* Find(std::size_t unknown) const {
    for (const auto& t : terms) {
      if (t.unknown == unknown) return &t;
    }
    return nullptr;
  }
};

bool DependsOn(const Row& row, std::size_t unknown) {
  return row.Find(unknown) != nullptr;
}

// Binds the symbols of the equations: unknowns by number, every other name (s and the part
// values among them) to a fixed random element, the same for every equation. Names are views
// into the unknowns and the equations, which outlive the bindings.
class Bindings {
 public:
  struct Binding {
    bool unknown = false;
    std::size_t index = 0;  // the unknown's number
    Element value = 0;      // of another symbol
  };

  explicit Bindings(const std::vector<std::string_view>& unknowns)
      : names_(unknowns.size() * 3), random_(kSeed) {
    bindings_.reserve(unknowns.size() * 3);
    for (std::size_t u = 0; u < unknowns.size(); ++u) {
      if (names_.Add(unknowns[u]) == bindings_.size()) bindings_.push_back({true, u, 0});
    }
  }

  // hash is NameTable::Hash(name).
  Binding Of(std::string_view name, std::uint64_t hash) {
    const std::size_t number = names_.Add(name, hash);
    if (number == bindings_.size()) bindings_.push_back({false, 0, Random()});
    return bindings_[number];
  }

  Element Random() { return std::uniform_int_distribution<Element>(1, F::Modulus - 1)(random_); }

 private:
  NameTable names_;
  std::vector<Binding> bindings_;  // by the names' numbers
  std::mt19937_64 random_;
};

// Reads the coefficients of equations (left side minus right side) in the unknowns. Keeps its
// buffers from one equation to the next.
class RowReader {
 public:
  explicit RowReader(Bindings& bindings) : bindings_(bindings) {}

  // The slot of a name of the equation being read; a new name gets the next one. An equation
  // names only a few symbols: their hashes are searched in a row.
  std::optional<std::size_t> operator()(std::string_view name) {
    const std::uint64_t hash = NameTable::Hash(name);
    for (std::size_t k = 0; k < names_.size(); ++k) {
      if (hashes_[k] == hash && EqualsNoCase(names_[k], name)) return k;
    }
    const Bindings::Binding b = bindings_.Of(name, hash);
    slots_.push_back(Slot{b.unknown, b.index, b.value});
    names_.push_back(name);
    hashes_.push_back(hash);
    return slots_.size() - 1;
  }

  // Parses into keep, when given, instead of the reader's own buffers; keep is reset when the
  // text does not parse.
  Row Read(const std::string& text, std::optional<EquationTree>* keep = nullptr) {
    Row row;
    if (text.size() < 3) return row;
    const std::string_view body = std::string_view(text).substr(1, text.size() - 3);
    const std::size_t equals = body.find('=');
    if (equals == std::string::npos || body.find('=', equals + 1) != std::string::npos) {
      return row;
    }
    slots_.clear();
    names_.clear();
    hashes_.clear();
    if (keep) keep->emplace();
    CompiledExpression& left = keep ? (*keep)->left : left_;
    CompiledExpression& right = keep ? (*keep)->right : right_;
    if (!CompileExpressionInto(body.substr(0, equals), *this, left) ||
        !CompileExpressionInto(body.substr(equals + 1), *this, right)) {
      if (keep) keep->reset();
      return row;
    }
    if (keep) (*keep)->symbols.assign(names_.begin(), names_.end());
    if (!program_.Assign(left, right)) return row;

    unknownSlots_.clear();
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      if (slots_[k].unknown) unknownSlots_.push_back(k);
    }
    // The difference of the sides at all unknowns 0 (point 0), at each unit point (1..m) and at
    // a random point (m + 1), evaluated side by side.
    const std::size_t m = unknownSlots_.size();
    const std::size_t lanes = m + 2;
    table_.assign(slots_.size() * lanes, 0);
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      if (!slots_[k].unknown) std::fill_n(table_.begin() + k * lanes, lanes, slots_[k].value);
    }
    probe_.clear();
    for (std::size_t j = 0; j < m; ++j) {
      const std::size_t k = unknownSlots_[j];
      table_[k * lanes + 1 + j] = F::One();
      probe_.push_back(bindings_.Random());
      table_[k * lanes + m + 1] = probe_.back();
    }
    if (!program_.Evaluate(table_, lanes, scratch_, points_)) return row;
    // Unknowns in numerators only leave every point the same denominator, and a row scaled by a
    // constant depends on what it did: the numerators are the values then.
    for (const auto& point : points_) {
      if (point.denominator != points_[0].denominator) {
        if (!ToValues(points_)) return row;
        break;
      }
    }

    const Element f0 = points_[0].numerator;
    coefficients_.resize(m);
    // An affine function must agree with its coefficients at the random point too; anything
    // else (a product of unknowns, an unknown under a function) misses it but by chance.
    Element expected = f0;
    for (std::size_t k = 0; k < m; ++k) {
      coefficients_[k] = F::Sub(points_[k + 1].numerator, f0);
      expected = F::Add(expected, F::Mul(coefficients_[k], probe_[k]));
    }
    if (points_.back().numerator != expected) return row;
    row.readable = true;
    row.constant = f0;
    row.terms.reserve(static_cast<std::size_t>(std::count_if(
        coefficients_.begin(), coefficients_.end(), [](Element c) { return c != 0; })));
    for (std::size_t k = 0; k < unknownSlots_.size(); ++k) {
      if (coefficients_[k] != 0)
        row.terms.push_back({slots_[unknownSlots_[k]].index, coefficients_[k]});
    }
    return row;
  }

 private:
  // Divides every numerator by its denominator with a single inversion.
  bool ToValues(std::vector<FieldFraction>& fractions) {
    prefix_.resize(fractions.size());
    Element product = F::One();
    for (std::size_t k = 0; k < fractions.size(); ++k) {
      prefix_[k] = product;
      product = F::Mul(product, fractions[k].denominator);
    }
    const std::optional<Element> inverse = F::Inverse(product);
    if (!inverse) return false;
    Element rest = *inverse;  // the inverse of the denominators up to k
    for (std::size_t k = fractions.size(); k-- > 0;) {
      const Element own = F::Mul(rest, prefix_[k]);
      rest = F::Mul(rest, fractions[k].denominator);
      fractions[k] = {F::Mul(fractions[k].numerator, own), F::One()};
    }
    return true;
  }

  struct Slot {
    bool unknown;
    std::size_t index;  // the unknown's number
    Element value;      // of another symbol; unknowns start at 0
  };
  Bindings& bindings_;
  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;  // of the slots
  std::vector<std::uint64_t> hashes_;    // of the names
  std::vector<std::size_t> unknownSlots_;
  CompiledExpression left_;
  CompiledExpression right_;
  FieldProgram program_;
  std::vector<Element> table_;  // per slot, its value at each point
  FieldProgram::Scratch scratch_;
  std::vector<FieldFraction> points_;
  std::vector<Element> prefix_;
  std::vector<Element> probe_;
  std::vector<Element> coefficients_;
};

// One reduction of a row by a chosen one: row := pc * row - rc * (the chosen row).
struct Step {
  std::size_t pivot;
  Element pc;
  Element rc;
};

// Gaussian elimination in the script's order over the rows not yet chosen, exact in the field.
// A chosen row no longer changes.
class Elimination {
 public:
  // With logged, every reduction of every row is kept, in order, to tell later from which
  // gathered equations a row was combined.
  Elimination(std::vector<Row> rows, std::size_t unknownCount, bool logged)
      : rows_(std::move(rows)),
        columns_(unknownCount),
        pivot_(rows_.size(), false),
        place_(unknownCount, kNowhere),
        steps_(logged ? rows_.size() : 0) {
    // Sized once: the columns only grow again where the elimination fills rows in.
    std::vector<std::size_t> count(unknownCount, 0);
    for (const Row& row : rows_) {
      if (!row.readable) continue;
      for (const auto& t : row.terms) ++count[t.unknown];
    }
    for (std::size_t u = 0; u < unknownCount; ++u) columns_[u].reserve(count[u]);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (!rows_[r].readable) continue;
      for (const auto& t : rows_[r].terms) columns_[t.unknown].push_back(r);
      if (!rows_[r].terms.empty()) {
        ++liveRows_;
        liveTerms_ += rows_[r].terms.size();
      }
    }
  }

  bool Readable(std::size_t r) const { return rows_[r].readable; }
  bool Chosen(std::size_t r) const { return pivot_[r]; }
  const Row& At(std::size_t r) const { return rows_[r]; }
  std::size_t Count() const { return rows_.size(); }
  bool Usable(std::size_t r, std::size_t unknown) const {
    if (!rows_[r].readable || pivot_[r]) return false;
    if (!dense_) return DependsOn(rows_[r], unknown);
    return slot_[r] != kNowhere && Cell(slot_[r], unknown - first_) != 0;
  }

  // The rows not yet chosen that held the unknown at some time, in ascending order, each once:
  // every row that holds it among them. Valid until the next call for the same unknown.
  const std::vector<std::size_t>& Column(std::size_t unknown) {
    if (dense_) {
      denseColumn_.clear();
      for (std::size_t r : live_) {
        if (Cell(slot_[r], unknown - first_) != 0) denseColumn_.push_back(r);
      }
      return denseColumn_;
    }
    std::vector<std::size_t>& list = columns_[unknown];
    // The lists only grow while rows change; chosen and repeated entries are dropped here. A
    // row whose term vanished stays: its callers look for the term anyway, and a search of
    // each filled row here would cost as much as the reduction.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::erase_if(list, [&](std::size_t r) { return pivot_[r]; });
    return list;
  }

  // The elimination fills rows in as it goes: on a large mesh, or a network that no order keeps
  // sparse, the work grows with the cube of the unknowns and the rows with their square.
  bool Exhausted(std::size_t budget) const { return !withinBudget_ && work_ > budget; }

  // Before the unknown's choice. Once the rows still changing have filled in, they move to a
  // table with a column per unknown from this one on (and one for the constant), which the
  // pivots sweep without searching any row; but only when the elimination provably ends
  // within the budget however it goes on, since the table does not count the terms touched.
  void Prepare(std::size_t unknown, std::size_t budget) {
    if (dense_) {
      if (unknown - first_ >= panelEnd_) StartPanel(unknown - first_);
      return;
    }
    if (!steps_.empty() || sparseOnly_ || liveRows_ == 0) return;
    const std::size_t columns = columns_.size() - unknown;
    if (liveTerms_ * 3 < liveRows_ * columns || !EndsWithin(budget, columns)) return;
    ToTable(unknown);
  }

  // The unknown found no equation. A row the table holds that still depends on it (one of a
  // class already taken) would keep the term where no pivot clears it: the rows go back to
  // their lists, as the table assumes every row is empty before the pivot's column.
  void Skip(std::size_t unknown) {
    if (!dense_) return;
    for (std::size_t r : live_) {
      if (Cell(slot_[r], unknown - first_) != 0) {
        FromTable();
        sparseOnly_ = true;
        for (auto& list : columns_) list.clear();
        liveRows_ = 0;
        liveTerms_ = 0;
        for (std::size_t q = 0; q < rows_.size(); ++q) {
          if (!rows_[q].readable || pivot_[q] || rows_[q].terms.empty()) continue;
          for (const auto& t : rows_[q].terms) columns_[t.unknown].push_back(q);
          ++liveRows_;
          liveTerms_ += rows_[q].terms.size();
        }
        return;
      }
    }
  }

  // After the last unknown: every row as the elimination left it, for At().
  void Finish() {
    if (dense_) FromTable();
  }

  // Eliminates unknown from every other row not yet chosen, with row r.
  void Pivot(std::size_t r, std::size_t unknown) {
    pivot_[r] = true;
    order_.push_back(r);
    if (dense_) {
      TablePivot(r, unknown - first_);
      return;
    }
    const Row& p = rows_[r];
    // A usable row holds the unknown with a nonzero coefficient.
    const Element pc = p.Find(unknown)->value;
    if (!steps_.empty()) {
      for (std::size_t target : Column(unknown)) Reduce(rows_[target], target, p, pc, unknown);
    } else {
      // Without the log, the pivot row divided by its coefficient once spares a product per
      // term of every row it reduces. Each row is then a nonzero multiple of what the logged
      // reduction makes of it: the same terms vanish, the same choices follow.
      const Element inverse = *F::Inverse(pc);
      scaled_.clear();
      for (const auto& t : p.terms) {
        if (t.unknown != unknown) scaled_.push_back({t.unknown, F::Mul(inverse, t.value)});
      }
      const Element constant = F::Mul(inverse, p.constant);
      --liveRows_;
      liveTerms_ -= p.terms.size();
      // The rows are reduced in any order, each alone: the column needs no sorting here, and
      // a row listed twice finds the term gone the second time.
      for (std::size_t target : columns_[unknown]) {
        if (!pivot_[target]) ReduceScaled(rows_[target], target, p.terms.size(), constant, unknown);
      }
    }
    columns_[unknown].clear();
  }

  // The gathered equations with a nonzero share in row r as it stands now, ascending; only with
  // the log. Every row is a combination of its own equation and of chosen rows as they were
  // chosen, each of those of earlier ones: their shares are unwound from the latest chosen back.
  std::vector<std::size_t> Sources(std::size_t r) const {
    std::map<std::size_t, Element> weights;  // of chosen rows, by their place in order_
    std::vector<std::size_t> out;
    auto unwind = [&](std::size_t row, Element weight) {
      for (std::size_t k = steps_[row].size(); k-- > 0;) {
        const Step& step = steps_[row][k];
        Element& w = weights[step.pivot];
        w = F::Sub(w, F::Mul(weight, step.rc));
        weight = F::Mul(weight, step.pc);
      }
      out.push_back(row);
    };
    unwind(r, F::One());
    while (!weights.empty()) {
      const auto last = std::prev(weights.end());
      const std::size_t row = order_[last->first];
      const Element weight = last->second;
      weights.erase(last);
      if (weight != 0) unwind(row, weight);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  // row := pc * row - rc * p: a row scaled by a nonzero constant depends on what it did, and
  // no inversion is needed.
  void Reduce(Row& row, std::size_t index, const Row& p, Element pc, std::size_t unknown) {
    const Coefficient* found = row.Find(unknown);
    if (!found) return;
    const Element rc = found->value;
    work_ += row.terms.size() + p.terms.size();
    row.constant = F::Sub(F::Mul(pc, row.constant), F::Mul(rc, p.constant));
    if (!steps_.empty()) steps_[index].push_back({order_.size() - 1, pc, rc});
    // Rows fill in as unknowns are eliminated; finding each term by a search of the row would
    // make every reduction quadratic in the row's length.
    for (std::size_t i = 0; i < row.terms.size(); ++i) {
      place_[row.terms[i].unknown] = i;
      row.terms[i].value = F::Mul(pc, row.terms[i].value);
    }
    for (const auto& t : p.terms) {
      if (t.unknown == unknown) continue;
      std::size_t at = place_[t.unknown];
      if (at == kNowhere) {
        at = row.terms.size();
        row.terms.push_back({t.unknown, 0});
        place_[t.unknown] = at;
        columns_[t.unknown].push_back(index);
      }
      Coefficient& existing = row.terms[at];
      existing.value = F::Sub(existing.value, F::Mul(rc, t.value));
    }
    for (const auto& t : row.terms) place_[t.unknown] = kNowhere;
    std::erase_if(row.terms,
                  [&](const Coefficient& t) { return t.unknown == unknown || t.value == 0; });
  }

  // row := row - rc * scaled_, where scaled_ is the pivot row without the unknown, divided by
  // the unknown's coefficient; pivotSize counts the pivot's terms for the work, as Reduce does.
  void ReduceScaled(Row& row, std::size_t index, std::size_t pivotSize, Element constant,
                    std::size_t unknown) {
    // One pass finds the unknown's coefficient and places the terms, one after applying the
    // pivot clears the places and drops the terms that vanished.
    const Coefficient* found = nullptr;
    for (std::size_t i = 0; i < row.terms.size(); ++i) {
      place_[row.terms[i].unknown] = i;
      if (row.terms[i].unknown == unknown) found = &row.terms[i];
    }
    if (!found) {
      for (const auto& t : row.terms) place_[t.unknown] = kNowhere;
      return;
    }
    const Element rc = found->value;
    const std::size_t held = row.terms.size();
    work_ += held + pivotSize;
    row.constant = F::Sub(row.constant, F::Mul(rc, constant));
    for (const auto& t : scaled_) {
      const std::size_t at = place_[t.unknown];
      if (at == kNowhere) {
        place_[t.unknown] = row.terms.size();
        row.terms.push_back({t.unknown, F::Negate(F::Mul(rc, t.value))});
        columns_[t.unknown].push_back(index);
      } else {
        Coefficient& existing = row.terms[at];
        existing.value = F::Sub(existing.value, F::Mul(rc, t.value));
      }
    }
    std::size_t kept = 0;
    for (const Coefficient& t : row.terms) {
      place_[t.unknown] = kNowhere;
      if (t.unknown != unknown && t.value != 0) row.terms[kept++] = t;
    }
    liveTerms_ = liveTerms_ + kept - held;
    if (kept == 0) --liveRows_;
    row.terms.resize(kept);
  }

  // Whether the work left, were it counted, could not take the total past the budget. Each
  // pivot reduces at most every other live row, and a row and the pivot then hold at most the
  // columns no pivot has cleared yet (no row holds an earlier unknown then: the rows only
  // gain terms of the pivot's): the i-th pivot from now touches at most
  // (liveRows_ - i) * 2 * (columns - i + 1) terms.
  bool EndsWithin(std::size_t budget, std::size_t columns) const {
    if (work_ > budget) return false;
    const std::size_t left = budget - work_;
    std::size_t sum = 0;
    for (std::size_t i = 1; i < liveRows_ && i <= columns; ++i) {
      const std::size_t most = (liveRows_ - i) * 2 * (columns - i + 1);
      if (most > left - sum) return false;
      sum += most;
    }
    return true;
  }

  Element& Cell(std::size_t slot, std::size_t column) { return table_[slot * stride_ + column]; }
  Element Cell(std::size_t slot, std::size_t column) const {
    return table_[slot * stride_ + column];
  }

  // Moves the live rows into the table, its first column the unknown's; stays with the lists
  // for good when a row still holds an earlier unknown.
  void ToTable(std::size_t unknown) {
    live_.clear();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (!rows_[r].readable || pivot_[r] || rows_[r].terms.empty()) continue;
      for (const auto& t : rows_[r].terms) {
        if (t.unknown < unknown) {
          sparseOnly_ = true;
          return;
        }
      }
      live_.push_back(r);
    }
    first_ = unknown;
    width_ = columns_.size() - unknown;
    stride_ = width_ + 1;
    table_.assign(live_.size() * stride_, 0);
    factors_.assign(live_.size() * kPanel, 0);
    slot_.assign(rows_.size(), kNowhere);
    for (std::size_t k = 0; k < live_.size(); ++k) {
      Row& row = rows_[live_[k]];
      slot_[live_[k]] = k;
      for (const auto& t : row.terms) Cell(k, t.unknown - first_) = t.value;
      Cell(k, width_) = row.constant;
      row.terms = {};
    }
    for (auto& list : columns_) list = {};
    dense_ = true;
    withinBudget_ = true;
    StartPanel(0);
  }

  // Writes the table's rows back, the pending reductions applied first.
  void FromTable() {
    Flush();
    for (std::size_t r : live_) Store(r);
    dense_ = false;
  }

  // Row r as the table holds it, into its terms: only columns from its own lowest unknown on
  // can be nonzero.
  void Store(std::size_t r) {
    Row& row = rows_[r];
    row.terms.clear();
    for (std::size_t c = 0; c < width_; ++c) {
      const Element value = Cell(slot_[r], c);
      if (value != 0) row.terms.push_back({first_ + c, value});
    }
    row.constant = Cell(slot_[r], width_);
  }

  // The pivots of a panel of kPanel columns reduce the rows at once past the panel: there the
  // products of a row's factors and the pivot rows are summed before a single reduction
  // (PrimeField::DotProduct). Within the panel the rows are reduced pivot by pivot, so that
  // each column is exact when its unknown is chosen.
  void StartPanel(std::size_t column) {
    Flush();
    panelEnd_ = std::min(width_, column + kPanel);
  }

  // Eliminates the column's unknown within the panel, keeping each row's factor for Flush().
  void TablePivot(std::size_t r, std::size_t column) {
    const std::size_t i = panelRows_.size();
    const std::size_t ps = slot_[r];
    const Element inverse = *F::Inverse(Cell(ps, column));
    panelRows_.push_back(r);
    panelInverses_.push_back(inverse);
    live_.erase(std::find(live_.begin(), live_.end(), r));
    // The pivot's row within the panel past its column, divided by its coefficient.
    panelScaled_.clear();
    for (std::size_t c = column + 1; c < panelEnd_; ++c)
      panelScaled_.push_back(F::Mul(inverse, Cell(ps, c)));
    for (std::size_t t : live_) {
      const std::size_t ts = slot_[t];
      const Element rc = Cell(ts, column);
      if (rc == 0) continue;
      factors_[ts * kPanel + i] = rc;
      Cell(ts, column) = 0;
      Element* cells = &Cell(ts, column + 1);
      for (std::size_t k = 0; k < panelScaled_.size(); ++k)
        cells[k] = F::Sub(cells[k], F::Mul(rc, panelScaled_[k]));
    }
  }

  // Applies the panel's pivots past it: each pivot row first gets the reductions of the earlier
  // pivots, which it had within the panel only, then every live row with a factor gets them
  // all; the pivot rows, final then, go back to their terms.
  void Flush() {
    const std::size_t q = panelRows_.size();
    if (q == 0) return;
    const std::size_t from = panelEnd_;
    const std::size_t count = stride_ - from;
    pivotsPast_.assign(count * q, 0);  // per column past the panel, the divided pivot rows
    for (std::size_t i = 0; i < q; ++i) {
      const std::size_t ps = slot_[panelRows_[i]];
      const Element* factors = &factors_[ps * kPanel];
      for (std::size_t c = 0; c < count; ++c) {
        Element& cell = Cell(ps, from + c);
        if (i > 0) cell = F::Sub(cell, F::DotProduct(factors, &pivotsPast_[c * q], i));
        pivotsPast_[c * q + i] = F::Mul(panelInverses_[i], cell);
      }
    }
    // Each live row on its own: a large table's rows are shared among threads, sixteen at a
    // time. A few million products and more are worth the threads' start.
    std::atomic<std::size_t> next{0};
    auto Rows = [&] {
      constexpr std::size_t kShare = 16;
      for (std::size_t begin; (begin = next.fetch_add(kShare)) < live_.size();) {
        for (std::size_t k = begin; k < std::min(begin + kShare, live_.size()); ++k) {
          const std::size_t ts = slot_[live_[k]];
          Element* factors = &factors_[ts * kPanel];
          if (std::all_of(factors, factors + q, [](Element f) { return f == 0; })) continue;
          for (std::size_t c = 0; c < count; ++c) {
            Element& cell = Cell(ts, from + c);
            cell = F::Sub(cell, F::DotProduct(factors, &pivotsPast_[c * q], q));
          }
          std::fill_n(factors, q, Element{0});
        }
      }
    };
    SideBySide(live_.size() * count * q < 4'000'000 ? 1 : 8, Rows);
    for (std::size_t r : panelRows_) {
      Store(r);
      std::fill_n(&factors_[slot_[r] * kPanel], kPanel, Element{0});
    }
    panelRows_.clear();
    panelInverses_.clear();
  }

  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  static constexpr std::size_t kPanel = 16;  // DotProduct sums sixteen products at a time

 private:
  std::size_t work_ = 0;
  std::vector<Row> rows_;
  std::vector<std::vector<std::size_t>> columns_;
  std::vector<bool> pivot_;
  std::vector<std::size_t> place_;        // per unknown, its term in the row being reduced
  std::vector<std::size_t> order_;        // the chosen rows, as they were chosen
  std::vector<std::vector<Step>> steps_;  // per row, with the log
  std::vector<Coefficient> scaled_;       // the pivot row being applied, without the log
  // The rows not chosen that hold terms, and the sum of their terms, before the table.
  std::size_t liveRows_ = 0;
  std::size_t liveTerms_ = 0;
  bool withinBudget_ = false;  // proven: the budget no longer needs counting
  bool sparseOnly_ = false;    // the table is out of the question
  // The table: per live row at its slot, stride_ cells, the unknowns from first_ on and then
  // the constant.
  bool dense_ = false;
  std::size_t first_ = 0;
  std::size_t width_ = 0;
  std::size_t stride_ = 0;
  std::vector<Element> table_;
  std::vector<std::size_t> slot_;         // per row, or kNowhere
  std::vector<std::size_t> live_;         // the table's rows not chosen, ascending
  std::vector<std::size_t> denseColumn_;  // Column() from the table
  std::size_t panelEnd_ = 0;              // past the current panel's columns
  std::vector<std::size_t> panelRows_;    // its pivots, in order
  std::vector<Element> panelInverses_;    // of their coefficients
  std::vector<Element> factors_;          // per slot, kPanel: the row's coefficient at each pivot
  std::vector<Element> panelScaled_;      // TablePivot()
  std::vector<Element> pivotsPast_;       // Flush()
};

// The unknowns the chosen rows leave free to vary: the free ones (out.undetermined) set at random
// values, those past the checked ones at zero, every chosen one solved from its row without the
// constant, from the last back (a chosen row holds only later unknowns). An unknown that the
// chosen rows fix comes out zero.
std::vector<std::size_t> Undetermined(const Elimination& elimination, const AssignmentOutcome& out,
                                      std::size_t checked, Bindings& bindings) {
  const std::size_t n = out.chosen.size();
  std::vector<Element> value(n, 0);
  for (std::size_t u : out.undetermined) value[u] = bindings.Random();
  std::vector<bool> free(n, false);
  for (std::size_t u : out.undetermined) free[u] = true;
  for (std::size_t u = checked; u-- > 0;) {
    if (free[u]) continue;
    const Row& row = elimination.At(*out.chosen[u]);
    Element sum = 0;
    Element own = 0;
    for (const auto& t : row.terms) {
      if (t.unknown == u) {
        own = t.value;
      } else if (value[t.unknown] != 0) {
        sum = F::Add(sum, F::Mul(t.value, value[t.unknown]));
      }
    }
    if (sum != 0) value[u] = F::Negate(F::Mul(sum, *F::Inverse(own)));
  }
  std::vector<std::size_t> list;
  for (std::size_t u = 0; u < n; ++u) {
    if (value[u] != 0) list.push_back(u);
  }
  return list;
}

AssignmentOutcome Assign(const AssignmentInput& input, bool logged) {
  const std::size_t n = input.unknowns.size();
  AssignmentOutcome out;
  out.chosen = input.reduced;
  Bindings bindings(input.unknowns);
  std::vector<Row> rows;
  rows.reserve(input.gathered.size());
  RowReader reader(bindings);
  // The second run of a refusal needs no parse kept: a refused circuit lists nothing.
  if (input.keepParsed && !logged) out.parsed.resize(input.gathered.size());
  for (std::size_t e = 0; e < input.gathered.size(); ++e) {
    rows.push_back(reader.Read(input.gathered[e], out.parsed.empty() ? nullptr : &out.parsed[e]));
  }
  Elimination elimination(std::move(rows), n, logged);

  std::vector<bool> taken(input.gathered.size(), false);  // by class
  bool blind = false;
  for (std::size_t u = 0; u < n; ++u) {
    const std::optional<std::size_t> reduced = input.reduced[u];
    // Past the budget the check gives way, as it does at an equation it cannot read: the
    // reduction's choices stand unchecked rather than the run exhausting time and memory.
    if (!blind && elimination.Exhausted(input.workBudget)) {
      blind = true;
      out.uncheckedFrom = u;
    }
    if (blind) continue;
    elimination.Prepare(u, std::max(input.workBudget, input.tableBudget));
    if (reduced && !elimination.Readable(*reduced)) {
      taken[input.classOf[*reduced]] = true;
      blind = true;
      out.uncheckedFrom = u;
      continue;
    }
    auto eligible = [&](std::size_t e) {
      return !taken[input.classOf[e]] && elimination.Usable(e, u);
    };
    std::optional<std::size_t> pick;
    if (reduced && eligible(*reduced)) pick = reduced;
    for (std::size_t k = 0; !pick && k < input.attached[u].size(); ++k) {
      if (eligible(input.attached[u][k])) pick = input.attached[u][k];
    }
    if (!pick) {
      for (std::size_t e : elimination.Column(u)) {
        if (eligible(e)) {
          pick = e;
          break;
        }
      }
    }
    if (!pick) {
      out.undetermined.push_back(u);
      elimination.Skip(u);
      continue;
    }
    out.chosen[u] = pick;
    taken[input.classOf[*pick]] = true;
    elimination.Pivot(*pick, u);
  }
  elimination.Finish();
  if (!out.undetermined.empty()) {
    out.undetermined = Undetermined(elimination, out, out.uncheckedFrom.value_or(n), bindings);
  }
  // Past the checked unknowns the rows are not reduced: nothing can be said of them.
  if (out.uncheckedFrom) return out;
  for (std::size_t r = 0; r < elimination.Count(); ++r) {
    const Row& row = elimination.At(r);
    // No row left keeps a term: each pivot clears its unknown from all of them, and an unknown
    // is free because none holds it (a row of a taken class is cleared by its twin). One that
    // did would only bind free unknowns, and contradict nothing.
    if (!row.readable || elimination.Chosen(r) || !row.terms.empty() || row.constant == 0) {
      continue;
    }
    Contradiction c{r, {}};
    if (logged) {
      for (std::size_t e : elimination.Sources(r)) {
        if (e != r) c.chosen.push_back(e);
      }
    }
    out.contradiction = std::move(c);
    break;
  }
  return out;
}

}  // namespace

AssignmentOutcome AssignEquations(const AssignmentInput& input) {
  AssignmentOutcome out = Assign(input, false);
  // A refusal is rare: the log that names the contradicting equations is kept only on a second,
  // identical run, so that the usual runs pay nothing for it. That run reduces in its lists
  // alone: should it give way first, the contradiction stands, named by its own equation.
  if (out.contradiction) {
    AssignmentOutcome logged = Assign(input, true);
    if (logged.contradiction) out.contradiction.swap(logged.contradiction);
  }
  return out;
}

}  // namespace kes
