#include "analysis/PrimeField.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kes {

namespace {

using Element = PrimeField::Element;
using F = PrimeField;
constexpr Element P = PrimeField::Modulus;

// Exponents up to this size are whole powers; a symbol bound to a random element lands there
// with a chance of 2^-42.
constexpr std::uint64_t kWholeExponent = std::uint64_t{1} << 20;
constexpr std::uint64_t kPowerTag = 0x100;
constexpr Element kImaginaryUnit = 4490822397581186023ULL;  // its square is P - 1

struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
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

// -P^-1 modulo 2^64, by Newton's iteration (each step doubles the correct low bits).
constexpr std::uint64_t NegatedInverse() {
  std::uint64_t inverse = P;
  for (int i = 0; i < 6; ++i) inverse *= 2 - P * inverse;
  return ~inverse + 1;
}
constexpr std::uint64_t kNegatedInverse = NegatedInverse();
static_assert(P * (~kNegatedInverse + 1) == 1);

// t / 2^64 mod P for t < P * 2^64.
Element Reduce(Wide t) {
  const std::uint64_t m = t.low * kNegatedInverse;
  const Wide mp = Multiply(m, P);
  // t + m*P is a multiple of 2^64: the low words sum to 0 with a carry unless both are 0.
  std::uint64_t r = t.high + mp.high + (t.low != 0 ? 1 : 0);
  return r >= P ? r - P : r;
}

// 2^64 mod P and 2^128 mod P, by doubling.
constexpr Element PowerOfTwo(int bits) {
  Element r = 1;
  for (int i = 0; i < bits; ++i) r = F::Add(r, r);
  return r;
}
constexpr Element kOne = PowerOfTwo(64);
constexpr Element kSquaredRadix = PowerOfTwo(128);

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::optional<Element> Canonical(const FieldFraction& f) {
  if (f.denominator == kOne) return f.numerator;
  const auto inverse = F::Inverse(f.denominator);
  if (!inverse) return std::nullopt;
  return F::Mul(f.numerator, *inverse);
}

std::optional<FieldFraction> RaiseTo(const FieldFraction& base, const FieldFraction& exponent) {
  const auto e = Canonical(exponent);
  if (!e) return std::nullopt;
  const std::uint64_t n = F::ToInteger(*e);
  if (n <= kWholeExponent) {
    return FieldFraction{F::Power(base.numerator, n), F::Power(base.denominator, n)};
  }
  if (P - n <= kWholeExponent) {
    if (base.numerator == 0) return std::nullopt;
    return FieldFraction{F::Power(base.denominator, P - n), F::Power(base.numerator, P - n)};
  }
  const auto b = Canonical(base);
  if (!b) return std::nullopt;
  return FieldFraction{F::Opaque(kPowerTag, *b, *e), kOne};
}

}  // namespace

Element PrimeField::Mul(Element a, Element b) {
  return Reduce(Multiply(a, b));
}

Element PrimeField::One() {
  return kOne;
}

Element PrimeField::ImaginaryUnit() {
  return FromInteger(kImaginaryUnit);
}

Element PrimeField::FromInteger(std::uint64_t value) {
  return Mul(value % P, kSquaredRadix);
}

std::uint64_t PrimeField::ToInteger(Element a) {
  return Reduce({0, a});
}

Element PrimeField::Power(Element base, std::uint64_t exponent) {
  Element result = kOne;
  while (exponent > 0) {
    if (exponent & 1) result = Mul(result, base);
    base = Mul(base, base);
    exponent >>= 1;
  }
  return result;
}

std::optional<Element> PrimeField::Inverse(Element a) {
  if (a == 0) return std::nullopt;
  return Power(a, P - 2);
}

