#pragma once

#include <string>
#include <string_view>

namespace kes {

// Text fit for an XML element or attribute: the five special characters escaped, bytes that are
// not UTF-8 and the control characters XML 1.0 forbids replaced by U+FFFD, so that any label a
// user typed gives a well-formed document.
std::string XmlEscaped(std::string_view text);

// A coordinate or length for SVG: short and exact enough, a hundredth of a pixel with trailing
// zeros dropped ("12.5", "3", never "-0").
std::string SvgNumber(double v);

}  // namespace kes
