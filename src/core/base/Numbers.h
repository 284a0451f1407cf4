#pragma once

#include <string_view>

namespace kes {

// A text reads as a number when it is a decimal number as a user would type it: optional spaces
// around it, an optional sign, digits with at most one decimal point, an optional exponent
// ("7", "+4", "2.5", "1e3"). The empty text does not.
bool ReadsAsNumber(std::string_view text);

// The value of the longest leading part of the text that reads as a number; 0 when there is none
// ("007" is 7, "1e3" is 1000, "12abc" is 12).
double LeadingNumber(std::string_view text);

// Nearest whole number, halves to even.
long long RoundHalfEven(double value);

}  // namespace kes