std::optional<Element> PrimeField::FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  if (written.ec != std::errc()) return std::nullopt;
  const char* at = text;
  const char* const end = written.ptr;
  const bool negative = at < end && *at == '-';
  if (negative) ++at;
  std::uint64_t mantissa = 0;  // at most 17 digits
  int exponent = 0;
  bool fraction = false;
  for (; at < end && *at != 'e'; ++at) {
    if (*at == '.') {
      fraction = true;
      continue;
    }
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
    if (fraction) --exponent;
  }
  if (at < end) {
    int shift = 0;
    std::from_chars(at + 1 + (at[1] == '+'), end, shift);
    exponent += shift;
  }
  const Element scale = Power(FromInteger(10), static_cast<std::uint64_t>(std::abs(exponent)));
  const Element m = FromInteger(mantissa);
  const Element result = exponent >= 0 ? Mul(m, scale) : Mul(m, *Inverse(scale));
  return negative ? Negate(result) : result;
}

Element PrimeField::Opaque(std::uint64_t tag, Element a, Element b) {
  return Mix(Mix(Mix(tag) ^ a) ^ b) % P;
}

std::optional<FieldProgram> FieldProgram::From(const CompiledExpression& expression) {
  FieldProgram program;
  program.ops_.reserve(expression.Ops().size());
  const Element i = F::ImaginaryUnit();
  for (const CompiledExpression::Op& op : expression.Ops()) {
    Element constant = 0;
    if (op.code == CompiledExpression::Code::Constant) {
      const auto real = F::FromDouble(op.value.real());
      const auto imag = F::FromDouble(op.value.imag());
      if (!real || !imag) return std::nullopt;
      constant = *imag == 0 ? *real : F::Add(*real, F::Mul(*imag, i));
    }
    program.ops_.push_back({op.code, op.function, op.slot, constant});
  }
  return program;
}

std::optional<FieldFraction> FieldProgram::Evaluate(std::span<const Element> slots,
                                                    std::vector<FieldFraction>& stack) const {
  using Code = CompiledExpression::Code;
  stack.clear();
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Constant:
        stack.push_back({op.constant, kOne});
        break;
      case Code::Slot:
        if (op.slot >= slots.size()) return std::nullopt;
        stack.push_back({slots[op.slot], kOne});
        break;
      case Code::Negate:
        stack.back().numerator = F::Negate(stack.back().numerator);
        break;
      case Code::Call: {
        if (CompiledExpression::Arguments(op.function) == 2) {
          const FieldFraction b = stack.back();
          stack.pop_back();
          if (op.function == CompiledExpression::PowerFunction) {
            const auto raised = RaiseTo(stack.back(), b);
            if (!raised) return std::nullopt;
            stack.back() = *raised;
            break;
          }
          const auto x = Canonical(stack.back());
          const auto y = Canonical(b);
          if (!x || !y) return std::nullopt;
          stack.back() = {F::Opaque(op.function + 1, *x, *y), kOne};
        } else {
          const auto x = Canonical(stack.back());
          if (!x) return std::nullopt;
          stack.back() = {F::Opaque(op.function + 1, *x), kOne};
        }
        break;
      }
      default: {
        const FieldFraction b = stack.back();
        stack.pop_back();
        FieldFraction& a = stack.back();
        switch (op.code) {
          case Code::Add:
          case Code::Sub: {
            const Element right = F::Mul(b.numerator, a.denominator);
            const Element left = F::Mul(a.numerator, b.denominator);
            a.numerator = op.code == Code::Add ? F::Add(left, right) : F::Sub(left, right);
            a.denominator = F::Mul(a.denominator, b.denominator);
            break;
          }
          case Code::Mul:
            a = {F::Mul(a.numerator, b.numerator), F::Mul(a.denominator, b.denominator)};
            break;
          case Code::Div:
            if (b.numerator == 0) return std::nullopt;
            a = {F::Mul(a.numerator, b.denominator), F::Mul(a.denominator, b.numerator)};
            break;
          case Code::LeftDiv:
            if (a.numerator == 0) return std::nullopt;
            a = {F::Mul(b.numerator, a.denominator), F::Mul(b.denominator, a.numerator)};
            break;
          case Code::Pow: {
            const auto raised = RaiseTo(a, b);
            if (!raised) return std::nullopt;
            a = *raised;
            break;
          }
          default:
            break;
        }
      }
    }
  }
  if (stack.empty()) return std::nullopt;
  return stack.back();
}

}  // namespace kes
