#pragma once

#include <string>
#include <string_view>

namespace kes {

// A number as a label shows it: at most 15 significant digits, never an exponent, then a space
// and an SI prefix chosen from floor(ln v / ln 10) in double precision. That quotient falls just
// short of some exact powers of ten, so 1000 is written "1000" with a blank prefix; labels have
// always looked like that. The decimal separator is the user's.
std::string FormatSI(double value, std::string_view decimalSeparator);

// Same, for the number a stored value text begins with ("4.7e3 Ohms" reads as 4700).
std::string FormatSI(std::string_view text, std::string_view decimalSeparator);

// Writes a number with up to 15 significant digits, without trailing zeros or exponent.
std::string PlainNumber(double value, std::string_view decimalSeparator);

}  // namespace kes
