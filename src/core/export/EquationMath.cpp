/*
 * Reads an equation's text into a tree of MathNode by recursive descent and writes that tree as
 * LaTeX or as presentation MathML. Reader goes down from Sum through Product, Unary and Power to
 * Primary, from the weakest operators to the strongest, and all levels share one position, one
 * depth count and one error. Parentheses leave no node in the tree; both writers put them back
 * where Strength shows that a child binds too weakly for its place. The functions that take
 * equation text read it first and return an error with empty text when the reading gives no tree.
 */
#include "export/EquationMath.h"

#include <cctype>
#include <utility>

#include "export/XmlText.h"

namespace kes {
namespace {

using Kind = MathNode::Kind;
using NodePtr = std::unique_ptr<MathNode>;

// Deeper nesting is refused, so hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 200;

NodePtr Make(Kind kind, std::string text = {}) {
  auto node = std::make_unique<MathNode>();
  node->kind = kind;
  node->text = std::move(text);
  return node;
}

// Takes over the operands. With b left null the node gets a single operand, as Negate needs.
NodePtr Make(Kind kind, NodePtr a, NodePtr b = nullptr) {
  NodePtr node = Make(kind);
  node->args.push_back(std::move(a));
  if (b) node->args.push_back(std::move(b));
  return node;
}

// The casts here and below matter: the character tests of the C library are undefined for a
// negative char, which a byte of non-ASCII text can be.
bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Good for one reading: a failure is final, since the null result travels up through the callers
// and neither error_ nor depth_ is put back.
class Reader {
 public:
  // Keeps a view, so the text must live until Read returns. The nodes hold copies of their piece
  // of it, so the tree may outlive the text.
  explicit Reader(std::string_view text) : text_(text) {}

  MathReading Read() {
    NodePtr left = Sum();
    // At most one "=" is taken: in "a=b=c" the second one is left over and refused below as an
    // unexpected character.
    if (left && Peek() == '=') {
      ++pos_;
      NodePtr right = Sum();
      if (right)
        left = Make(Kind::Equals, std::move(left), std::move(right));
      else
        left = nullptr;
    }
    if (left && Peek() != '\0') Fail("unexpected character");
    // Leftover text sets the error while left still holds a tree, so the error decides, and a
    // caller never gets both.
    if (!error_.empty()) return {nullptr, error_};
    return {std::move(left), {}};
  }

 private:
  // Leaves pos_ on the character it returns, past any blanks, so a caller takes that character
  // with a plain ++pos_. A line break is not skipped and ends up as an unexpected character.
  char Peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  NodePtr Fail(std::string_view what) {
    // The first error stays, as it is the closest to the cause. The position is where reading
    // stands now: "a +" ends with pos_ 3 and reports character 4. Null is returned so that callers
    // can fail in one statement.
    if (error_.empty()) error_ = std::string(what) + " at character " + std::to_string(pos_ + 1);
    return nullptr;
  }
  // Counts one level of recursion; whoever gets true must take it off again on success. Failing
  // paths leave the count raised, which does no harm because the reading is over.
  bool Deeper() {
    if (++depth_ <= kMaxDepth) return true;
    Fail("nesting too deep");
    return false;
  }

  // Each pair of parentheses comes back here, so this is where their nesting is counted. The
  // outermost Sum takes one level, so 199 nested pairs still read and the 200th is refused.
  NodePtr Sum() {
    if (!Deeper()) return nullptr;
    NodePtr left = Product();
    while (left) {
      const char c = Peek();
      if (c != '+' && c != '-') break;
      ++pos_;
      NodePtr right = Product();
      if (!right) return nullptr;
      // The tree so far becomes the left operand, so "a-b-c" groups as (a-b)-c.
      left = Make(c == '+' ? Kind::Add : Kind::Sub, std::move(left), std::move(right));
    }
    --depth_;
    return left;
  }

