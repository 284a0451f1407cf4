/*
 * Checks a value's text against a small expression grammar and copies it out token by token, or
 * reports what is wrong and at which offset. Reader first scans every character, then descends
 * from Expression through Term, Signed and Power to Primary, with Peek looking one token ahead and
 * Take accepting it into the output. Nothing is computed and no tree is built. A failing level
 * stores its reason in fault_ and returns false, which passes up to Run, where the partial output
 * is dropped. ShownFault turns such a reading into quoted text for a message.
 */
#include "analysis/ValueGrammar.h"

#include <array>
#include <cstdint>

namespace kes {

namespace {

struct Function {
  std::string_view name;
  // The exact number required: both atan2(x) and sin(x, y) are refused.
  int arguments;
};

// The functions of the expression evaluator, and a few of MATLAB's that the symbolic engine
// knows under the same name. Their case matters, as in MATLAB.
constexpr std::array<Function, 36> kFunctions{{
    {"atan2", 2}, {"hypot", 2},   {"power", 2},   {"sqrt", 1},    {"exp", 1},     {"log", 1},
    {"log10", 1}, {"log2", 1},    {"sin", 1},     {"cos", 1},     {"tan", 1},     {"asin", 1},
    {"acos", 1},  {"atan", 1},    {"sinh", 1},    {"cosh", 1},    {"tanh", 1},    {"abs", 1},
    {"real", 1},  {"imag", 1},    {"conj", 1},    {"angle", 1},   {"sign", 1},    {"asinh", 1},
    {"acosh", 1}, {"atanh", 1},   {"erf", 1},     {"erfc", 1},    {"gamma", 1},   {"heaviside", 1},
    {"dirac", 1}, {"besselj", 2}, {"bessely", 2}, {"besseli", 2}, {"besselk", 2}, {"nthroot", 2},
}};

// Accepted as bare names without asking the caller. With a bracket after it, as in s(2), such a
// name is refused because it is no function.
constexpr std::array<std::string_view, 7> kConstants{"s", "t", "pi", "i", "j", "Inf", "inf"};

// Deeper nesting is refused, so that a hostile value cannot exhaust the stack.
constexpr int kMaxNesting = 200;
// Counted in bytes.
constexpr std::size_t kShownSyntax = 40;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Digits and underscores count in first place too, so _x is read as one token and Name can refuse
// it as a whole.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}
// Characters outside this set, line feeds and bytes beyond ASCII among them, are refused before
// any parsing.
bool IsGrammarChar(char c) {
  if (IsNameChar(c) || IsSpace(c)) return true;
  switch (c) {
    case '.':
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '(':
    case ')':
    case ',':
      return true;
    default:
      return false;
  }
}

// Stray: a dot that neither begins nor continues a number.
enum class Kind { Number, Name, Operator, Stray, End };

// Refers to the text by position; the End token has size 0.
struct Token {
  Kind kind;
  std::size_t start;
  std::size_t size;
};

// The width of the UTF-8 sequence at text[at], 0 when it is not a well-formed one.
std::size_t Utf8Width(std::string_view text, std::size_t at, std::uint32_t& code) {
  // Where char is signed, bytes from 0x80 up would be negative and the comparisons below would
  // fail.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t width = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    width = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    width = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    width = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + width > text.size()) return 0;
  for (std::size_t k = 1; k < width; ++k) {
    if ((byte(k) & 0xC0u) != 0x80u) return 0;
    // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(k) & 0x3Fu);
  }
  const std::uint32_t least = width == 2 ? 0x80 : width == 3 ? 0x800 : 0x10000;
  // Refuses overlong forms, surrogates and values above the Unicode range.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return width;
}

class Reader {
 public:
  Reader(std::string_view text, const KnownName& known) : text_(text), known_(known) {}

  ValueReading Run(std::string& out) {
    out.clear();
    // The scan comes first, so a foreign character is reported even when a syntax fault stands to
    // its left: in "2**$" it is the "$".
    for (std::size_t at = 0; at < text_.size(); ++at) {
      if (!IsGrammarChar(text_[at])) return CharacterFault(at);
    }
    // The expression is written from the tokens as they are read, never from the text as given.
    out.reserve(text_.size());
    out_ = &out;
    // Text after a complete expression is a fault, as in "2 3". Unexpected always returns false,
    // so negating it records the fault and enters the branch at once.
    if (!Expression(0) || (Peek().kind != Kind::End && !Unexpected(Peek()))) {
      out.clear();
      return fault_;
    }
    out.append(text_.substr(written_));  // the spaces after the last token
    return {};
  }

