/*
 * Reads one side of an equation into a tree by recursive descent and prints that tree in MATLAB,
 * Octave or Python syntax without rounding its numbers. The parser descends from Sum through
 * Product, Signed and Power to Primary, each binding tighter than the one before, and stores nodes
 * in one vector where operands are indices. A node is added after its operands, and the Printer
 * relies on that order to mark the integer-only subtrees in one forward pass. It then walks from
 * the root and hands down an exact flag, which says that the leftmost number must be written as an
 * exact object.
 */
#include "analysis/TargetExpression.h"

#include <algorithm>
#include <set>

namespace kes {

namespace {

// A plain range test does not depend on the locale and is defined for negative char values, unlike
// std::isdigit.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A number's text made only of digits: written as it is where the consumer computes exactly.
bool IsPlainInteger(std::string_view text) {
  // The empty test is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Doubles hold every integer of up to 15 digits exactly.
constexpr std::size_t kExactDigits = 15;

}  // namespace

// Serves one text only: Parse moves the finished tree out, and the text must stay alive until
// then.
class TargetExpressionParser {
 public:
  explicit TargetExpressionParser(std::string_view text) : text_(text) {}

  std::optional<TargetExpression> Parse() {
    const std::optional<std::size_t> root = Sum(0);
    Skip();
    // Text left over after a complete sum is a failure: "a b" stops before b and is refused.
    if (!root || at_ != text_.size()) return std::nullopt;
    out_.root_ = *root;
    return std::move(out_);
  }

 private:
  using Kind = TargetExpression::Kind;
  // Brackets, call arguments, signs and exponents each raise the depth. Long sums and products do
  // not, since they are read in loops.
  static constexpr int kMaxDepth = 400;

  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // Blanks are passed over even when c is not there; nothing else is consumed then.
  bool Take(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Gives an index rather than a pointer, because nodes_ may move when it grows.
  std::size_t Add(Kind kind, std::string text, std::vector<std::size_t> operands) {
    out_.nodes_.push_back({kind, std::move(text), std::move(operands)});
    return out_.nodes_.size() - 1;
  }

  // Groups from the left: a-b-c becomes Sub(Sub(a, b), c). Such left chains are what PrintChain
  // later walks in a loop.
  std::optional<std::size_t> Sum(int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    std::optional<std::size_t> left = Product(depth);
    while (left) {
      Kind kind;
      if (Take('+')) {
        kind = Kind::Add;
      } else if (Take('-')) {
        kind = Kind::Sub;
      } else {
        break;
      }
      const std::optional<std::size_t> right = Product(depth);
      if (!right) return std::nullopt;
      left = Add(kind, "", {*left, *right});
    }
    return left;
  }

  // Each factor is read by Signed, so a*-b needs no brackets.
  std::optional<std::size_t> Product(int depth) {
    std::optional<std::size_t> left = Signed(depth, false);
    while (left) {
      Kind kind;
      if (Take('*')) {
        kind = Kind::Mul;
      } else if (Take('/')) {
        kind = Kind::Div;
      } else {
        break;
      }
      const std::optional<std::size_t> right = Signed(depth, false);
      if (!right) return std::nullopt;
      left = Add(kind, "", {*left, *right});
    }
    return left;
  }

  // A sign applies to a whole power (-x^2 is -(x^2)); after "^" it applies to one operand.
  std::optional<std::size_t> Signed(int depth, bool exponent) {
    if (depth > kMaxDepth) return std::nullopt;
    for (const auto& [sign, kind] : {std::pair{'-', Kind::Negate}, std::pair{'+', Kind::Plus}}) {
      if (Take(sign)) {
        // The recursion keeps each sign as its own node: --x becomes Negate(Negate(x)).
        const std::optional<std::size_t> operand = Signed(depth + 1, exponent);
        if (!operand) return std::nullopt;
        return Add(kind, "", {*operand});
      }
    }
    // In an exponent Primary stops before a further "^", which the loop in Power then takes:
    // 2^-3^2 is read as (2^-3)^2.
    return exponent ? Primary(depth) : Power(depth);
  }

  std::optional<std::size_t> Power(int depth) {
    std::optional<std::size_t> left = Primary(depth);
    while (left && Take('^')) {
      const std::optional<std::size_t> right = Signed(depth + 1, true);
      if (!right) return std::nullopt;
      left = Add(Kind::Pow, "", {*left, *right});
    }
    return left;
  }

  std::optional<std::size_t> Primary(int depth) {
    Skip();
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      const std::optional<std::size_t> inner = Sum(depth + 1);
      if (!inner || !Take(')')) return std::nullopt;
      // Brackets stay in the tree as a node, so the printer can write them back and needs no
      // precedence rules of its own for them.
      return Add(Kind::Group, "", {*inner});
    }
    // A lone dot also goes to Number, which refuses it for having no digits.
    if (IsDigit(c) || c == '.') return Number();
    if (!IsLetter(c)) return std::nullopt;
    const std::size_t start = at_;
    while (at_ < text_.size() && (IsLetter(text_[at_]) || IsDigit(text_[at_]) || text_[at_] == '_'))
      ++at_;
    std::string name(text_.substr(start, at_ - start));
    // A name followed by "(" is a call, even with blanks between. The function name itself is not
    // checked here.
    if (!Take('(')) return Add(Kind::Name, std::move(name), {});
    std::vector<std::size_t> arguments;
    // An empty argument list is accepted. After a comma another argument must follow, so f(a,) is
    // refused.
    if (!Take(')')) {
      do {
        const std::optional<std::size_t> argument = Sum(depth + 1);
        if (!argument) return std::nullopt;
        arguments.push_back(*argument);
      } while (Take(','));
      if (!Take(')')) return std::nullopt;
    }
    return Add(Kind::Call, std::move(name), std::move(arguments));
  }

