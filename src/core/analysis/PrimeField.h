#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/ExpressionEvaluator.h"

namespace kes {

namespace prime_field_detail {

inline constexpr std::uint64_t kModulus = 4611686018427387817ULL;  // 1 mod 4: -1 has a root

// -kModulus^-1 modulo 2^64, by Newton's iteration (each step doubles the correct low bits).
constexpr std::uint64_t NegatedInverse() {
  std::uint64_t inverse = kModulus;
  for (int i = 0; i < 6; ++i) inverse *= 2 - kModulus * inverse;
  return ~inverse + 1;
}

// 2^bits modulo kModulus, by doubling.
constexpr std::uint64_t PowerOfTwo(int bits) {
  std::uint64_t r = 1;
  for (int i = 0; i < bits; ++i) r = r + r >= kModulus ? r + r - kModulus : r + r;
  return r;
}

}  // namespace prime_field_detail

// Arithmetic modulo a prime just below 2^62. Evaluated at random points of such a field, a
// rational expression is zero exactly when it is zero as a formula, but for a chance of about
// its degree in 2^62: dependence between equations is decided without any rounding tolerance.
//
// Elements are held in Montgomery form (x * 2^64 mod p), which keeps products free of division;
// sums, zero and equality need no conversion, so callers never see the difference.
class PrimeField {
 public:
  using Element = std::uint64_t;
  static constexpr Element Modulus = prime_field_detail::kModulus;

  static constexpr Element Add(Element a, Element b) {
    const Element sum = a + b;
    return sum >= Modulus ? sum - Modulus : sum;
  }
  static constexpr Element Sub(Element a, Element b) { return a >= b ? a - b : a + Modulus - b; }
  static constexpr Element Negate(Element a) { return a == 0 ? 0 : Modulus - a; }
  static Element Mul(Element a, Element b) { return Reduce(Multiply(a, b)); }
  // The sum of Mul(a[k], b[k]) for k < count <= 16, with a single reduction.
  static Element DotProduct(const Element* a, const Element* b, std::size_t count);
  static constexpr Element One() { return kOne; }
  static Element ImaginaryUnit();
  static Element FromInteger(std::uint64_t value);
  // The integer 0 <= n < Modulus that the element stands for.
  static std::uint64_t ToInteger(Element a) { return Reduce({0, a}); }
  // Nothing for zero.
  static std::optional<Element> Inverse(Element a);
  static Element Power(Element base, std::uint64_t exponent);
  // The exact value of a finite double's shortest decimal form (what the formula's author
  // wrote: 4.7e-09 is 47/10^10); nothing for an infinity or NaN.
  static std::optional<Element> FromDouble(double value);
  // An element standing for a function of the arguments that is no rational expression (sin,
  // sqrt, abs...): equal arguments give equal results, anything else is unrelated.
  static Element Opaque(std::uint64_t tag, Element a, Element b = 0);

 private:
  struct Wide {
    std::uint64_t high;
    std::uint64_t low;
  };

  static Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using U128 = unsigned __int128;
    const U128 product = static_cast<U128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
#endif
  }

  static constexpr std::uint64_t kNegatedInverse = prime_field_detail::NegatedInverse();

  // t / 2^64 mod Modulus, for t < Modulus * 2^64.
  static Element Reduce(Wide t) {
    const std::uint64_t m = t.low * kNegatedInverse;
    const Wide mp = Multiply(m, Modulus);
    // t + m*Modulus is a multiple of 2^64: the low words sum to 0, with a carry unless both
    // are 0.
    const std::uint64_t r = t.high + mp.high + (t.low != 0 ? 1 : 0);
    return r >= Modulus ? r - Modulus : r;
  }

  static constexpr Element kOne = prime_field_detail::PowerOfTwo(64);
  static constexpr Element kSquaredRadix = prime_field_detail::PowerOfTwo(128);
};

inline PrimeField::Element PrimeField::DotProduct(const Element* a, const Element* b,
                                                  std::size_t count) {
#if defined(__SIZEOF_INT128__)
  // Each product is below Modulus^2 < 2^124: sixteen of them fit in 128 bits. The high word comes
  // below Modulus (2^62 - 87), as Reduce needs, by subtracting it once per 2^62 it holds and once
  // more at most.
  __extension__ using U128 = unsigned __int128;
  U128 sum = 0;
  for (std::size_t k = 0; k < count; ++k) sum += static_cast<U128>(a[k]) * b[k];
  std::uint64_t high = static_cast<std::uint64_t>(sum >> 64);
  high -= Modulus * (high >> 62);
  if (high >= Modulus) high -= Modulus;
  return Reduce({high, static_cast<std::uint64_t>(sum)});
#else
  Element total = 0;
  for (std::size_t k = 0; k < count; ++k) total = Add(total, Mul(a[k], b[k]));
  return total;
#endif
}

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
  // Makes this the program of left - right, reusing its storage; false as From.
  bool Assign(const CompiledExpression& left, const CompiledExpression& right);

  // Buffers of Evaluate, kept by the caller from one evaluation to the next.
  struct Scratch {
    std::vector<FieldFraction> stack;   // `lanes` fractions per entry
    std::vector<unsigned char> varies;  // per entry: 0 when all its points hold lane 0's value
  };

  // Evaluates at several points at once: slots[k * lanes + l] is the k-th bound name's value at
  // point l; values gets one fraction per point. False when the value is undefined at one of
  // them: a division by zero.
  bool Evaluate(std::span<const PrimeField::Element> slots, std::size_t lanes, Scratch& scratch,
                std::vector<FieldFraction>& values) const;

 private:
  struct Op {
    CompiledExpression::Code code;
    unsigned char function;
    std::size_t slot;
    PrimeField::Element constant;
  };
  bool Append(const CompiledExpression& expression);
  std::optional<PrimeField::Element> Constant(double value);

  // Thousands of equations repeat the same few numbers (0, 1, the part values): each converts
  // once. Direct-mapped by the double's bits; a collision only costs a conversion.
  struct Converted {
    std::uint64_t bits = 0;
    bool known = false;
    std::optional<PrimeField::Element> value;
  };
  static constexpr std::size_t kConvertedSlots = 64;
  std::vector<Converted> converted_;
  std::vector<Op> ops_;
};

}  // namespace kes
