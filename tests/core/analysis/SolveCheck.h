#pragma once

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

}  // namespace kes::test
