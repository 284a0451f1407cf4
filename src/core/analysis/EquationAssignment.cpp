#include "analysis/EquationAssignment.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include "analysis/CaseText.h"
#include "analysis/ExpressionEvaluator.h"

namespace kes {

namespace {

constexpr int kPoints = 2;
// Below this share of its row's largest coefficient, a coefficient is rounding noise.
constexpr double kRelativeZero = 1e-10;
constexpr double kAffineTolerance = 1e-8;
constexpr std::uint64_t kSeed = 0x6b657374726c696fULL;

using Pair = std::array<Complex, kPoints>;

struct Coefficient {
  std::size_t unknown;
  Pair value;
};

struct Row {
  bool readable = false;
  std::vector<Coefficient> terms;
  std::array<double, kPoints> scale{};

  const Coefficient* Find(std::size_t unknown) const {
    for (const auto& t : terms) {
      if (t.unknown == unknown) return &t;
    }
    return nullptr;
  }
};

// A magnitude within a factor of 1.5 of the modulus, without its square root: tolerances need
// no more.
double Mag(Complex v) {
  return std::max(std::fabs(v.real()), std::fabs(v.imag()));
}

bool Clear(Complex v, double scale) {
  return Mag(v) > kRelativeZero * scale;
}

bool DependsOn(const Row& row, std::size_t unknown) {
  const Coefficient* t = row.Find(unknown);
  if (!t) return false;
  for (int p = 0; p < kPoints; ++p) {
    if (!Clear(t->value[p], row.scale[p])) return false;
  }
  return true;
}

bool Finite(Complex v) {
  return std::isfinite(v.real()) && std::isfinite(v.imag());
}

// Binds the symbols of the equations: unknowns by number, every other name to fixed random
// values, the same for every equation. Names are views into the unknowns and the equations,
// which outlive the bindings.
class Bindings {
 public:
  struct Binding {
    bool unknown = false;
    std::size_t index = 0;  // the unknown's number
    Pair value{};           // of another symbol
  };

  explicit Bindings(const std::vector<std::string_view>& unknowns) : random_(kSeed) {
    names_.reserve(unknowns.size() * 3);
    for (std::size_t u = 0; u < unknowns.size(); ++u)
      names_.emplace(unknowns[u], Binding{true, u, {}});
  }

  const Binding& Of(std::string_view name) {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    Binding b;
    std::uniform_real_distribution<double> positive(0.5, 2.0);
    const bool laplace = name.size() == 1 && FoldChar(name[0]) == 's';
    for (int p = 0; p < kPoints; ++p) {
      if (laplace) {
        b.value[p] = Complex(positive(random_) * 0.5, positive(random_));
      } else {
        b.value[p] = positive(random_);
      }
    }
    return names_.emplace(name, b).first->second;
  }

  double Probe() { return std::uniform_real_distribution<double>(0.5, 1.5)(random_); }

 private:
  std::unordered_map<std::string_view, Binding, HashNoCase, EqualNoCase> names_;
  std::mt19937_64 random_;
};

// Reads the coefficients of equations (left side minus right side) in the unknowns. Keeps its
// buffers from one equation to the next.
class RowReader {
 public:
  explicit RowReader(Bindings& bindings) : bindings_(bindings) {
    resolve_ = [this](std::string_view name) -> std::optional<std::size_t> {
      for (std::size_t k = 0; k < names_.size(); ++k) {
        if (EqualsNoCase(names_[k], name)) return k;
      }
      const Bindings::Binding& b = bindings_.Of(name);
      slots_.push_back(Slot{b.unknown, b.index, b.value});
      names_.push_back(name);
      return slots_.size() - 1;
    };
  }