  std::optional<std::size_t> Number() {
    const std::size_t start = at_;
    // Counts the digits on both sides of the dot, so "5." and ".5" pass and "." does not.
    std::size_t digits = 0;
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_, ++digits;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      const std::size_t exponent = at_;
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      // An "e" after a number must lead to digits; "2e" and "2e+" fail the whole text.
      if (at_ == exponent) return std::nullopt;
    }
    // The number is kept as text, so no digit is lost to a double before printing.
    return Add(Kind::Number, std::string(text_.substr(start, at_ - start)), {});
  }

  std::string_view text_;
  std::size_t at_ = 0;
  TargetExpression out_;
};

std::optional<TargetExpression> TargetExpression::Read(std::string_view text) {
  return TargetExpressionParser(text).Parse();
}

std::vector<std::string> TargetExpression::Names() const {
  std::vector<std::string> names;
  std::set<std::string> seen;
  // Operands are created before the nodes that hold them, so a walk from the root in operand
  // order gives the order of the text.
  std::vector<std::size_t> stack{root_};
  while (!stack.empty()) {
    const Node& n = nodes_[stack.back()];
    stack.pop_back();
    if (n.kind == Kind::Name && seen.insert(n.text).second) names.push_back(n.text);
    // Pushed in reverse, so that the leftmost operand is popped first: a - b*a gives a, then b.
    // The explicit stack keeps long chains from recursing.
    for (auto it = n.operands.rbegin(); it != n.operands.rend(); ++it) stack.push_back(*it);
  }
  return names;
}

namespace {

using Kind = TargetExpression::Kind;
using Node = TargetExpression::Node;

struct FunctionName {
  std::string_view matlab;
  std::string_view python;
};

// The grammar's functions in SymPy. hypot and power are written out in both syntaxes, since not
// every symbolic engine defines them for symbols.
constexpr FunctionName kSympyFunctions[] = {
    {"atan2", "sp.atan2"},      {"sqrt", "sp.sqrt"},
    {"exp", "sp.exp"},          {"log", "sp.log"},
    {"sin", "sp.sin"},          {"cos", "sp.cos"},
    {"tan", "sp.tan"},          {"asin", "sp.asin"},
    {"acos", "sp.acos"},        {"atan", "sp.atan"},
    {"sinh", "sp.sinh"},        {"cosh", "sp.cosh"},
    {"tanh", "sp.tanh"},        {"abs", "sp.Abs"},
    {"real", "sp.re"},          {"imag", "sp.im"},
    {"conj", "sp.conjugate"},   {"angle", "sp.arg"},
    {"sign", "sp.sign"},        {"asinh", "sp.asinh"},
    {"acosh", "sp.acosh"},      {"atanh", "sp.atanh"},
    {"erf", "sp.erf"},          {"erfc", "sp.erfc"},
    {"gamma", "sp.gamma"},      {"heaviside", "sp.Heaviside"},
    {"dirac", "sp.DiracDelta"}, {"besselj", "sp.besselj"},
    {"bessely", "sp.bessely"},  {"besseli", "sp.besseli"},
    {"besselk", "sp.besselk"},  {"nthroot", "sp.real_root"}};

class Printer {
 public:
  // Keeps references to both arguments, which must outlive the printer.
  Printer(const TargetExpression& e, const TargetSyntax& syntax) : e_(e), syntax_(syntax) {
    // Operands come before the nodes that hold them, so one pass in order sees them first.
    plain_.resize(e.Nodes().size());
    for (std::size_t k = 0; k < plain_.size(); ++k) {
      const Node& n = e.Nodes()[k];
      switch (n.kind) {
        case Kind::Number:
          // In MATLAB syntax longer integers are always written as sym('...'), so they need no
          // mark to become exact.
          plain_[k] = IsPlainInteger(n.text) && n.text.size() <= kExactDigits;
          break;
        case Kind::Name:
        case Kind::Call:
          plain_[k] = false;
          break;
        default:
          // Signs, brackets and operators are plain when all their operands are: (1+2) is plain,
          // (1+R1) is not.
          plain_[k] = std::all_of(n.operands.begin(), n.operands.end(),
                                  [&](std::size_t o) { return plain_[o]; });
      }
    }
  }

