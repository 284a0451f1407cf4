/*
 * Turns arbitrary bytes and numbers into text that can stand in an XML or SVG document. XmlEscaped
 * takes one character at a time off the front of its input, and Utf8Length tells it how many bytes
 * that character spans, or 0 when the bytes there are malformed. SvgNumber works on its own.
 */
#include "export/XmlText.h"

#include <cstdio>

namespace kes {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
size_t Utf8Length(std::string_view s, char32_t& code) {
  // Reads s[0] at once, so s must not be empty. The cast matters where char is signed: 0xC3 would
  // otherwise compare as a negative number.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  size_t n = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // C0 and C1 could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(i) & 0x3F);
  }
  // E0 80 80 has the right bit pattern but decodes to 0, which one byte can hold.
  const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF) return 0;
  return n;
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t code = 0;
    const size_t n = Utf8Length(text, code);
    if (n == 0 || (code < 0x20 && code != '\t' && code != '\n' && code != '\r')) {
      out += kReplacement;
      // A malformed start costs one byte only, so E2 41 gives U+FFFD followed by "A".
      text.remove_prefix(n == 0 ? 1 : n);
      continue;
    }
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

std::string SvgNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  // Two decimals guarantee a point that stops the stripping of zeros: "10.00" becomes "10.", then
  // "10".
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // -0.001 prints as "-0.00" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace kes