  Row Read(const std::string& text) {
    Row row;
    if (text.size() < 3) return row;
    const std::string_view body = std::string_view(text).substr(1, text.size() - 3);
    const std::size_t equals = body.find('=');
    if (equals == std::string::npos || body.find('=', equals + 1) != std::string::npos) {
      return row;
    }
    slots_.clear();
    names_.clear();
    const CompileOutcome left = CompileExpression(body.substr(0, equals), resolve_);
    if (!left.expression) return row;
    const CompileOutcome right = CompileExpression(body.substr(equals + 1), resolve_);
    if (!right.expression) return row;

    unknownSlots_.clear();
    probe_.clear();
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      if (!slots_[k].unknown) continue;
      unknownSlots_.push_back(k);
      probe_.push_back(bindings_.Probe());
    }
    values_.assign(slots_.size(), Complex{});
    coefficients_.assign(unknownSlots_.size(), Pair{});
    auto f = [&]() {
      return left.expression->Evaluate(values_, scratch_) -
             right.expression->Evaluate(values_, scratch_);
    };
    for (int p = 0; p < kPoints; ++p) {
      for (std::size_t k = 0; k < slots_.size(); ++k) {
        values_[k] = slots_[k].unknown ? 0 : slots_[k].value[p];
      }
      const Complex f0 = f();
      if (!Finite(f0)) return row;
      double magnitude = Mag(f0);
      Complex expected = f0;
      for (std::size_t k = 0; k < unknownSlots_.size(); ++k) {
        values_[unknownSlots_[k]] = 1;
        const Complex a = f() - f0;
        values_[unknownSlots_[k]] = 0;
        if (!Finite(a)) return row;
        coefficients_[k][p] = a;
        expected += a * probe_[k];
        magnitude += Mag(a) * probe_[k];
      }
      // An affine function must agree with its coefficients away from the unit points too.
      for (std::size_t k = 0; k < unknownSlots_.size(); ++k) {
        values_[unknownSlots_[k]] = probe_[k];
      }
      const Complex measured = f();
      if (!Finite(measured) || Mag(measured - expected) > kAffineTolerance * (magnitude + 1e-300)) {
        return row;
      }
    }
    row.readable = true;
    for (std::size_t k = 0; k < unknownSlots_.size(); ++k) {
      const std::size_t u = slots_[unknownSlots_[k]].index;
      for (int p = 0; p < kPoints; ++p) {
        row.scale[p] = std::max(row.scale[p], Mag(coefficients_[k][p]));
      }
      if (coefficients_[k][0] != Complex{} || coefficients_[k][1] != Complex{}) {
        row.terms.push_back({u, coefficients_[k]});
      }
    }
    return row;
  }

