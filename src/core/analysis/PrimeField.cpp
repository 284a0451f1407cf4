/*
 * Decides values of compiled expressions exactly, as elements of a prime field, instead of in
 * rounded floating point. A program is built once, each constant turned into a field element on
 * the way, and then run on a stack of fractions at several points side by side. Working with
 * fractions turns a division into a swap of factors, so the costly inverse is needed only where a
 * value must be a single element. Functions that are not rational are replaced by a hash of their
 * arguments. An undefined value, such as a zero divisor, ends the work and travels up as false or
 * an empty optional.
 */
#include "analysis/PrimeField.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kes {

namespace {

using Element = PrimeField::Element;
using F = PrimeField;
constexpr Element P = PrimeField::Modulus;

// Exponents up to this size are whole powers; a symbol bound to a random element lands there
// with a chance of 2^-42.
constexpr std::uint64_t kWholeExponent = std::uint64_t{1} << 20;
// Call hashes under function + 1, so this tag stays apart from those for function numbers below
// 255.
constexpr std::uint64_t kPowerTag = 0x100;
constexpr Element kImaginaryUnit = 4490822397581186023ULL;  // its square is P - 1

constexpr Element kOne = PrimeField::One();

// Each step can be undone modulo 2^64 (an addition, xor-shifts, odd multipliers), so different
// inputs always give different outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Gives the single element a fraction stands for, so that 1/2 and 2/4 hash alike. An inverse costs
// a whole Power, hence the shortcut for a denominator of One.
std::optional<Element> Canonical(const FieldFraction& f) {
  if (f.denominator == kOne) return f.numerator;
  const auto inverse = F::Inverse(f.denominator);
  if (!inverse) return std::nullopt;
  return F::Mul(f.numerator, *inverse);
}

// The exponent is judged as an integer below P. A small n multiplies out, and n = 0 gives 1 for a
// zero base too. A negative exponent sits just below P: -3 is held as P - 3, so P - n = 3 and the
// two parts change places. Anything else, such as 1/2, which is the large integer (P + 1) / 2,
// becomes an opaque element.
std::optional<FieldFraction> RaiseTo(const FieldFraction& base, const FieldFraction& exponent) {
  const auto e = Canonical(exponent);
  if (!e) return std::nullopt;
  const std::uint64_t n = F::ToInteger(*e);
  if (n <= kWholeExponent) {
    return FieldFraction{F::Power(base.numerator, n), F::Power(base.denominator, n)};
  }
  if (P - n <= kWholeExponent) {
    // The numerator is about to become the denominator, which must not be zero.
    if (base.numerator == 0) return std::nullopt;
    return FieldFraction{F::Power(base.denominator, P - n), F::Power(base.numerator, P - n)};
  }
  const auto b = Canonical(base);
  if (!b) return std::nullopt;
  return FieldFraction{F::Opaque(kPowerTag, *b, *e), kOne};
}

}  // namespace

Element PrimeField::ImaginaryUnit() {
  // The constant is a plain integer; Mul expects Montgomery form.
  return FromInteger(kImaginaryUnit);
}

Element PrimeField::FromInteger(std::uint64_t value) {
  // Mul divides by 2^64, so a factor of 2^128 leaves value * 2^64, the Montgomery form.
  return Mul(value % P, kSquaredRadix);
}

// Square and multiply over the bits of exponent, a plain integer and not an element. For 5, binary
// 101, the result collects base and base^4.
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
  // By Fermat's little theorem a^(P-1) is 1, so a^(P-2) is the inverse.
  return Power(a, P - 2);
}

// Reads the decimal text digit by digit. For -1.25e-07 the digits give mantissa 125 and exponent
// -2, the suffix lowers the exponent to -9, and the result is the negated 125 / 10^9.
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
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(at + 1 + (at[1] == '+'), end, shift);
    exponent += shift;
  }
  const Element scale = Power(FromInteger(10), static_cast<std::uint64_t>(std::abs(exponent)));
  const Element m = FromInteger(mantissa);
  // The inverse exists: P is a prime that does not divide 10, so no power of ten is zero.
  const Element result = exponent >= 0 ? Mul(m, scale) : Mul(m, *Inverse(scale));
  return negative ? Negate(result) : result;
}

// Nesting the mixes makes the order of the arguments count, as atan2 needs. The remainder brings
// the 64-bit hash into the range of elements.
Element PrimeField::Opaque(std::uint64_t tag, Element a, Element b) {
  return Mix(Mix(Mix(tag) ^ a) ^ b) % P;
}

