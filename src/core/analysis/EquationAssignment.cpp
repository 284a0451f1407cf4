#include "analysis/EquationAssignment.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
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

bool Clear(Complex v, double scale) {
  return std::abs(v) > kRelativeZero * scale;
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
// values, the same for every equation.
class Bindings {
 public:
  explicit Bindings(const std::vector<std::string>& unknowns) : random_(kSeed) {
    for (std::size_t u = 0; u < unknowns.size(); ++u) unknowns_.emplace(FoldCase(unknowns[u]), u);
  }

  std::optional<std::size_t> Unknown(const std::string& folded) const {
    auto it = unknowns_.find(folded);
    if (it == unknowns_.end()) return std::nullopt;
    return it->second;
  }

  const Pair& Symbol(const std::string& folded) {
    auto it = symbols_.find(folded);
    if (it != symbols_.end()) return it->second;
    Pair values;
    std::uniform_real_distribution<double> positive(0.5, 2.0);
    for (int p = 0; p < kPoints; ++p) {
      if (folded == "s") {
        values[p] = Complex(positive(random_) * 0.5, positive(random_));
      } else {
        values[p] = positive(random_);
      }
    }
    return symbols_.emplace(folded, values).first->second;
  }

  double Probe() { return std::uniform_real_distribution<double>(0.5, 1.5)(random_); }

 private:
  std::unordered_map<std::string, std::size_t> unknowns_;
  std::unordered_map<std::string, Pair> symbols_;
  std::mt19937_64 random_;
};

// The coefficients of one equation (left side minus right side) in the unknowns.
Row ReadRow(const std::string& text, Bindings& bindings) {
  Row row;
  if (text.size() < 3) return row;
  const std::string body = text.substr(1, text.size() - 3);
  const std::size_t equals = body.find('=');
  if (equals == std::string::npos || body.find('=', equals + 1) != std::string::npos) return row;

  struct Slot {
    bool unknown;
    std::size_t index;  // the unknown's number
    Pair value;         // of another symbol
  };
  std::vector<Slot> slots;
  std::unordered_map<std::string, std::size_t> slotOf;
  const SlotResolver resolve = [&](std::string_view name) -> std::optional<std::size_t> {
    std::string folded = FoldCase(name);
    auto it = slotOf.find(folded);
    if (it != slotOf.end()) return it->second;
    Slot slot{};
    if (auto u = bindings.Unknown(folded)) {
      slot.unknown = true;
      slot.index = *u;
    } else {
      slot.value = bindings.Symbol(folded);
    }
    slots.push_back(slot);
    slotOf.emplace(std::move(folded), slots.size() - 1);
    return slots.size() - 1;
  };
  const CompileOutcome left = CompileExpression(std::string_view(body).substr(0, equals), resolve);
  if (!left.expression) return row;
  const CompileOutcome right =
      CompileExpression(std::string_view(body).substr(equals + 1), resolve);
  if (!right.expression) return row;

  std::vector<std::size_t> unknownSlots;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    if (slots[k].unknown) unknownSlots.push_back(k);
  }
  std::vector<double> probe;
  for (std::size_t k = 0; k < unknownSlots.size(); ++k) probe.push_back(bindings.Probe());

  std::vector<Complex> values(slots.size());
  std::vector<Complex> scratch;
  auto f = [&]() {
    return left.expression->Evaluate(values, scratch) - right.expression->Evaluate(values, scratch);
  };
  std::vector<Pair> coefficients(unknownSlots.size());
  for (int p = 0; p < kPoints; ++p) {
    for (std::size_t k = 0; k < slots.size(); ++k)
      values[k] = slots[k].unknown ? 0 : slots[k].value[p];
    const Complex f0 = f();
    if (!Finite(f0)) return row;
    double magnitude = std::abs(f0);
    Complex expected = f0;
    for (std::size_t k = 0; k < unknownSlots.size(); ++k) {
      values[unknownSlots[k]] = 1;
      const Complex a = f() - f0;
      values[unknownSlots[k]] = 0;
      if (!Finite(a)) return row;
      coefficients[k][p] = a;
      expected += a * probe[k];
      magnitude += std::abs(a) * probe[k];
    }
    // An affine function must agree with its coefficients away from the unit points too.
    for (std::size_t k = 0; k < unknownSlots.size(); ++k) values[unknownSlots[k]] = probe[k];
    const Complex measured = f();
    if (!Finite(measured) ||
        std::abs(measured - expected) > kAffineTolerance * (magnitude + 1e-300)) {
      return row;
    }
  }
  row.readable = true;
  for (std::size_t k = 0; k < unknownSlots.size(); ++k) {
    const std::size_t u = slots[unknownSlots[k]].index;
    for (int p = 0; p < kPoints; ++p) {
      row.scale[p] = std::max(row.scale[p], std::abs(coefficients[k][p]));
    }
    if (coefficients[k][0] != Complex{} || coefficients[k][1] != Complex{}) {
      row.terms.push_back({u, coefficients[k]});
    }
  }
  return row;
}