 private:
  // Shows a whole UTF-8 character where there is one, and a single byte where the sequence is
  // malformed.
  ValueReading CharacterFault(std::size_t at) {
    std::uint32_t code = 0;
    std::size_t width = 1;
    if (static_cast<unsigned char>(text_[at]) >= 0x80) {
      width = Utf8Width(text_, at, code);
      if (width == 0) width = 1;
    }
    return {ValueFault::Character, std::string(text_.substr(at, width)), at};
  }
  ValueReading SyntaxFault(std::size_t at) {
    // Keeps the first fault. The token is the whole text, since a misplaced symbol says little
    // alone.
    if (fault_.fault == ValueFault::None) fault_ = {ValueFault::Syntax, std::string(text_), at};
    return fault_;
  }
  // A token where it may not stand: a stray dot is shown as the character it is.
  bool Unexpected(const Token& t) {
    if (t.kind == Kind::Stray) {
      fault_ = CharacterFault(t.start);
    } else {
      SyntaxFault(t.start);
    }
    return false;
  }
  bool NameFault(const Token& token) {
    fault_ = {ValueFault::Name, std::string(text_.substr(token.start, token.size)), token.start};
    return false;
  }

  // The next token that is not a space, read once.
  const Token& Peek() {
    // The token stays cached until Take clears peeked_, so repeated looks cost nothing and consume
    // nothing.
    if (peeked_) return current_;
    peeked_ = true;
    std::size_t at = pos_;
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    const std::size_t start = at;
    if (at == text_.size()) {
      current_ = {Kind::End, start, 0};
      return current_;
    }
    const char c = text_[at];
    Kind kind = Kind::Operator;
    // A dot begins a number only when a digit follows, but it may end one: ".5" and "5." pass.
    if (IsDigit(c) || (c == '.' && at + 1 < text_.size() && IsDigit(text_[at + 1]))) {
      while (at < text_.size() && IsDigit(text_[at])) ++at;
      if (at < text_.size() && text_[at] == '.') {
        ++at;
        while (at < text_.size() && IsDigit(text_[at])) ++at;
      }
      if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
        // The exponent is taken only if digits follow. In "2e" the number ends at 2, and the e
        // becomes a name with no place there.
        std::size_t look = at + 1;
        if (look < text_.size() && (text_[look] == '+' || text_[look] == '-')) ++look;
        if (look < text_.size() && IsDigit(text_[look])) {
          at = look;
          while (at < text_.size() && IsDigit(text_[at])) ++at;
        }
      }
      kind = Kind::Number;
    } else if (IsNameChar(c)) {
      while (at < text_.size() && IsNameChar(text_[at])) ++at;
      kind = Kind::Name;
    } else {
      if (c == '.') kind = Kind::Stray;
      ++at;
    }
    current_ = {kind, start, at - start};
    return current_;
  }
  // Accepts the token peeked at: it is written out with the spaces before it.
  void Take() {
    const std::size_t end = current_.start + current_.size;
    // Copies from the end of the previous token, which brings the spaces between along.
    out_->append(text_.substr(written_, end - written_));
    written_ = pos_ = end;
    peeked_ = false;
  }
  bool PeekOperator(char op) {
    const Token& t = Peek();
    return t.kind == Kind::Operator && text_[t.start] == op;
  }
  std::string_view TextOf(const Token& t) const { return text_.substr(t.start, t.size); }

  // expression := term (("+" | "-") term)*
  bool Expression(int depth) {
    // The depth grows with each bracket and function argument; sums, products and signs are read
    // in loops at the same depth.
    if (depth > kMaxNesting) {
      SyntaxFault(Peek().start);
      return false;
    }
    if (!Term(depth)) return false;
    while (PeekOperator('+') || PeekOperator('-')) {
      Take();
      if (!Term(depth)) return false;
    }
    return true;
  }

  // term := signed (("*" | "/") signed)*
  bool Term(int depth) {
    if (!Signed(depth)) return false;
    while (PeekOperator('*') || PeekOperator('/')) {
      Take();
      if (!Signed(depth)) return false;
    }
    return true;
  }

  // signed := ("+" | "-")* power
  bool Signed(int depth) {
    while (PeekOperator('+') || PeekOperator('-')) Take();
    return Power(depth);
  }