  NodePtr Product() {
    NodePtr left = Unary();
    while (left) {
      char c = Peek();
      // For ".*" and "./" the dot is stepped over and the element-wise form gives the same node as
      // the plain one. Any other dot stays unread, and the loop ends on it.
      if (c == '.' && pos_ + 1 < text_.size() && (text_[pos_ + 1] == '*' || text_[pos_ + 1] == '/'))
        c = text_[++pos_];
      if (c != '*' && c != '/') break;
      ++pos_;
      NodePtr right = Unary();
      if (!right) return nullptr;
      left = Make(c == '*' ? Kind::Mul : Kind::Div, std::move(left), std::move(right));
    }
    return left;
  }

  // A sign binds weaker than a power but stronger than a product: "-a^2" negates the whole power,
  // while "-a*b" is the product of -a and b. A plus sign leaves no node.
  NodePtr Unary() {
    const char c = Peek();
    if (c == '-' || c == '+') {
      ++pos_;
      // A run of signs such as "---a" recurses here without passing through Sum, so it needs a
      // count of its own.
      if (!Deeper()) return nullptr;
      NodePtr operand = Unary();
      --depth_;
      if (!operand) return nullptr;
      return c == '-' ? Make(Kind::Negate, std::move(operand)) : std::move(operand);
    }
    return Power();
  }

  NodePtr Power() {
    NodePtr base = Primary();
    // Powers group from the left: "a^b^c" is read as (a^b)^c. The exponent is a Primary, so
    // anything longer than a name, number or call has to stand in parentheses.
    while (base) {
      char c = Peek();
      if (c == '.' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '^') c = text_[++pos_];
      if (c != '^') break;
      ++pos_;
      // A sign may follow the power operator ("s^-1"), and binds to the exponent alone.
      const char sign = Peek();
      if (sign == '-' || sign == '+') ++pos_;
      NodePtr exponent = Primary();
      if (!exponent) return nullptr;
      // Negated before the power is built: "2^-3^2" becomes (2^(-3))^2.
      if (sign == '-') exponent = Make(Kind::Negate, std::move(exponent));
      base = Make(Kind::Pow, std::move(base), std::move(exponent));
    }
    return base;
  }

  // Reads an operand that needs no operator: a group, a number, a name or a call. The first
  // character settles which, and a character that starts none of them is the error.
  NodePtr Primary() {
    const char c = Peek();
    if (c == '(') {
      ++pos_;
      NodePtr inner = Sum();
      if (!inner) return nullptr;
      if (Peek() != ')') return Fail("missing \")\"");
      ++pos_;
      return inner;
    }
    if (IsDigit(c) || (c == '.' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])))
      return Number();
    if (IsNameStart(c)) {
      const size_t start = pos_;
      while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
      std::string name(text_.substr(start, pos_ - start));
      // Peek skips blanks, so "sin (x)" is a call just like "sin(x)".
      if (Peek() != '(') return Make(Kind::Name, std::move(name));
      ++pos_;
      // A call costs two levels, this one and that of the argument's Sum, so 99 calls can be
      // nested around a name.
      if (!Deeper()) return nullptr;
      NodePtr call = Make(Kind::Call, std::move(name));
      for (;;) {
        // At least one argument is required: in "f()" the Sum meets ")" and fails.
        NodePtr arg = Sum();
        if (!arg) return nullptr;
        call->args.push_back(std::move(arg));
        const char next = Peek();
        ++pos_;
        if (next == ')') break;
        if (next != ',') {
          // Steps back so that the error names the offending character and not the one after it.
          --pos_;
          return Fail("missing \")\"");
        }
      }
      --depth_;
      return call;
    }
    return Fail(c == '\0' ? "unexpected end" : "unexpected character");
  }

