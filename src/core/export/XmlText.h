#pragma once

#include <string>
#include <string_view>

namespace kes {

// Text fit for an XML element or attribute: the five special characters escaped, bytes that are
// not UTF-8 and the control characters XML 1.0 forbids replaced by U+FFFD, so that any label a
// user typed gives a well-formed document.
std::string XmlEscaped(std::string_view text);

}  // namespace kes
