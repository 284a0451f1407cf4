/*
 * Turns arithmetic text into a postfix program over complex numbers and runs that program on a
 * stack. The parser descends through the grammar and appends operands before their operator, so no
 * tree is built and precedence is settled by the order of the operations. Names that are neither
 * functions nor built-in constants go to a resolver, which gives a slot number; the values are
 * supplied only at evaluation, so one program can run with many sets of values. Function calls are
 * stored as positions in kFunctions, which ties the parser and the evaluator to the order of that
 * table.
 */
#include "analysis/ExpressionEvaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace kes {

namespace {

using Unary = Complex (*)(Complex);

// The pointer is null for two-argument functions, which Evaluate handles by their position in the
// table instead.
struct Function {
  std::string_view name;
  int arguments;
  Unary one;
};

Complex Sign(Complex z) {
  // Zero is handled apart because 0/0 would give NaN. Other values keep their direction with
  // length one: 3+4i gives 0.6+0.8i.
  return z == Complex{} ? Complex{} : z / std::abs(z);
}
Complex Log10(Complex z) {
  return std::log10(z);
}
Complex Log2(Complex z) {
  // The standard library has no complex log2, so the natural logarithm is rescaled.
  return std::log(z) / std::numbers::ln2;
}
Complex Abs(Complex z) {
  return std::abs(z);
}
Complex Real(Complex z) {
  return z.real();
}
Complex Imag(Complex z) {
  return z.imag();
}
Complex Angle(Complex z) {
  return std::arg(z);
}

// These must equal the rows of the two-argument functions in kFunctions, because Evaluate selects
// the operation by them. Moving a row means changing its index here.
constexpr std::size_t kAtan2 = 0;
constexpr std::size_t kHypot = 1;
constexpr std::size_t kPower = 2;

// Two-argument functions first (their indices above), then the one-argument ones.
const std::array<Function, 23> kFunctions{{
    {"atan2", 2, nullptr},
    {"hypot", 2, nullptr},
    {"power", 2, nullptr},
    {"sqrt", 1, [](Complex z) { return std::sqrt(z); }},
    {"exp", 1, [](Complex z) { return std::exp(z); }},
    {"log", 1, [](Complex z) { return std::log(z); }},
    {"log10", 1, Log10},
    {"log2", 1, Log2},
    {"sin", 1, [](Complex z) { return std::sin(z); }},
    {"cos", 1, [](Complex z) { return std::cos(z); }},
    {"tan", 1, [](Complex z) { return std::tan(z); }},
    {"asin", 1, [](Complex z) { return std::asin(z); }},
    {"acos", 1, [](Complex z) { return std::acos(z); }},
    {"atan", 1, [](Complex z) { return std::atan(z); }},
    {"sinh", 1, [](Complex z) { return std::sinh(z); }},
    {"cosh", 1, [](Complex z) { return std::cosh(z); }},
    {"tanh", 1, [](Complex z) { return std::tanh(z); }},
    {"abs", 1, Abs},
    {"real", 1, Real},
    {"imag", 1, Imag},
    {"conj", 1, [](Complex z) { return std::conj(z); }},
    {"angle", 1, Angle},
    {"sign", 1, Sign},
}};

// Complex division without the library's special cases for infinities, which cost more than
// the rest of an equation; a zero divisor still gives a non-finite result.
Complex Divide(Complex a, Complex b) {
  if (b.imag() == 0) return {a.real() / b.real(), a.imag() / b.real()};
  // Smith's method keeps the intermediate products in range.
  if (std::fabs(b.real()) >= std::fabs(b.imag())) {
    // Dividing by the larger part first avoids squaring either part. For 1/(3+4i) the second
    // branch runs: r = 0.75, d = 6.25, and the result is 0.12-0.16i.
    const double r = b.imag() / b.real();
    const double d = b.real() + b.imag() * r;
    return {(a.real() + a.imag() * r) / d, (a.imag() - a.real() * r) / d};
  }
  const double r = b.real() / b.imag();
  const double d = b.real() * r + b.imag();
  return {(a.real() * r + a.imag()) / d, (a.imag() * r - a.real()) / d};
}

Complex Power(Complex base, Complex exponent) {
  // Whole exponents by repeated products keep s^2 and 10^3 exact.
  if (exponent.imag() == 0 && std::abs(exponent.real()) <= 64 &&
      exponent.real() == std::floor(exponent.real())) {
    // The bound of 64 checked above also keeps this cast in range and turns away NaN and infinite
    // exponents.
    auto n = static_cast<long>(exponent.real());
    const bool invert = n < 0;
    if (invert) n = -n;
    Complex result = 1, factor = base;
    // Squares the factor once per binary digit of n and multiplies it in where the digit is 1. For
    // 2^5 the result goes 2, then 32, using factors 2 and 16. An exponent of zero skips the loop
    // and gives 1, even for base 0.
    while (n > 0) {
      if (n & 1) result *= factor;
      factor *= factor;
      n >>= 1;
    }
    return invert ? Divide(1, result) : result;
  }
  // A real power of a non-negative real base stays exactly on the real axis. A negative base with
  // a fractional exponent falls through to the complex power and gets its principal value.
  if (base.imag() == 0 && exponent.imag() == 0 && base.real() >= 0) {
    return std::pow(base.real(), exponent.real());
  }
  return std::pow(base, exponent);
}

bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Single-use recursive-descent parser that writes into the caller's program. Each grammar method
// that succeeds has consumed its text and added operations that leave exactly one more value on
// the stack; Evaluate relies on this when it pops without checking. The text must outlive the
// parser, which keeps only a view.
class ExpressionParser {
 public:
  ExpressionParser(std::string_view text, SlotResolverRef resolve, CompiledExpression& target)
      : text_(text), resolve_(resolve), compiled_(target) {
    // Clearing first lets a caller reuse one target for several texts without old operations
    // staying in front.
    compiled_.ops_.clear();
  }

