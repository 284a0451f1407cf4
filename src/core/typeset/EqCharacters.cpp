/*
 * Converts between UTF-8 bytes and code points and tells which code points may form a name.
 * Decoding checks each sequence and steps over bad input byte by byte, while encoding and
 * classifying take one code point at a time and keep no state.
 */
#include "typeset/EqCharacters.h"

namespace kes::typeset {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Latin, Greek and Cyrillic letters beyond ASCII: the scripts names and values are typed in.
bool IsAccentedLetter(char32_t c) {
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  // Leaves out the multiplication and division signs, which sit among the letters of this range.
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  if (c >= 0x100 && c <= 0x24F) return true;
  if (c >= 0x386 && c <= 0x3CE) return c != 0x387 && c != 0x3A2;
  if (c >= 0x400 && c <= 0x4FF) return c < 0x482 || c > 0x489;
  return c >= 0x1E00 && c <= 0x1EFF;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    char32_t min = 0;
    if (b < 0x80) {
      length = 1;
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
      c = b & 0x1F;
      min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      c = b & 0x0F;
      min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      c = b & 0x07;
      min = 0x10000;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = IsContinuation(next);
      c = (c << 6) | (next & 0x3F);
    }
    if (valid && length > 1) valid = c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (valid) {
      out.push_back(c);
      i += length;
    } else {
      out.push_back(kReplacement);
      // Only one byte is skipped, so a character right after a broken lead byte is still read: C3
      // 41 gives U+FFFD, then A.
      ++i;
    }
  }
  return out;
}

// The thresholds pick the shortest form: 0xE9 becomes C3 A9. The argument is not checked, so it
// must be a valid code point.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

bool IsNameCharacter(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c == U'_' || c == U'.') return true;
  return IsAccentedLetter(c);
}

}  // namespace kes::typeset