  NodePtr Number() {
    const size_t start = pos_;
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      // Looks ahead with p and moves pos_ only when a digit follows, so "2e-3" is one number,
      // while in "2e" the number is "2" and the "e" stays unread.
      size_t p = pos_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (p < text_.size() && IsDigit(text_[p])) {
        pos_ = p;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      }
    }
    return Make(Kind::Number, std::string(text_.substr(start, pos_ - start)));
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

// Binding strength: a child weaker than its place needs parentheses.
int Strength(const MathNode& n) {
  // The values matter only against the strength that LatexChild and MathMlChild are asked for, so
  // a change here must be checked against those calls. Both writers share this order, which keeps
  // their parentheses alike.
  switch (n.kind) {
    case Kind::Equals:
      return 0;
    case Kind::Add:
    case Kind::Sub:
      return 1;
    case Kind::Negate:
      return 2;
    case Kind::Mul:
      return 3;
    case Kind::Div:
      return 5;  // drawn as a fraction: never needs parentheses
    case Kind::Pow:
      return 4;
    case Kind::Number:  // with an exponent it is written as a product with a power of ten
      return n.text.find_first_of("eE") == std::string::npos ? 6 : 3;
    default:
      return 6;
  }
}

struct NumberParts {
  std::string mantissa;
  std::string exponent;  // empty without one; its sign kept, leading zeros dropped
};

// Splits at the "e" and tidies the exponent for display: "1e-06" gives "1" and "-6", "2E+03" gives
// "2" and "3". The last digit is kept even when it is a zero, so "5e0" still has the exponent "0"
// and is not taken for a number without one.
NumberParts SplitNumber(std::string_view text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return {std::string(text), {}};
  std::string_view exp = text.substr(e + 1);
  std::string sign;
  if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
    if (exp[0] == '-') sign = "-";
    exp.remove_prefix(1);
  }
  while (exp.size() > 1 && exp[0] == '0') exp.remove_prefix(1);
  return {std::string(text.substr(0, e)), sign + std::string(exp)};
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}
bool AllLetters(std::string_view s) {
  // Empty text is no word. SplitName relies on this to show "_x", with nothing before the bar, and
  // "12", with no letters, as they are.
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// ---- LaTeX

std::string LatexEscaped(std::string_view s) {
  // Names as read hold letters, digits and "_", and of these LaTeX gives a meaning of its own to
  // "_" alone.
  std::string out;
  for (char c : s) {
    if (c == '_')
      out += "\\_";
    else
      out += c;
  }
  return out;
}

std::string LatexName(std::string_view name) {
  // These two come before SplitName, which would give "pi" and "Inf" back as upright words.
  if (name == "pi") return "\\pi";
  if (name == "Inf") return "\\infty";
  const NameParts p = SplitName(name);
  std::string out = p.upright ? "\\mathrm{" + LatexEscaped(p.main) + "}" : LatexEscaped(p.main);
  if (!p.sub.empty()) {
    // Digits and a single character go in as they are; a longer subscript such as "B,Q1" is set
    // upright so that it does not look like a product of letters.
    const bool plain = AllDigits(p.sub) || p.sub.size() == 1;
    out += "_{" + (plain ? p.sub : "\\mathrm{" + LatexEscaped(p.sub) + "}") + "}";
  }
  return out;
}

std::string Latex(const MathNode& n);

// Parentheses appear when the child is weaker than its place asks. Equal strength goes without
// them.
std::string LatexChild(const MathNode& child, int needed) {
  const std::string inner = Latex(child);
  return Strength(child) < needed ? "\\left(" + inner + "\\right)" : inner;
}

std::string Latex(const MathNode& n) {
  switch (n.kind) {
    case Kind::Number: {
      const NumberParts p = SplitNumber(n.text);
      if (p.exponent.empty()) return p.mantissa;
      return p.mantissa + " \\cdot 10^{" + p.exponent + "}";
    }
    case Kind::Name:
      return LatexName(n.text);
    case Kind::Negate:
      // Asking for 3 keeps two signs apart: -(-a) has a child of strength 2 and gets parentheses.
      // A product has 3 and gets none, which leaves the value of -(a*b) unchanged.
      return "-" + LatexChild(*n.args[0], 3);
    case Kind::Add:
      return Latex(*n.args[0]) + " + " + LatexChild(*n.args[1], 3);
    case Kind::Sub:
      // The left side needs no parentheses because sums group from the left. The right side asks
      // for 3, so a-(b+c) keeps its parentheses and a negated term is never written right after
      // the operator.
      return Latex(*n.args[0]) + " - " + LatexChild(*n.args[1], 3);
    case Kind::Mul:
      // The left factor may start with a minus, the right one may not: (-a)*b is written without
      // parentheses, a*(-b) with them.
      return LatexChild(*n.args[0], 2) + " \\cdot " + LatexChild(*n.args[1], 3);
    case Kind::Div:
      return "\\frac{" + Latex(*n.args[0]) + "}{" + Latex(*n.args[1]) + "}";
    case Kind::Pow:
      // The base asks for 6, the strength of a name, plain number or call. A fraction (5), another
      // power (4) and a number such as 2e3 (3) therefore get parentheses. The exponent needs none,
      // as the braces and its raised place group it.
      return LatexChild(*n.args[0], 6) + "^{" + Latex(*n.args[1]) + "}";
    case Kind::Equals:
      return Latex(*n.args[0]) + " = " + Latex(*n.args[1]);
    case Kind::Call: {
      // With any other count of arguments, sqrt is written as an ordinary call.
      if (n.text == "sqrt" && n.args.size() == 1) return "\\sqrt{" + Latex(*n.args[0]) + "}";
      static const std::vector<std::string_view> known{"sin", "cos",  "tan",  "exp",
                                                       "log", "sinh", "cosh", "tanh"};
      std::string out;
      bool isKnown = false;
      for (std::string_view k : known) isKnown |= n.text == k;
      // The listed functions have LaTeX commands of their own; other names go through
      // \operatorname, which amsmath provides.
      out = isKnown ? "\\" + n.text : "\\operatorname{" + LatexEscaped(n.text) + "}";
      out += "\\left(";
      for (size_t i = 0; i < n.args.size(); ++i) out += (i ? ", " : "") + Latex(*n.args[i]);
      return out + "\\right)";
    }
  }
  return {};
}

// ---- MathML

std::string Mi(std::string_view s, bool upright) {
  // MathML shows a one-character <mi> in italics and a longer one upright, so the variant has to
  // be stated just for a single upright character. Names that are not upright come from SplitName
  // with one letter, and the default suits them.
  if (upright && s.size() > 1) return "<mi>" + XmlEscaped(s) + "</mi>";  // upright by default
  if (upright) return "<mi mathvariant=\"normal\">" + XmlEscaped(s) + "</mi>";
  return "<mi>" + XmlEscaped(s) + "</mi>";
}

std::string MathMlName(std::string_view name) {
  if (name == "pi") return "<mi>&#x3C0;</mi>";
  if (name == "Inf") return "<mi>&#x221E;</mi>";
  const NameParts p = SplitName(name);
  const std::string main = Mi(p.main, p.upright);
  if (p.sub.empty()) return main;
  const std::string sub = AllDigits(p.sub) ? "<mn>" + p.sub + "</mn>" : Mi(p.sub, true);
  return "<msub>" + main + sub + "</msub>";
}

// The operator goes in unescaped, because callers pass character references that escaping would
// turn into visible text.
std::string Mo(std::string_view op) {
  return "<mo>" + std::string(op) + "</mo>";
}

std::string MathMl(const MathNode& n);

std::string MathMlChild(const MathNode& child, int needed) {
  const std::string inner = MathMl(child);
  if (Strength(child) < needed) return "<mrow>" + Mo("(") + inner + Mo(")") + "</mrow>";
  return inner;
}

// Returns exactly one element for any kind of node. <mfrac>, <msup> and <msub> take their children
// by position, two of them, so a branch that returned loose siblings would shift a numerator or an
// exponent out of its place.
std::string MathMl(const MathNode& n) {
  constexpr std::string_view kMinus = "&#x2212;", kDot = "&#x22C5;";
  switch (n.kind) {
    case Kind::Number: {
      const NumberParts p = SplitNumber(n.text);
      if (p.exponent.empty()) return "<mn>" + p.mantissa + "</mn>";
      // The sign becomes an operator with a true minus, and the <mrow> makes sign and digits one
      // child for the <msup> below.
      std::string exponent = p.exponent[0] == '-' ? "<mrow>" + Mo(kMinus) + "<mn>" +
                                                        p.exponent.substr(1) + "</mn></mrow>"
                                                  : "<mn>" + p.exponent + "</mn>";
      return "<mrow><mn>" + p.mantissa + "</mn>" + Mo(kDot) + "<msup><mn>10</mn>" + exponent +
             "</msup></mrow>";
    }
    case Kind::Name:
      return MathMlName(n.text);
    case Kind::Negate:
      return "<mrow>" + Mo(kMinus) + MathMlChild(*n.args[0], 3) + "</mrow>";
    case Kind::Add:
      return "<mrow>" + MathMl(*n.args[0]) + Mo("+") + MathMlChild(*n.args[1], 3) + "</mrow>";
    case Kind::Sub:
      return "<mrow>" + MathMl(*n.args[0]) + Mo(kMinus) + MathMlChild(*n.args[1], 3) + "</mrow>";
    case Kind::Mul:
      return "<mrow>" + MathMlChild(*n.args[0], 2) + Mo(kDot) + MathMlChild(*n.args[1], 3) +
             "</mrow>";
    case Kind::Div:
      return "<mfrac>" + MathMl(*n.args[0]) + MathMl(*n.args[1]) + "</mfrac>";
    case Kind::Pow:
      return "<msup>" + MathMlChild(*n.args[0], 6) + MathMl(*n.args[1]) + "</msup>";
    case Kind::Equals:
      return "<mrow>" + MathMl(*n.args[0]) + Mo("=") + MathMl(*n.args[1]) + "</mrow>";
    case Kind::Call: {
      if (n.text == "sqrt" && n.args.size() == 1)
        return "<msqrt>" + MathMl(*n.args[0]) + "</msqrt>";
      // The invisible function application operator stands between the name and its arguments, so
      // that the pair does not read as a product.
      std::string out = "<mrow>" + Mi(n.text, true) + Mo("&#x2061;") + Mo("(");
      for (size_t i = 0; i < n.args.size(); ++i) out += (i ? Mo(",") : "") + MathMl(*n.args[i]);
      return out + Mo(")") + "</mrow>";
    }
  }
  return {};
}

}  // namespace