std::optional<Element> FieldProgram::Constant(double value) {
  // Either zero is "0" or "-0", the element 0, without a conversion.
  if (value == 0) return Element{0};
  // The cache compares bit patterns, under which a NaN equals itself, so its empty result is
  // remembered too.
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  if (converted_.empty()) converted_.resize(kConvertedSlots);
  Converted& c = converted_[Mix(bits) % kConvertedSlots];
  if (!c.known || c.bits != bits) c = {bits, true, F::FromDouble(value)};
  return c.value;
}

// Adds to the end of ops_ without clearing it, which lets Assign chain two expressions. After
// false, the ops before the bad constant remain.
bool FieldProgram::Append(const CompiledExpression& expression) {
  for (const CompiledExpression::Op& op : expression.Ops()) {
    Element constant = 0;
    if (op.code == CompiledExpression::Code::Constant) {
      const auto real = Constant(op.value.real());
      const auto imag = Constant(op.value.imag());
      if (!real || !imag) return false;
      constant = *imag == 0 ? *real : F::Add(*real, F::Mul(*imag, F::ImaginaryUnit()));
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

// Each side leaves one value on the stack and the final Sub takes the right from the left.
// Clearing ops_ keeps its storage, and the converted constants stay cached.
bool FieldProgram::Assign(const CompiledExpression& left, const CompiledExpression& right) {
  ops_.clear();
  if (!Append(left) || !Append(right)) return false;
  ops_.push_back({CompiledExpression::Code::Sub, 0, 0, 0});
  return true;
}

namespace {

using Code = CompiledExpression::Code;

// x * y where y is often One (a symbol's value, a sum of such): the product is x then exactly,
// without the multiplication.
Element Times(Element x, Element y) {
  // Only y is tested, so callers pass a denominator there.
  return y == kOne ? x : F::Mul(x, y);
}

// a/c + b/d and a/c - b/d over the common denominator c*d.
template <Element (*Combined)(Element, Element)>
bool SumStep(FieldFraction& a, const FieldFraction& b) {
  // The denominator of a is overwritten last because both products need the old parts. 1/2 + 1/3:
  // right is 2, the numerator 1*3 + 2 = 5, the denominator 6.
  const Element right = Times(b.numerator, a.denominator);
  a.numerator = Combined(Times(a.numerator, b.denominator), right);
  a.denominator = Times(a.denominator, b.denominator);
  return true;
}
bool MulStep(FieldFraction& a, const FieldFraction& b) {
  a = {F::Mul(a.numerator, b.numerator), Times(a.denominator, b.denominator)};
  return true;
}
bool DivStep(FieldFraction& a, const FieldFraction& b) {
  // The numerator of b goes into the new denominator, so zero must be refused here to keep
  // denominators nonzero.
  if (b.numerator == 0) return false;
  a = {Times(a.numerator, b.denominator), Times(b.numerator, a.denominator)};
  return true;
}
bool LeftDivStep(FieldFraction& a, const FieldFraction& b) {
  if (a.numerator == 0) return false;
  a = {Times(b.numerator, a.denominator), Times(a.numerator, b.denominator)};
  return true;
}
bool PowStep(FieldFraction& a, const FieldFraction& b) {
  const auto raised = RaiseTo(a, b);
  if (!raised) return false;
  a = *raised;
  return true;
}

// a := a op b in every lane, where an operand that does not vary holds its value in lane 0
// only; the result varies when either operand does.
template <class Step>
bool Combine(FieldFraction* a, const FieldFraction* b, bool aVaries, bool bVaries,
             std::size_t lanes, Step step) {
  if (!bVaries) {
    const FieldFraction right = b[0];
    for (std::size_t l = 0; l < (aVaries ? lanes : 1); ++l)
      if (!step(a[l], right)) return false;
    return true;
  }
  if (!aVaries) {
    // The first pass overwrites a[0], so the shared operand is kept aside for the later lanes.
    const FieldFraction left = a[0];
    for (std::size_t l = 0; l < lanes; ++l) {
      a[l] = left;
      if (!step(a[l], b[l])) return false;
    }
    return true;
  }
  for (std::size_t l = 0; l < lanes; ++l)
    if (!step(a[l], b[l])) return false;
  return true;
}

bool Binary(Code code, FieldFraction* a, const FieldFraction* b, bool aVaries, bool bVaries,
            std::size_t lanes) {
  switch (code) {
    case Code::Add:
      return Combine(a, b, aVaries, bVaries, lanes, SumStep<F::Add>);
    case Code::Sub:
      return Combine(a, b, aVaries, bVaries, lanes, SumStep<F::Sub>);
    case Code::Mul:
      return Combine(a, b, aVaries, bVaries, lanes, MulStep);
    case Code::Div:
      return Combine(a, b, aVaries, bVaries, lanes, DivStep);
    case Code::LeftDiv:
      return Combine(a, b, aVaries, bVaries, lanes, LeftDivStep);
    case Code::Pow:
      return Combine(a, b, aVaries, bVaries, lanes, PowStep);
    default:
      return false;
  }
}

// b is null for a function of one argument. The power function goes the way of the operator, so
// power(x, 2) and x^2 agree; it reads b and must come with two arguments.
bool Call(unsigned char function, FieldFraction& a, const FieldFraction* b) {
  if (function == CompiledExpression::PowerFunction) return PowStep(a, *b);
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

// Runs the ops in postfix order. values is written only on success, and scratch may hold
// leftovers, since each entry is filled before it is read.
bool FieldProgram::Evaluate(std::span<const Element> slots, std::size_t lanes, Scratch& scratch,
                            std::vector<FieldFraction>& values) const {
  // Entry k holds lanes fractions from stack[k * lanes]; an entry whose points all agree (the
  // part values and s, what is built of them alone) is worked out in lane 0 only. Every lane
  // gets the same value as when each is worked out on its own.
  std::vector<FieldFraction>& stack = scratch.stack;
  std::vector<unsigned char>& varies = scratch.varies;
  std::size_t top = 0;  // entries on the stack
  // Growing the stack can move it, so pointers into it must be taken after the last Push.
  auto Push = [&](bool differ) {
    if ((top + 1) * lanes > stack.size()) stack.resize((top + 1) * lanes);
    if (top + 1 > varies.size()) varies.resize(top + 1);
    varies[top] = differ;
    return &stack[top++ * lanes];
  };
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Constant:
        Push(false)[0] = FieldFraction{op.constant, kOne};
        break;
      case Code::Slot: {
        if ((op.slot + 1) * lanes > slots.size()) return false;
        const Element* from = &slots[op.slot * lanes];
        bool differ = false;
        for (std::size_t l = 1; l < lanes; ++l) differ = differ || from[l] != from[0];
        FieldFraction* to = Push(differ);
        for (std::size_t l = 0; l < (differ ? lanes : 1); ++l) to[l] = {from[l], kOne};
        break;
      }
      case Code::Negate: {
        if (top < 1) return false;
        FieldFraction* a = &stack[(top - 1) * lanes];
        // Without variation only lane 0 is filled; the others hold stale data.
        for (std::size_t l = 0; l < (varies[top - 1] ? lanes : 1); ++l)
          a[l].numerator = F::Negate(a[l].numerator);
        break;
      }
      case Code::Call: {
        const bool two = CompiledExpression::Arguments(op.function) == 2;
        if (top < (two ? 2u : 1u)) return false;
        const std::size_t at = top - (two ? 2 : 1);
        FieldFraction* a = &stack[at * lanes];
        if (!two) {
          for (std::size_t l = 0; l < (varies[at] ? lanes : 1); ++l)
            if (!Call(op.function, a[l], nullptr)) return false;
          break;
        }
        const FieldFraction* b = &stack[(at + 1) * lanes];
        const bool aVaries = varies[at], bVaries = varies[at + 1];
        // Lane 0 receives its result first, so a first argument that does not vary is saved for
        // the other lanes.
        const FieldFraction first = a[0];
        for (std::size_t l = 0; l < (aVaries || bVaries ? lanes : 1); ++l) {
          a[l] = aVaries ? a[l] : first;
          if (!Call(op.function, a[l], &b[bVaries ? l : 0])) return false;
        }
        varies[at] = aVaries || bVaries;
        --top;
        break;
      }
      default: {
        if (top < 2) return false;
        const std::size_t at = top - 2;
        FieldFraction* a = &stack[at * lanes];
        const bool aVaries = varies[at], bVaries = varies[at + 1];
        if (!Binary(op.code, a, &stack[(at + 1) * lanes], aVaries, bVaries, lanes)) return false;
        // The result took the place of the left operand, so that entry's flag must now describe
        // the result.
        varies[at] = aVaries || bVaries;
        --top;
      }
    }
  }
  // A complete expression leaves exactly one value; an empty program fails here.
  if (top != 1) return false;
  if (varies[0]) {
    values.assign(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(lanes));
  } else {
    // Only lane 0 was worked out, so its value is repeated for every point.
    values.assign(lanes, stack[0]);
  }
  return true;
}

}  // namespace kes