  // Appends rather than returns: a long sum is a deep left chain, and returned texts would be
  // copied once per level.
  void Print(std::size_t index, bool exact, std::string& out) {
    const Node& n = e_.Nodes()[index];
    const std::vector<std::size_t>& o = n.operands;
    switch (n.kind) {
      case Kind::Number:
        out += Number(n.text, exact);
        return;
      case Kind::Name:
        out += Name(n.text);
        return;
      case Kind::Negate:
      case Kind::Plus:
        // The flag passes through the sign to the number: in -1/2 the division asks for exactness
        // and gives -sym(1)/2.
        out += n.kind == Kind::Negate ? "-" : "+";
        Print(o[0], exact, out);
        return;
      case Kind::Group:
        // Brackets hand the flag on as well: (1+2)/4 prints as (sym(1) + 2)/4, and the one exact
        // operand makes the whole computation exact.
        out += '(';
        Print(o[0], exact, out);
        out += ')';
        return;
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div:
        PrintChain(index, exact, out);
        return;
      case Kind::Pow:
        // A power of plain integers asks for an exact base: 2^3 prints as sym(2)^3, or as
        // sp.Integer(2)**3 in Python.
        PrintPow(o[0], o[1], exact || Plain(index), out);
        return;
      case Kind::Call:
        out += Call(n, exact);
        return;
    }
  }

 private:
  // No symbol, constant or decimal below: the consumer would compute it in floating point.
  bool Plain(std::size_t index) const { return plain_[index]; }