MathReading ReadMath(std::string_view text) {
  return Reader(text).Read();
}

NameParts SplitName(std::string_view name) {
  const size_t bar = name.find('_');
  if (bar != std::string_view::npos) {
    // "IB_Q1": a current or voltage of a part, the letter, what it is, and whose.
    const std::string_view head = name.substr(0, bar), owner = name.substr(bar + 1);
    // Up to three letters before a single bar count as a quantity and its owner. "Vout_1" with
    // four letters and "I_a_b" with two bars are shown whole.
    if (head.size() <= 3 && AllLetters(head) && !owner.empty() &&
        owner.find('_') == std::string_view::npos) {
      // The comma belongs to the letters before it: "IB_Q1" gives "B,Q1", while "V_R1" has none
      // and gives "R1".
      std::string sub = head.size() > 1 ? std::string(head.substr(1)) + "," : std::string();
      return {std::string(head.substr(0, 1)), false, sub + std::string(owner)};
    }
    return {std::string(name), true, {}};
  }
  // Without a bar, the digits at the end become the subscript. What is left must be letters alone,
  // so "R1a" and "x2y3" are shown whole.
  size_t digits = name.size();
  while (digits > 0 && IsDigit(name[digits - 1])) --digits;
  const std::string_view letters = name.substr(0, digits);
  if (!AllLetters(letters)) return {std::string(name), true, {}};
  return {std::string(letters), letters.size() > 1, std::string(name.substr(digits))};
}

