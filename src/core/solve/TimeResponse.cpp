#include "solve/TimeResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kes {

namespace {

class Writer {
 public:
  explicit Writer(int digits) : digits_(std::clamp(digits, 1, 17)) {}

  std::string Number(double x) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits_, x);
    std::string out = text;
    return out == "-0" ? "0" : out;
  }
  // Rounds to the digits shown: a coefficient that shows as 0 is left out.
  double Shown(double x) const { return std::strtod(Number(x).c_str(), nullptr); }

  // coefficient * factor (factor empty: the number alone), signed into the sum.
  void Term(double coefficient, const std::string& factor) {
    coefficient = Shown(coefficient);
    if (coefficient == 0) return;
    const bool negative = coefficient < 0;
    const double magnitude = std::abs(coefficient);
    std::string text;
    if (factor.empty()) {
      text = Number(magnitude);
    } else if (magnitude == 1) {
      text = factor;
    } else {
      text = Number(magnitude) + "*" + factor;
    }
    if (sum_.empty()) {
      sum_ = negative ? "-" + text : text;
    } else {
      sum_ += negative ? " - " : " + ";
      sum_ += text;
    }
  }
  std::string Sum() const { return sum_.empty() ? "0" : sum_; }

  // "exp(p*t)", "" for p = 0.
  std::string Exponential(double rate) const {
    rate = Shown(rate);
    if (rate == 0) return "";
    return "exp(" + Number(rate) + "*t)";
  }

 private:
  int digits_;
  std::string sum_;
};

std::string Times(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "*" + b;
}

// t^k, "" for k = 0.
std::string Power(int k) {
  if (k == 0) return "";
  if (k == 1) return "t";
  return "t^" + std::to_string(k);
}

}  // namespace

std::string TimeResponse(const PartialFractions& fractions, int digits) {
  Writer out(digits);
  for (std::size_t k = 0; k < fractions.polynomial.size(); ++k)
    out.Term(fractions.polynomial[k], k == 0 ? "dirac(t)" : "dirac(" + std::to_string(k) + ", t)");
  for (const PoleTerm& term : fractions.terms) {
    // A conjugate pair is written once, from the pole above the real axis.
    if (term.pole.imag() < 0) continue;
    double factorial = 1;
    for (int j = 2; j < term.order; ++j) factorial *= j;
    const std::string ramp = Power(term.order - 1);
    const std::string decay = out.Exponential(term.pole.real());
    const std::complex<double> c = term.coefficient / factorial;
    if (term.pole.imag() == 0) {
      out.Term(c.real(), Times(ramp, decay));
      continue;
    }
    // 2 Re(c e^{i w t}) = 2 Re(c) cos(w t) - 2 Im(c) sin(w t).
    const std::string w = out.Number(term.pole.imag());
    const std::string envelope = Times(ramp, decay);
    out.Term(2 * c.real(), Times(envelope, "cos(" + w + "*t)"));
    out.Term(-2 * c.imag(), Times(envelope, "sin(" + w + "*t)"));
  }
  return out.Sum();
}

}  // namespace kes