  // power := primary ("^" ("+" | "-")* primary)*
  bool Power(int depth) {
    if (!Primary(depth)) return false;
    // Like the expression reader for the scripts, this lets a signed exponent be followed by
    // another "^", as in 2^-3^2.
    while (PeekOperator('^')) {
      Take();
      while (PeekOperator('+') || PeekOperator('-')) Take();
      if (!Primary(depth)) return false;
    }
    return true;
  }

  bool Primary(int depth) {
    // A copy, because later calls of Peek overwrite current_ while Name still needs this token for
    // its faults.
    const Token t = Peek();
    if (t.kind == Kind::Number) {
      Take();
      return true;
    }
    if (t.kind == Kind::Name) return Name(t, depth);
    if (PeekOperator('(')) {
      Take();
      if (!Expression(depth + 1)) return false;
      // For "(1" the fault lies at the end of the text, where the bracket is missing.
      if (!PeekOperator(')')) return Unexpected(Peek());
      Take();
      return true;
    }
    return Unexpected(t);
  }

  bool Name(const Token& t, int depth) {
    const std::string_view name = TextOf(t);
    // Tested before known_ is asked, so a leading underscore or a double one is refused even in a
    // name the caller knows.
    if (!IsLetter(name.front()) || name.find("__") != std::string_view::npos) return NameFault(t);
    Take();
    // A bracket after a name always means a call, so a known part name followed by "(" is refused,
    // with the fault placed on the name.
    if (PeekOperator('(')) {
      const Function* f = nullptr;
      for (const Function& candidate : kFunctions) {
        if (candidate.name == name) f = &candidate;
      }
      if (!f) return NameFault(t);
      Take();
      // Demands exactly the listed number of arguments: one too many fails at its comma, one too
      // few at the closing bracket.
      for (int a = 0; a < f->arguments; ++a) {
        if (a > 0) {
          if (!PeekOperator(',')) return Unexpected(Peek());
          Take();
        }
        if (!Expression(depth + 1)) return false;
      }
      if (!PeekOperator(')')) return Unexpected(Peek());
      Take();
      return true;
    }
    for (std::string_view constant : kConstants) {
      if (constant == name) return true;
    }
    // An empty known_ is allowed and leaves only the constants; calling it without the test would
    // throw.
    if (known_ && known_(name)) return true;
    return NameFault(t);
  }

  std::string_view text_;
  const KnownName& known_;
  std::string* out_ = nullptr;
  std::size_t pos_ = 0;      // where the next token is looked for
  std::size_t written_ = 0;  // how much of the text the tokens taken have written out
  Token current_{Kind::End, 0, 0};
  bool peeked_ = false;
  ValueReading fault_;
};

// Writes a fixed width from the highest digit down, padded with zeros: Hex(9, 2) gives "09".
std::string Hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int d = digits - 1; d >= 0; --d) out += kDigits[(value >> (4 * d)) & 0xFu];
  return out;
}

}  // namespace

// Each value gets its own Reader. text must not refer to the storage of out, which is cleared
// before the text is read.
ValueReading ReadValue(std::string_view text, const KnownName& known, std::string& out) {
  return Reader(text, known).Run(out);
}

std::string ShownFault(const ValueReading& reading) {
  const std::string& token = reading.token;
  if (reading.fault == ValueFault::Syntax) {
    // Syntax faults arise only after the character scan, so the text is plain ASCII and cutting it
    // cannot split a character.
    if (token.size() <= kShownSyntax) return "\"" + token + "\"";
    return "\"" + token.substr(0, kShownSyntax) + "...\"";
  }
  if (token.size() == 1) {
    const auto c = static_cast<unsigned char>(token[0]);
    if (c == '\n') return "\"\\n\"";
    if (c == '\r') return "\"\\r\"";
    // Control characters and lone bytes of malformed UTF-8 are written as codes, such as "\xFF".
    if (c < 0x20 || c >= 0x7F) return "\"\\x" + Hex(c, 2) + "\"";
    return "\"" + token + "\"";
  }
  std::uint32_t code = 0;
  // Only a foreign character gets its code point, as in U+20AC; names are shown as they stand.
  if (reading.fault == ValueFault::Character && Utf8Width(token, 0, code) == token.size()) {
    return "\"" + token + "\" (U+" + Hex(code, code > 0xFFFF ? 6 : 4) + ")";
  }
  return "\"" + token + "\"";
}

}  // namespace kes