  // False with the error and where, leaving the target incomplete.
  bool Run() {
    Skip();
    if (Expression(0) && !Failed()) {
      Skip();
      // Expression stops quietly at the first character it cannot use, so leftovers are caught
      // here: "a b" fails at position 2.
      if (pos_ < text_.size()) Fail("unexpected character", pos_);
    }
    return !Failed();
  }
  const std::string& Error() const { return error_; }
  std::size_t ErrorAt() const { return errorAt_; }

 private:
  bool Failed() const { return !error_.empty(); }
  bool Fail(const char* message, std::size_t at) {
    // Only the first error is kept, so the reported position is the original cause. An empty
    // message would count as no failure. Returning false lets callers fail in one statement.
    if (error_.empty()) {
      error_ = message;
      errorAt_ = at;
    }
    return false;
  }
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  char Peek(std::size_t ahead = 0) const {
    // Reading past the end yields a null character, so lookahead needs no bounds checks of its
    // own.
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  void Emit(CompiledExpression::Code code) { compiled_.ops_.push_back({code, 0, 0, {}}); }

  // additive := term (("+" | "-") term)*
  bool Expression(int depth) {
    // Depth grows only through parentheses and function arguments, so this check bounds the
    // recursion.
    if (depth > CompiledExpression::MaxNesting) return Fail("expression nested too deeply", pos_);
    if (!Term(depth)) return false;
    for (;;) {
      Skip();
      const char c = Peek();
      if (c != '+' && c != '-') return true;
      ++pos_;
      Skip();
      if (!Term(depth)) return false;
      // Emitting right after the second operand makes the chain group to the left: a-b-c becomes a
      // b - c -.
      Emit(c == '+' ? CompiledExpression::Code::Add : CompiledExpression::Code::Sub);
    }
  }

  // term := unary (("*" | "/" | "\" | ".*" | "./" | ".\") unary)*
  bool Term(int depth) {
    if (!Signed(depth)) return false;
    for (;;) {
      Skip();
      std::size_t width = 0;
      char op = Peek();
      // A dot counts as an operator only together with the character after it. Both spellings emit
      // the same operation, as the values are single numbers.
      if (op == '.' && (Peek(1) == '*' || Peek(1) == '/' || Peek(1) == '\\')) {
        op = Peek(1);
        width = 2;
      } else if (op == '*' || op == '/' || op == '\\') {
        width = 1;
      } else {
        return true;
      }
      pos_ += width;
      Skip();
      if (!Signed(depth)) return false;
      // Operands stay in written order for left division too; Evaluate swaps them, so a\b is b/a.
      Emit(op == '*'   ? CompiledExpression::Code::Mul
           : op == '/' ? CompiledExpression::Code::Div
                       : CompiledExpression::Code::LeftDiv);
    }
  }

  // unary := ("+" | "-") unary | power; the power binds tighter: -2^2 is -4.
  bool Signed(int depth) {
    // Signs are counted in a loop rather than by recursion, and only an odd number of minuses
    // emits a negation. The cap applies to one run of signs.
    int negations = 0;
    int signs = 0;
    Skip();
    while (Peek() == '+' || Peek() == '-') {
      if (++signs > CompiledExpression::MaxNesting) return Fail("too many signs", pos_);
      if (Peek() == '-') ++negations;
      ++pos_;
      Skip();
    }
    if (!PowerChain(depth)) return false;
    if (negations % 2) Emit(CompiledExpression::Code::Negate);
    return true;
  }

  // power := primary (("^" | ".^") signed-primary)*, left to right as MATLAB does.
  bool PowerChain(int depth) {
    if (!Primary(depth)) return false;
    for (;;) {
      Skip();
      std::size_t width = 0;
      if (Peek() == '^') {
        width = 1;
      } else if (Peek() == '.' && Peek(1) == '^') {
        width = 2;
      } else {
        return true;
      }
      pos_ += width;
      Skip();
      // Signs after the caret belong to the next primary alone. So 2^-3^2 is (2^-3)^2, which is
      // 1/64, and 2^3^2 is 64.
      int negations = 0;
      int signs = 0;
      while (Peek() == '+' || Peek() == '-') {
        if (++signs > CompiledExpression::MaxNesting) return Fail("too many signs", pos_);
        if (Peek() == '-') ++negations;
        ++pos_;
        Skip();
      }
      if (!Primary(depth)) return false;
      if (negations % 2) Emit(CompiledExpression::Code::Negate);
      Emit(CompiledExpression::Code::Pow);
    }
  }

  bool Number() {
    const std::size_t start = pos_;
    while (IsDigit(Peek())) ++pos_;
    // A dot before an operator character is left for that operator, so "2.*x" reads as 2 times x
    // and not as "2." followed by a star.
    if (Peek() == '.' && Peek(1) != '*' && Peek(1) != '/' && Peek(1) != '\\' && Peek(1) != '^') {
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    if (pos_ == start || (pos_ == start + 1 && text_[start] == '.')) {
      return Fail("malformed number", start);
    }
    if (Peek() == 'e' || Peek() == 'E') {
      std::size_t look = 1;
      if (Peek(look) == '+' || Peek(look) == '-') ++look;
      // The exponent is consumed only if a digit follows. In "2e" the letter stays behind and the
      // identifier check below rejects the number.
      if (IsDigit(Peek(look))) {
        pos_ += look;
        while (IsDigit(Peek())) ++pos_;
      }
    }
    double value = 0;
    std::string digits(text_.substr(start, pos_ - start));
    // Brings ".5" to "0.5" and "5." to "5" before the conversion, which must then consume the
    // whole string.
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    if (digits.back() == '.') digits.pop_back();
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
      value = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
      return Fail("malformed number", start);
    }
    Complex constant = value;
    // A suffix i or j makes the constant imaginary, but only when the name ends there, so "2in" is
    // not read as 2i followed by n.
    if ((Peek() == 'i' || Peek() == 'j') && !IsIdentChar(Peek(1))) {
      ++pos_;
      constant = Complex(0, value);
    }
    // There is no implied multiplication: "2x" is an error, not 2*x.
    if (IsIdentChar(Peek())) return Fail("malformed number", start);
    compiled_.ops_.push_back({CompiledExpression::Code::Constant, 0, 0, constant});
    return true;
  }

  bool Primary(int depth) {
    Skip();
    const char c = Peek();
    if (c == '(') {
      const std::size_t open = pos_;
      ++pos_;
      if (!Expression(depth + 1)) return false;
      Skip();
      // The error points at the opening parenthesis, which is easier to find than the place where
      // the text ran out.
      if (Peek() != ')') return Fail("missing closing parenthesis", open);
      ++pos_;
      return true;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return Number();
    if (IsIdentStart(c)) return Name(depth);
    // The position, not the null character from Peek, decides whether the text has really ended.
    if (pos_ >= text_.size()) return Fail("operand expected at the end", pos_);
    return Fail("operand expected", pos_);
  }

  bool Name(int depth) {
    const std::size_t start = pos_;
    while (IsIdentChar(Peek())) ++pos_;
    const std::string_view name = text_.substr(start, pos_ - start);
    std::size_t look = pos_;
    while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t')) ++look;
    // A name followed by a parenthesis, even after blanks, is taken as a function and never
    // reaches the resolver. Without the parenthesis, "sin" is an ordinary name.
    if (look < text_.size() && text_[look] == '(') {
      std::size_t index = 0;
      while (index < kFunctions.size() && kFunctions[index].name != name) ++index;
      if (index == kFunctions.size()) return Fail("unknown function", start);
      pos_ = look + 1;
      // Reads exactly the number of arguments in the table. With too few, the comma check fails;
      // with too many, as in sin(a,b), the closing parenthesis check does.
      for (int a = 0; a < kFunctions[index].arguments; ++a) {
        if (a > 0) {
          Skip();
          if (Peek() != ',') return Fail("argument expected", pos_);
          ++pos_;
        }
        if (!Expression(depth + 1)) return false;
      }
      Skip();
      if (Peek() != ')') return Fail("missing closing parenthesis", look);
      ++pos_;
      compiled_.ops_.push_back(
          {CompiledExpression::Code::Call, static_cast<unsigned char>(index), 0, {}});
      return true;
    }
    Complex constant;
    // Built-in constants are matched before the resolver is asked, so a symbol called pi, i, j,
    // Inf or inf cannot be given a value of its own.
    if (name == "pi") {
      constant = std::numbers::pi;
    } else if (name == "i" || name == "j") {
      constant = Complex(0, 1);
    } else if (name == "Inf" || name == "inf") {
      constant = std::numeric_limits<double>::infinity();
    } else {
      std::optional<std::size_t> slot;
      // Without a resolver, slot stays empty and the name is reported as unknown.
      if (resolve_) slot = resolve_(name);
      if (!slot) return Fail("unknown name", start);
      compiled_.ops_.push_back({CompiledExpression::Code::Slot, 0, *slot, {}});
      return true;
    }
    compiled_.ops_.push_back({CompiledExpression::Code::Constant, 0, 0, constant});
    return true;
  }

  std::string_view text_;
  SlotResolverRef resolve_;
  std::size_t pos_ = 0;
  std::string error_;
  // Offset into text_, meaningful only when error_ is not empty.
  std::size_t errorAt_ = 0;
  CompiledExpression& compiled_;
};

static_assert(CompiledExpression::PowerFunction == kPower);

int CompiledExpression::Arguments(unsigned char function) {
  // An index outside the table reports zero arguments instead of reading past its end.
  return function < kFunctions.size() ? kFunctions[function].arguments : 0;
}

Complex CompiledExpression::Evaluate(std::span<const Complex> slots) const {
  std::vector<Complex> scratch;
  return Evaluate(slots, scratch);
}

Complex CompiledExpression::Evaluate(std::span<const Complex> slots,
                                     std::vector<Complex>& stack) const {
  // The caller's vector is only working space: its old content is discarded, but its capacity is
  // kept, which saves allocations over repeated evaluations.
  stack.clear();
  for (const Op& op : ops_) {
    switch (op.code) {
      case Code::Constant:
        stack.push_back(op.value);
        break;
      case Code::Slot:
        // A slot beyond the supplied values becomes NaN, which carries through ordinary arithmetic
        // into the result.
        stack.push_back(op.slot < slots.size() ? slots[op.slot]
                                               : std::numeric_limits<double>::quiet_NaN());
        break;
      case Code::Negate: {
        // A real operand stays on the real axis (+0 imaginary), so sqrt(-4) is 2i as in MATLAB.
        const Complex z = stack.back();
        stack.back() = Complex(-z.real(), z.imag() == 0 ? 0.0 : -z.imag());
        break;
      }
      case Code::Call: {
        const Function& f = kFunctions[op.function];
        if (f.arguments == 1) {
          stack.back() = f.one(stack.back());
          break;
        }
        // The right operand was pushed last, so it is on top; the result then overwrites the left
        // one in place.
        const Complex b = stack.back();
        stack.pop_back();
        Complex& a = stack.back();
        if (op.function == kAtan2) {
          // Only the real parts count here, while hypot below uses the magnitudes of both
          // arguments.
          a = std::atan2(a.real(), b.real());
        } else if (op.function == kHypot) {
          a = std::hypot(std::abs(a), std::abs(b));
        } else if (op.function == kPower) {
          a = Power(a, b);
        }
        break;
      }
      default: {
        const Complex b = stack.back();
        stack.pop_back();
        Complex& a = stack.back();
        switch (op.code) {
          case Code::Add:
            a += b;
            break;
          case Code::Sub:
            a -= b;
            break;
          case Code::Mul:
            a *= b;
            break;
          case Code::Div:
            a /= b;
            break;
          case Code::LeftDiv:
            a = b / a;
            break;
          case Code::Pow:
            a = Power(a, b);
            break;
          default:
            break;
        }
      }
    }
  }
  // A program without operations, such as a default one, gives NaN.
  return stack.empty() ? Complex(std::numeric_limits<double>::quiet_NaN()) : stack.back();
}

CompileOutcome CompileExpression(std::string_view text, const SlotResolver& resolve) {
  CompileOutcome out;
  // Compiling into a local means a failed parse leaves out.expression empty, which is how callers
  // tell failure from success.
  CompiledExpression compiled;
  ExpressionParser parser(text, resolve, compiled);
  if (!parser.Run()) {
    out.error = parser.Error();
    out.position = parser.ErrorAt();
    return out;
  }
  out.expression = std::move(compiled);
  return out;
}

bool CompileExpressionInto(std::string_view text, SlotResolverRef resolve,
                           CompiledExpression& target) {
  // Writes straight into the caller's program. After false it may hold operations that lack
  // operands, so it must not be evaluated.
  return ExpressionParser(text, resolve, target).Run();
}

EvaluationOutcome EvaluateExpression(std::string_view text, const ValueResolver& values) {
  std::vector<Complex> bound;
  const SlotResolver resolve = [&](std::string_view name) -> std::optional<std::size_t> {
    if (!values) return std::nullopt;
    auto v = values(name);
    if (!v) return std::nullopt;
    // Each occurrence of a name gets a slot of its own: x+x asks for the value twice and uses
    // slots 0 and 1.
    bound.push_back(*v);
    return bound.size() - 1;
  };
  // Compiling is what fills bound through the resolver, so it has to finish before Evaluate reads
  // those values.
  CompileOutcome compiled = CompileExpression(text, resolve);
  EvaluationOutcome out;
  if (!compiled.expression) {
    out.error = compiled.error;
    out.position = compiled.position;
    return out;
  }
  out.ok = true;
  out.value = compiled.expression->Evaluate(bound);
  return out;
}

}  // namespace kes
