#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/ExpressionEvaluator.h"

namespace kes {

// Arithmetic modulo a prime just below 2^62. Evaluated at random points of such a field, a
// rational expression is zero exactly when it is zero as a formula, but for a chance of about
// its degree in 2^62: dependence between equations is decided without any rounding tolerance.
//
// Elements are held in Montgomery form (x * 2^64 mod p), which keeps products free of division;
// sums, zero and equality need no conversion, so callers never see the difference.
class PrimeField {
 public:
  using Element = std::uint64_t;
  static constexpr Element Modulus = 4611686018427387817ULL;  // 1 mod 4, so -1 has a root

  static constexpr Element Add(Element a, Element b) {
    const Element sum = a + b;
    return sum >= Modulus ? sum - Modulus : sum;
  }
  static constexpr Element Sub(Element a, Element b) { return a >= b ? a - b : a + Modulus - b; }
  static constexpr Element Negate(Element a) { return a == 0 ? 0 : Modulus - a; }
  static Element Mul(Element a, Element b);
  static Element One();
  static Element ImaginaryUnit();
  static Element FromInteger(std::uint64_t value);
  // The integer 0 <= n < Modulus that the element stands for.
  static std::uint64_t ToInteger(Element a);
  // Nothing for zero.
  static std::optional<Element> Inverse(Element a);
  static Element Power(Element base, std::uint64_t exponent);
  // The exact value of a finite double's shortest decimal form (what the formula's author
  // wrote: 4.7e-09 is 47/10^10); nothing for an infinity or NaN.
  static std::optional<Element> FromDouble(double value);
  // An element standing for a function of the arguments that is no rational expression (sin,
  // sqrt, abs...): equal arguments give equal results, anything else is unrelated.
  static Element Opaque(std::uint64_t tag, Element a, Element b = 0);
};

// A value kept as numerator over a nonzero denominator, so that evaluating divides nothing.
struct FieldFraction {
  PrimeField::Element numerator = 0;
  PrimeField::Element denominator = PrimeField::One();
};

// A compiled expression with its constants converted once, for many evaluations in the field.
class FieldProgram {
 public:
  // Nothing when a constant has no value there (an infinity, NaN).
  static std::optional<FieldProgram> From(const CompiledExpression& expression);

  // With slots[k] for the k-th bound name. Nothing when the value is undefined at this point:
  // a division by zero.
  std::optional<FieldFraction> Evaluate(std::span<const PrimeField::Element> slots,
                                        std::vector<FieldFraction>& stack) const;

 private:
  struct Op {
    CompiledExpression::Code code;
    unsigned char function;
    std::size_t slot;
    PrimeField::Element constant;
  };
  std::vector<Op> ops_;
};

}  // namespace kes