// Gaussian elimination in the script's order over the rows not yet chosen.
class Elimination {
 public:
  Elimination(std::vector<Row> rows, std::size_t unknownCount)
      : rows_(std::move(rows)), columns_(unknownCount), pivot_(rows_.size(), false) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (!rows_[r].readable) continue;
      for (const auto& t : rows_[r].terms) columns_[t.unknown].insert(r);
    }
  }

  bool Readable(std::size_t r) const { return rows_[r].readable; }
  bool Usable(std::size_t r, std::size_t unknown) const {
    return rows_[r].readable && !pivot_[r] && DependsOn(rows_[r], unknown);
  }
  const std::set<std::size_t>& Column(std::size_t unknown) const { return columns_[unknown]; }

  // Eliminates unknown from every other row not yet chosen, with row r.
  void Pivot(std::size_t r, std::size_t unknown) {
    pivot_[r] = true;
    for (const auto& t : rows_[r].terms) {
      if (t.unknown != unknown) columns_[t.unknown].erase(r);
    }
    columns_[unknown].erase(r);
    const Row& p = rows_[r];
    const Coefficient* pc = p.Find(unknown);
    const std::vector<std::size_t> targets(columns_[unknown].begin(), columns_[unknown].end());
    for (std::size_t target : targets) Reduce(rows_[target], target, p, *pc, unknown);
    columns_[unknown].clear();
  }

 private:
  void Reduce(Row& row, std::size_t index, const Row& p, const Coefficient& pc,
              std::size_t unknown) {
    const Coefficient* rc = row.Find(unknown);
    if (!rc) return;
    Pair factor;
    for (int k = 0; k < kPoints; ++k) {
      factor[k] = pc.value[k] == Complex{} ? Complex{} : rc->value[k] / pc.value[k];
      row.scale[k] = std::max(row.scale[k], std::abs(factor[k]) * p.scale[k]);
    }
    for (const auto& t : p.terms) {
      if (t.unknown == unknown) continue;
      Coefficient* existing = nullptr;
      for (auto& own : row.terms) {
        if (own.unknown == t.unknown) existing = &own;
      }
      if (!existing) {
        row.terms.push_back({t.unknown, {}});
        existing = &row.terms.back();
        columns_[t.unknown].insert(index);
      }
      for (int k = 0; k < kPoints; ++k) {
        existing->value[k] -= factor[k] * t.value[k];
        if (!Clear(existing->value[k], row.scale[k])) existing->value[k] = 0;
      }
    }
    // The eliminated unknown is gone exactly; coefficients lost in rounding go with it.
    std::erase_if(row.terms, [&](const Coefficient& t) {
      const bool gone =
          t.unknown == unknown || (t.value[0] == Complex{} && t.value[1] == Complex{});
      if (gone && t.unknown != unknown) columns_[t.unknown].erase(index);
      return gone;
    });
  }

  std::vector<Row> rows_;
  std::vector<std::set<std::size_t>> columns_;
  std::vector<bool> pivot_;
};

}  // namespace

AssignmentOutcome AssignEquations(const AssignmentInput& input) {
  const std::size_t n = input.unknowns.size();
  AssignmentOutcome out;
  out.chosen = input.reduced;
  Bindings bindings(input.unknowns);
  std::vector<Row> rows;
  rows.reserve(input.gathered.size());
  for (const auto& text : input.gathered) rows.push_back(ReadRow(text, bindings));
  Elimination elimination(std::move(rows), n);

  std::vector<bool> taken(input.gathered.size(), false);  // by class
  bool blind = false;
  for (std::size_t u = 0; u < n; ++u) {
    const std::optional<std::size_t> reduced = input.reduced[u];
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
