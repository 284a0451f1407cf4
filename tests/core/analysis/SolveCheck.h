#pragma once

#include <algorithm>
#include <complex>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisResult.h"
#include "analysis/ExpressionEvaluator.h"

namespace kes::test {

// Coefficients of "left = right" in the unknowns (left minus right), symbols bound by `values`.
// Nothing when the text cannot be read.
struct LinearRow {
  std::vector<Complex> a;
  Complex b;  // a . x = b
};

inline std::optional<LinearRow> ReadLinear(const std::string& equation,
                                           const std::vector<std::string>& unknowns,
                                           const std::map<std::string, Complex>& values) {
  const std::size_t eq = equation.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::vector<Complex> x(unknowns.size());
  auto eval = [&](const std::string& text) -> std::optional<Complex> {
    // The current law of a node whose parts deliver nothing reads " = 0".
    if (text.find_first_not_of(' ') == std::string::npos) return Complex{};
    const EvaluationOutcome out =
        EvaluateExpression(text, [&](std::string_view n) -> std::optional<Complex> {
          for (std::size_t k = 0; k < unknowns.size(); ++k) {
            if (unknowns[k] == n) return x[k];
          }
          auto it = values.find(std::string(n));
          if (it == values.end()) return std::nullopt;
          return it->second;
        });
    if (!out.ok) return std::nullopt;
    return out.value;
  };
  auto f = [&]() -> std::optional<Complex> {
    auto l = eval(equation.substr(0, eq));
    auto r = eval(equation.substr(eq + 1));
    if (!l || !r) return std::nullopt;
    return *l - *r;
  };
  LinearRow row;
  auto f0 = f();
  if (!f0) return std::nullopt;
  row.b = -*f0;
  for (std::size_t k = 0; k < unknowns.size(); ++k) {
    x[k] = 1;
    auto fk = f();
    x[k] = 0;
    if (!fk) return std::nullopt;
    row.a.push_back(*fk - *f0);
  }
  return row;
}

struct ScriptSolution {
  bool solvable = false;
  std::string failure;  // the unknown met with a zero pivot, or the unreadable equation
  std::map<std::string, Complex> values;
};

// Solves the listed equations the way the script does: each unknown, in list order, from its
// own equation after the earlier ones are substituted; no pivoting.
inline ScriptSolution SolveLikeTheScript(const std::vector<EquationItem>& items,
                                         const std::map<std::string, Complex>& values) {
  ScriptSolution out;
  std::vector<std::string> unknowns;
  for (const auto& item : items) unknowns.push_back(item.unknown);
  std::vector<LinearRow> rows;
  for (const auto& item : items) {
    auto row = ReadLinear(item.equation, unknowns, values);
    if (!row) {
      out.failure = item.equation;
      return out;
    }
    rows.push_back(*row);
  }
  const std::size_t n = rows.size();
  for (std::size_t i = 0; i < n; ++i) {
    double scale = 0;
    for (const auto& v : rows[i].a) scale = std::max(scale, std::abs(v));
    if (std::abs(rows[i].a[i]) <= 1e-9 * scale || scale == 0) {
      out.failure = unknowns[i];
      return out;
    }
    for (std::size_t j = i + 1; j < n; ++j) {
      const Complex m = rows[j].a[i] / rows[i].a[i];
      for (std::size_t k = i; k < n; ++k) rows[j].a[k] -= m * rows[i].a[k];
      rows[j].b -= m * rows[i].b;
    }
  }
  std::vector<Complex> x(n);
  for (std::size_t i = n; i-- > 0;) {
    Complex acc = rows[i].b;
    for (std::size_t k = i + 1; k < n; ++k) acc -= rows[i].a[k] * x[k];
    x[i] = acc / rows[i].a[i];
  }
  out.solvable = true;
  for (std::size_t i = 0; i < n; ++i) out.values[unknowns[i]] = x[i];
  return out;
}

// Rank of the equations in the unknowns, by elimination with full pivoting; -1 when one of them
// cannot be read.
inline int Rank(const std::vector<std::string>& equations, const std::vector<std::string>& unknowns,
                const std::map<std::string, Complex>& values) {
  std::vector<std::vector<Complex>> m;
  for (const auto& e : equations) {
    auto row = ReadLinear(e, unknowns, values);
    if (!row) return -1;
    m.push_back(row->a);
  }
  double scale = 0;
  for (const auto& row : m) {
    for (const auto& v : row) scale = std::max(scale, std::abs(v));
  }
  int rank = 0;
  const std::size_t cols = unknowns.size();
  std::vector<bool> usedRow(m.size(), false), usedCol(cols, false);
  for (;;) {
    double best = 0;
    std::size_t br = 0, bc = 0;
    for (std::size_t r = 0; r < m.size(); ++r) {
      if (usedRow[r]) continue;
      for (std::size_t c = 0; c < cols; ++c) {
        if (!usedCol[c] && std::abs(m[r][c]) > best) {
          best = std::abs(m[r][c]);
          br = r;
          bc = c;
        }
      }
    }
    if (best <= 1e-9 * scale || best == 0) return rank;
    usedRow[br] = usedCol[bc] = true;
    ++rank;
    for (std::size_t r = 0; r < m.size(); ++r) {
      if (usedRow[r]) continue;
      const Complex f = m[r][bc] / m[br][bc];
      for (std::size_t c = 0; c < cols; ++c) m[r][c] -= f * m[br][c];
    }
  }
}

// The listed unknowns met with a zero pivot when the script eliminates them in list order,
// leaving out the ones in `skip` (their rows are not used as pivots).
inline std::vector<std::string> ZeroPivots(const std::vector<EquationItem>& items,
                                           const std::map<std::string, Complex>& values,
                                           const std::vector<std::string>& skip) {
  std::vector<std::string> unknowns;
  for (const auto& item : items) unknowns.push_back(item.unknown);
  std::vector<LinearRow> rows;
  std::vector<std::string> out;
  for (const auto& item : items) {
    auto row = ReadLinear(item.equation, unknowns, values);
    if (!row) return {"<unreadable " + item.equation + ">"};
    rows.push_back(*row);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::find(skip.begin(), skip.end(), unknowns[i]) != skip.end()) continue;
    double scale = 0;
    for (const auto& v : rows[i].a) scale = std::max(scale, std::abs(v));
    if (scale == 0 || std::abs(rows[i].a[i]) <= 1e-9 * scale) {
      out.push_back(unknowns[i]);
      continue;
    }
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      const Complex m = rows[j].a[i] / rows[i].a[i];
      for (std::size_t k = i; k < rows.size(); ++k) rows[j].a[k] -= m * rows[i].a[k];
    }
  }
  return out;
}

}  // namespace kes::test