std::string MathLatex(const MathNode& node) {
  return Latex(node);
}

std::string MathMathMl(const MathNode& node) {
  return MathMl(node);
}

namespace {

// Each item read as "unknown" and "equation", or the error naming the first that does not read.
template <class Write>
std::string EachItem(const std::vector<EquationItem>& items, Write write) {
  // Items before a faulty one have already been written when the error comes back, so callers must
  // check the error and drop what they gathered.
  for (const EquationItem& item : items) {
    const MathReading unknown = ReadMath(item.unknown);
    const MathReading equation = ReadMath(item.equation);
    if (!unknown.tree || !equation.tree)
      return "the equation of " + item.unknown +
             " does not read as arithmetic: " + (unknown.tree ? equation.error : unknown.error);
    // The trees belong to this round of the loop; write must not keep references to them.
    write(*unknown.tree, *equation.tree);
  }
  return {};
}

}  // namespace

ExportText EquationLatex(std::string_view equation) {
  const MathReading r = ReadMath(equation);
  if (!r.tree) return {{}, "the equation does not read as arithmetic: " + r.error};
  return {Latex(*r.tree), {}};
}

ExportText EquationMathMlElement(std::string_view equation) {
  const MathReading r = ReadMath(equation);
  if (!r.tree) return {{}, "the equation does not read as arithmetic: " + r.error};
  return {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">" +
              MathMl(*r.tree) + "</math>",
          {}};
}