 private:
  struct Slot {
    bool unknown;
    std::size_t index;  // the unknown's number
    Pair value;         // of another symbol
  };
  Bindings& bindings_;
  SlotResolver resolve_;
  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;  // of the slots; an equation names only a few symbols
  std::vector<std::size_t> unknownSlots_;
  std::vector<double> probe_;
  std::vector<Complex> values_;
  std::vector<Complex> scratch_;
  std::vector<Pair> coefficients_;
};

// Gaussian elimination in the script's order over the rows not yet chosen.
class Elimination {
 public:
  Elimination(std::vector<Row> rows, std::size_t unknownCount)
      : rows_(std::move(rows)),
        columns_(unknownCount),
        pivot_(rows_.size(), false),
        place_(unknownCount, kNowhere) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (!rows_[r].readable) continue;
      for (const auto& t : rows_[r].terms) columns_[t.unknown].push_back(r);
    }
  }

  bool Readable(std::size_t r) const { return rows_[r].readable; }
  bool Usable(std::size_t r, std::size_t unknown) const {
    return rows_[r].readable && !pivot_[r] && DependsOn(rows_[r], unknown);
  }

  // The rows not yet chosen that hold the unknown, in ascending order.
  std::vector<std::size_t> Column(std::size_t unknown) {
    std::vector<std::size_t>& list = columns_[unknown];
    // The lists only grow while rows change; stale and repeated entries are dropped here.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::erase_if(list, [&](std::size_t r) { return pivot_[r] || !rows_[r].Find(unknown); });
    return list;
  }

  // The elimination fills rows in as it goes: on a large mesh, or a network that no order keeps
  // sparse, the work grows with the cube of the unknowns and the rows with their square.
  bool Exhausted() const { return work_ > kWorkBudget; }

  // Eliminates unknown from every other row not yet chosen, with row r.
  void Pivot(std::size_t r, std::size_t unknown) {
    pivot_[r] = true;
    const Row& p = rows_[r];
    const Coefficient* pc = p.Find(unknown);
    for (std::size_t target : Column(unknown)) Reduce(rows_[target], target, p, *pc, unknown);
    columns_[unknown].clear();
  }

 private:
  void Reduce(Row& row, std::size_t index, const Row& p, const Coefficient& pc,
              std::size_t unknown) {
    const Coefficient* rc = row.Find(unknown);
    if (!rc) return;
    work_ += row.terms.size() + p.terms.size();
    Pair factor;
    for (int k = 0; k < kPoints; ++k) {
      factor[k] = pc.value[k] == Complex{} ? Complex{} : rc->value[k] / pc.value[k];
      row.scale[k] = std::max(row.scale[k], Mag(factor[k]) * p.scale[k]);
    }
    // Rows fill in as unknowns are eliminated; finding each term by a search of the row would
    // make every reduction quadratic in the row's length.
    for (std::size_t i = 0; i < row.terms.size(); ++i) place_[row.terms[i].unknown] = i;
    for (const auto& t : p.terms) {
      if (t.unknown == unknown) continue;
      std::size_t at = place_[t.unknown];
      if (at == kNowhere) {
        at = row.terms.size();
        row.terms.push_back({t.unknown, {}});
        place_[t.unknown] = at;
        columns_[t.unknown].push_back(index);
      }
      Coefficient& existing = row.terms[at];
      for (int k = 0; k < kPoints; ++k) {
        existing.value[k] -= factor[k] * t.value[k];
        if (!Clear(existing.value[k], row.scale[k])) existing.value[k] = 0;
      }
    }
    for (const auto& t : row.terms) place_[t.unknown] = kNowhere;
    // The eliminated unknown is gone exactly; coefficients lost in rounding go with it.
    std::erase_if(row.terms, [&](const Coefficient& t) {
      return t.unknown == unknown || (t.value[0] == Complex{} && t.value[1] == Complex{});
    });
  }

  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  // About a second of elimination; no circuit the canvas holds comes near it.
  static constexpr std::size_t kWorkBudget = 100'000'000;
  std::size_t work_ = 0;
  std::vector<Row> rows_;
  std::vector<std::vector<std::size_t>> columns_;
  std::vector<bool> pivot_;
  std::vector<std::size_t> place_;  // per unknown, its term in the row being reduced
};

}  // namespace

AssignmentOutcome AssignEquations(const AssignmentInput& input) {
  const std::size_t n = input.unknowns.size();
  AssignmentOutcome out;
  out.chosen = input.reduced;
  Bindings bindings(input.unknowns);
  std::vector<Row> rows;
  rows.reserve(input.gathered.size());
  RowReader reader(bindings);
  for (const auto& text : input.gathered) rows.push_back(reader.Read(text));
  Elimination elimination(std::move(rows), n);

  std::vector<bool> taken(input.gathered.size(), false);  // by class
  bool blind = false;
  for (std::size_t u = 0; u < n; ++u) {
    const std::optional<std::size_t> reduced = input.reduced[u];
    // Past the budget the check gives way, as it does at an equation it cannot read: the
    // reduction's choices stand unchecked rather than the run exhausting time and memory.
    if (!blind && elimination.Exhausted()) blind = true;
    if (blind) continue;
    if (reduced && !elimination.Readable(*reduced)) {
      taken[input.classOf[*reduced]] = true;
      blind = true;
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
  return out;
}

}  // namespace kes
