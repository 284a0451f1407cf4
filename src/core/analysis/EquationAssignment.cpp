#include "analysis/EquationAssignment.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <random>

#include "analysis/ExpressionEvaluator.h"
#include "analysis/NameTable.h"
#include "analysis/PrimeField.h"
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
    }
  }

  bool Readable(std::size_t r) const { return rows_[r].readable; }
  bool Chosen(std::size_t r) const { return pivot_[r]; }
  const Row& At(std::size_t r) const { return rows_[r]; }
  std::size_t Count() const { return rows_.size(); }
  bool Usable(std::size_t r, std::size_t unknown) const {
    return rows_[r].readable && !pivot_[r] && DependsOn(rows_[r], unknown);
  }

  // The rows not yet chosen that held the unknown at some time, in ascending order, each once:
  // every row that holds it among them. Valid until the next call for the same unknown.
  const std::vector<std::size_t>& Column(std::size_t unknown) {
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
  bool Exhausted(std::size_t budget) const { return work_ > budget; }

  // Eliminates unknown from every other row not yet chosen, with row r.
  void Pivot(std::size_t r, std::size_t unknown) {
    pivot_[r] = true;
    order_.push_back(r);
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
    work_ += row.terms.size() + pivotSize;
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
    row.terms.resize(kept);
  }

  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

 private:
  std::size_t work_ = 0;
  std::vector<Row> rows_;
  std::vector<std::vector<std::size_t>> columns_;
  std::vector<bool> pivot_;
  std::vector<std::size_t> place_;        // per unknown, its term in the row being reduced
  std::vector<std::size_t> order_;        // the chosen rows, as they were chosen
  std::vector<std::vector<Step>> steps_;  // per row, with the log
  std::vector<Coefficient> scaled_;       // the pivot row being applied, without the log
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
      continue;
    }
    out.chosen[u] = pick;
    taken[input.classOf[*pick]] = true;
    elimination.Pivot(*pick, u);
  }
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
  // identical run, so that the usual runs pay nothing for it.
  if (out.contradiction) out.contradiction = Assign(input, true).contradiction;
  return out;
}

}  // namespace kes
