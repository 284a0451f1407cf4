#pragma once

#include <string>

#include "typeset/clsOperands.h"

namespace kes::test {

// A sum written back as compact text, so a table row can state the whole tree: every term starts
// with its sign, factors are joined by "*", a fraction shows "/" before its denominator, a group
// is in parentheses and an exponent reads "^{...}". An empty term is its sign alone.
inline std::string TreeText(const clsOperands& sum);

inline std::string TreeText(const clsFactors& list) {
  std::string out;
  for (const clsFactor& factor : list) {
    if (!out.empty()) out += "*";
    if (const clsOperands* group = factor.Group()) {
      out += "(" + TreeText(*group) + ")";
    } else {
      out += factor.Text();
    }
    if (factor.HasExponent()) out += "^{" + factor.ExponentText() + "}";
  }
  return out;
}

inline std::string TreeText(const clsOperands& sum) {
  std::string out;
  for (const clsOperand& term : sum) {
    if (!out.empty()) out += " ";
    out += term.Sign == 1 ? "+" : "-";
    out += TreeText(term.Numer);
    if (term.IsFraction()) out += "/" + TreeText(term.Denom);
  }
  return out;
}

}  // namespace kes::test
