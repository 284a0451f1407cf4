#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kes {

// The grammar of a part's value or formula in an equation. The symbolic engine that reads the
// equations evaluates what it parses, so a value stands there only as an expression of this
// closed grammar, rebuilt from the tokens read:
//   numbers: digits with an optional fraction (1, 0.7, .5, 5.) and exponent (1E+15, 2.2e-08);
//   names: a letter, then letters, digits and single underscores, that the caller knows, or
//   one of the constants s, t, pi, i, j, Inf, inf;
//   calls of the functions in the list of ValueGrammar.cpp, with their number of arguments;
//   + - * / ^, signs before an operand, parentheses, commas between arguments, spaces, tabs.
// Nothing else: no quotes, #, %, !, =, brackets, @, backslashes, dots outside numbers, names
// with "__", non-ASCII characters or control characters.

enum class ValueFault {
  None,
  Character,  // a character outside the grammar; token is that character (one code point)
  Name,       // an unknown name or function, or one with "__"; token is the name
  Syntax      // the tokens do not form an expression; token is the whole text
};

struct ValueReading {
  ValueFault fault = ValueFault::None;
  std::string token;
  std::size_t at = 0;  // byte offset of the fault
};

// Whether a bare name (not a constant, not called) stands for something of the circuit.
using KnownName = std::function<bool(std::string_view name)>;

// Reads text; on success writes into out the expression rebuilt from its tokens (for an
// accepted text the same bytes), otherwise leaves out empty and says what is wrong.
ValueReading ReadValue(std::string_view text, const KnownName& known, std::string& out);

// A fault's token as the refusal shows it: between double quotes, a line feed as \n, a carriage
// return as \r, another control character or a stray byte as \xNN, a non-ASCII character
// followed by its code point ("＋" (U+FF0B)); a syntax fault's text cut after 40 characters.
std::string ShownFault(const ValueReading& reading);

}  // namespace kes
