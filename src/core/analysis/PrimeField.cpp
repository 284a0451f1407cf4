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

constexpr Element kOne = PrimeField::One();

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

Element PrimeField::ImaginaryUnit() {
  return FromInteger(kImaginaryUnit);
}

Element PrimeField::FromInteger(std::uint64_t value) {
  return Mul(value % P, kSquaredRadix);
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

bool FieldProgram::Append(const CompiledExpression& expression) {
  const Element i = F::ImaginaryUnit();
  for (const CompiledExpression::Op& op : expression.Ops()) {
    Element constant = 0;
    if (op.code == CompiledExpression::Code::Constant) {
      const auto real = F::FromDouble(op.value.real());
      const auto imag = F::FromDouble(op.value.imag());
      if (!real || !imag) return false;
      constant = *imag == 0 ? *real : F::Add(*real, F::Mul(*imag, i));
    }
    ops_.push_back({op.code, op.function, op.slot, constant});
  }
  return true;
}

std::optional<FieldProgram> FieldProgram::From(const CompiledExpression& expression) {
  FieldProgram program;
  if (!program.Append(expression)) return std::nullopt;
  return program;
}

bool FieldProgram::Assign(const CompiledExpression& left, const CompiledExpression& right) {
  ops_.clear();
  if (!Append(left) || !Append(right)) return false;
  ops_.push_back({CompiledExpression::Code::Sub, 0, 0, 0});
  return true;
}

namespace {

using Code = CompiledExpression::Code;

bool Binary(Code code, FieldFraction& a, const FieldFraction& b) {
  switch (code) {
    case Code::Add:
    case Code::Sub: {
      const Element right = F::Mul(b.numerator, a.denominator);
      const Element left = F::Mul(a.numerator, b.denominator);
      a.numerator = code == Code::Add ? F::Add(left, right) : F::Sub(left, right);
      a.denominator = F::Mul(a.denominator, b.denominator);
      return true;
    }
    case Code::Mul:
      a = {F::Mul(a.numerator, b.numerator), F::Mul(a.denominator, b.denominator)};
      return true;
    case Code::Div:
      if (b.numerator == 0) return false;
      a = {F::Mul(a.numerator, b.denominator), F::Mul(a.denominator, b.numerator)};
      return true;
    case Code::LeftDiv:
      if (a.numerator == 0) return false;
      a = {F::Mul(b.numerator, a.denominator), F::Mul(b.denominator, a.numerator)};
      return true;
    case Code::Pow: {
      const auto raised = RaiseTo(a, b);
      if (!raised) return false;
      a = *raised;
      return true;
    }
    default:
      return false;
  }
}

bool Call(unsigned char function, FieldFraction& a, const FieldFraction* b) {
  if (function == CompiledExpression::PowerFunction) {
    const auto raised = RaiseTo(a, *b);
    if (!raised) return false;
    a = *raised;
    return true;
  }
  const auto x = Canonical(a);
  if (!x) return false;
  if (!b) {
    a = {F::Opaque(function + 1, *x), kOne};
    return true;
  }
  const auto y = Canonical(*b);
  if (!y) return false;
  a = {F::Opaque(function + 1, *x, *y), kOne};
  return true;
}

}  // namespace

bool FieldProgram::Evaluate(std::span<const Element> slots, std::size_t lanes,
                            std::vector<FieldFraction>& stack,
                            std::vector<FieldFraction>& values) const {
  // The stack holds `lanes` fractions per entry, one per point.
  stack.clear();
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Constant:
        stack.insert(stack.end(), lanes, FieldFraction{op.constant, kOne});
        break;
      case Code::Slot:
        if ((op.slot + 1) * lanes > slots.size()) return false;
        for (std::size_t l = 0; l < lanes; ++l) stack.push_back({slots[op.slot * lanes + l], kOne});
        break;
      case Code::Negate:
        for (std::size_t l = stack.size() - lanes; l < stack.size(); ++l)
          stack[l].numerator = F::Negate(stack[l].numerator);
        break;
      case Code::Call: {
        const bool two = CompiledExpression::Arguments(op.function) == 2;
        const std::size_t a = stack.size() - (two ? 2 : 1) * lanes;
        for (std::size_t l = 0; l < lanes; ++l)
          if (!Call(op.function, stack[a + l], two ? &stack[a + lanes + l] : nullptr)) return false;
        if (two) stack.resize(stack.size() - lanes);
        break;
      }
      default: {
        if (stack.size() < 2 * lanes) return false;
        const std::size_t a = stack.size() - 2 * lanes;
        for (std::size_t l = 0; l < lanes; ++l)
          if (!Binary(op.code, stack[a + l], stack[a + lanes + l])) return false;
        stack.resize(stack.size() - lanes);
      }
    }
  }
  if (stack.size() != lanes) return false;
  values.assign(stack.begin(), stack.end());
  return true;
}

}  // namespace kes
