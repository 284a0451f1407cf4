#pragma once

#include <string>
#include <string_view>

namespace kes {

// A number as a label shows it: at most 15 significant digits, never an exponent, then one space
// and the SI prefix of its thousand step, none below 1000 ("4.7 k", "1 k", "470 "). The step is
// that of the decimal digits shown, computed exactly. The decimal separator is the user's.
std::string FormatSI(double value, std::string_view decimalSeparator);

// Same, for the number a stored value text begins with ("4.7e3 Ohms" reads as 4700).
std::string FormatSI(std::string_view text, std::string_view decimalSeparator);

// Writes a number with up to 15 significant digits, without trailing zeros or exponent.
std::string PlainNumber(double value, std::string_view decimalSeparator);

}  // namespace kes