  std::string Number(const std::string& text, bool exact) const {
    if (IsPlainInteger(text)) {
      // Python integers have no size limit, so long ones need no quotes.
      if (syntax_.python) return exact ? "sp.Integer(" + text + ")" : text;
      // As a bare literal, a number this long could be rounded to a double before sym sees it.
      if (text.size() > kExactDigits) return "sym('" + text + "')";
      return exact ? "sym(" + text + ")" : text;
    }
    // Decimals are written exactly whatever the flag says.
    if (syntax_.python) return "sp.Rational('" + text + "')";
    if (syntax_.octave) return "sym('" + text + "')";
    return MatlabDecimal(text);
  }

  // A decimal as an exact integer, or as (sym(digits)/10^k): MATLAB documents sym of a double
  // and of an integer's digits, while reading other texts is left to str2sym.
  static std::string MatlabDecimal(std::string_view text) {
    // Collects the digits without the dot and counts the power of ten apart. For 4.70e-3 the
    // digits are 470 with exponent -2 after the fraction and -5 after the written exponent;
    // dropping the zero leaves 47 and -4, printed as (sym(47)/10000).
    std::string digits;
    long exponent = 0;
    std::size_t k = 0;
    for (; k < text.size() && IsDigit(text[k]); ++k) digits += text[k];
    if (k < text.size() && text[k] == '.') {
      for (++k; k < text.size() && IsDigit(text[k]); ++k, --exponent) digits += text[k];
    }
    if (k < text.size()) {
      // Reading text[k + 1] relies on the parser, which accepts an "e" only with digits after it.
      const bool negative = text[k + 1] == '-';
      long written = 0;
      // The sign is skipped as a non-digit. The cap keeps a very long exponent from overflowing.
      for (char c : text.substr(k + 1))
        if (IsDigit(c)) written = std::min(written * 10 + (c - '0'), 1'000'000L);
      exponent += negative ? -written : written;
    }
    // For zeros alone find_first_not_of gives npos, and the min then erases all digits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Zero ends here, which also keeps digits.back() below from being called on an empty string.
    if (digits.empty()) return "0";
    while (exponent < 0 && digits.back() == '0') digits.pop_back(), ++exponent;
    const auto integer = [](const std::string& d, bool exact) {
      if (d.size() > kExactDigits) return "sym('" + d + "')";
      return exact ? "sym(" + d + ")" : d;
    };
    // A long exponent stays a power, so that no value writes a text of its own size.
    if (exponent > 30 || exponent < -30)
      return "(" + integer(digits, true) + "*sym(10)^(" + std::to_string(exponent) + "))";
    // 1.5e3 has digits 15 and exponent 2 here and prints as sym(1500).
    if (exponent >= 0)
      return integer(digits + std::string(static_cast<std::size_t>(exponent), '0'), true);
    // The denominator may stay a bare number because the numerator is already a sym; from 10^15 on
    // it has 16 digits and is quoted too.
    return "(" + integer(digits, true) + "/" +
           integer("1" + std::string(static_cast<std::size_t>(-exponent), '0'), false) + ")";
  }

  std::string Name(const std::string& name) const {
    // The script's symbols come first, so a part named pi is not printed as the constant.
    if (std::optional<std::string> symbol = syntax_.symbol(name)) return *symbol;
    if (name == "pi") return syntax_.python ? "sp.pi" : "sym(pi)";
    if (name == "i" || name == "j") return syntax_.python ? "sp.I" : "sym(1i)";
    if (name == "Inf" || name == "inf") return syntax_.python ? "sp.oo" : "sym(Inf)";
    return name;
  }

  // A sum or product of many terms is a chain down the left operands, as long as the node has
  // branches: it is walked in a loop, so that no circuit's equation can exhaust the stack.
  void PrintChain(std::size_t index, bool exact, std::string& out) {
    // Holds the operators from the outermost down to the innermost; the second loop runs backwards
    // to write them in reading order.
    std::vector<std::size_t> chain;
    std::size_t k = index;
    for (;;) {
      const Kind kind = e_.Nodes()[k].kind;
      if (kind != Kind::Add && kind != Kind::Sub && kind != Kind::Mul && kind != Kind::Div) break;
      chain.push_back(k);
      // A division of plain integers anywhere in the chain makes its first number exact: 1/2+x
      // prints as sym(1)/2 + x.
      if (kind == Kind::Div) exact = exact || Plain(k);
      k = e_.Nodes()[k].operands[0];
    }
    Print(k, exact, out);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Node& n = e_.Nodes()[*it];
      out += n.kind == Kind::Add   ? " + "
             : n.kind == Kind::Sub ? " - "
             : n.kind == Kind::Mul ? "*"
                                   : "/";
      // Starts without the flag, as the left part is already exact where that was asked for. A
      // right operand that is a plain division sets the flag for itself: x+1/2 gives x + sym(1)/2.
      Print(n.operands[1], false, out);
    }
  }

