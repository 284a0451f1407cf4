#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kes {

// The shortest decimal text that reads back as exactly this number ("4700", "2.2e-08").
std::string ShortestDecimal(double value);

// A SPICE value: a decimal number, an optional scale suffix (f p n u m k meg g t, any case) and
// optional trailing letters naming a unit ("4.7k", "22nF", "1kOhm", "1e3"). Returns the plain
// number it means as shortest decimal text, or nothing when the text is not such a value or the
// number is out of range. The scale is applied to the decimal exponent, never by multiplying,
// so "22n" gives exactly the double nearest to 22e-9.
std::optional<std::string> SpiceValueText(std::string_view text);

}  // namespace kes