ExportText EquationsLatexDocument(const std::vector<EquationItem>& items) {
  std::string body;
  const std::string error = EachItem(items, [&](const MathNode& unknown, const MathNode& eq) {
    // The unknown on the left, the equations aligned on their "=".
    const bool split = eq.kind == Kind::Equals;
    // The row break goes before a row and not after it, as one after the last row would add an
    // empty line.
    if (!body.empty()) body += " \\\\\n";
    // Both forms put three "&" in the row, so the columns agree. An equation without "=" leaves
    // the third column empty and starts where the others have their "=".
    body += "  " + Latex(unknown) + " &\\colon & " +
            (split ? Latex(*eq.args[0]) + " &= " + Latex(*eq.args[1]) : "&" + Latex(eq));
  });
  if (!error.empty()) return {{}, error};
  std::string out =
      "\\documentclass{article}\n"
      "\\usepackage{amsmath}\n"
      "\\allowdisplaybreaks\n"
      "\\begin{document}\n";
  // An empty list gives a document without the align* block.
  if (items.empty()) return {out + "\\end{document}\n", {}};
  return {out + "\\begin{align*}\n" + body + "\n\\end{align*}\n\\end{document}\n", {}};
}

ExportText EquationsMathMlDocument(const std::vector<EquationItem>& items) {
  std::string rows;
  const std::string error = EachItem(items, [&](const MathNode& unknown, const MathNode& eq) {
    // The equation stays whole in its cell, so these rows line up at the equation's left edge and
    // not on the "=".
    rows += "<mtr><mtd>" + MathMl(unknown) + "</mtd><mtd>" + MathMl(eq) + "</mtd></mtr>\n";
  });
  if (!error.empty()) return {{}, error};
  return {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">\n"
      "<mtable columnalign=\"right left\" columnspacing=\"2em\">\n" +
          rows + "</mtable>\n</math>\n",
      {}};
}

}  // namespace kes