  void PrintPow(std::size_t base, std::size_t exponent, bool exact, std::string& out) {
    // MATLAB's "^" groups from the left like the tree, so it needs no extra brackets.
    if (!syntax_.python) {
      Print(base, exact, out);
      out += '^';
      Print(exponent, false, out);
      return;
    }
    // Python's ** groups from the right and takes a sign before its exponent as part of it.
    const auto wrapped = [&](std::size_t k) {
      const Kind kind = e_.Nodes()[k].kind;
      return kind == Kind::Pow || kind == Kind::Negate || kind == Kind::Plus;
    };
    // A base that is itself a power gets brackets, so a^b^c becomes (a**b)**c; a signed exponent
    // gets them too, so a^-b becomes a**(-b).
    if (wrapped(base)) out += '(';
    Print(base, exact, out);
    if (wrapped(base)) out += ')';
    out += "**";
    if (wrapped(exponent)) out += '(';
    Print(exponent, false, out);
    if (wrapped(exponent)) out += ')';
  }

  std::string Call(const Node& n, bool exact) {
    std::vector<std::string> args;
    for (std::size_t k : n.operands) {
      // MATLAB evaluates a function of a double in floating point.
      args.emplace_back();
      // sqrt(2) becomes sqrt(sym(2)), while Python keeps sp.sqrt(2), because SymPy converts
      // integer arguments itself.
      Print(k, !syntax_.python && (exact || Plain(k)), args.back());
    }
    const std::string_view pow = syntax_.python ? "**" : "^";
    // Each argument is bracketed so that the square covers all of it: hypot(a+b, c) gives sqrt((a
    // + b)^2 + (c)^2).
    if (n.text == "hypot" && args.size() == 2)
      return std::string(syntax_.python ? "sp.sqrt((" : "sqrt((") + args[0] + ")" +
             std::string(pow) + "2 + (" + args[1] + ")" + std::string(pow) + "2)";
    // The outer brackets keep a neighbouring operator from binding to only one part of the power.
    if (n.text == "power" && args.size() == 2)
      return "((" + args[0] + ")" + std::string(pow) + "(" + args[1] + "))";
    std::string name = n.text;
    if (syntax_.python) {
      // A function absent from the table keeps its own name behind the prefix.
      name = "sp." + n.text;
      for (const FunctionName& f : kSympyFunctions)
        if (f.matlab == n.text) name = std::string(f.python);
      // Written with the base as second argument of sp.log: log10(x) becomes sp.log(x, 10).
      if (n.text == "log10" || n.text == "log2") {
        return "sp.log(" + (args.empty() ? std::string() : args[0]) + ", " +
               (n.text == "log10" ? "10" : "2") + ")";
      }
    }
    std::string out = name + "(";
    for (std::size_t k = 0; k < args.size(); ++k) out += (k ? ", " : "") + args[k];
    return out + ")";
  }

  const TargetExpression& e_;
  const TargetSyntax& syntax_;
  // Parallel to the tree's nodes; true where a subtree consists of plain integers only.
  std::vector<bool> plain_;
};

}  // namespace

std::string PrintTargetExpression(const TargetExpression& e, const TargetSyntax& syntax) {
  std::string out;
  Printer(e, syntax).Print(e.Root(), false, out);
  return out;
}

}  // namespace kes
