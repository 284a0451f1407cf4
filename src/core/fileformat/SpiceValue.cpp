/*
 * Turns SPICE value texts into plain decimal numbers. A value is rebuilt as sign, digits and one
 * exponent that already includes the scale suffix, so from_chars rounds only once, and the
 * resulting double is then printed in its shortest form. No state is kept between calls, and a
 * text that does not fit gives nullopt.
 */
#include "fileformat/SpiceValue.h"
#include "base/TextCase.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kes {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The power of ten of a scale suffix at the start of the letters, and how many letters it takes.
std::pair<int, size_t> ScaleSuffix(std::string_view letters) {
  // Tested before the switch, where "meg" would match 'm' and mean 1e-3 instead of 1e6.
  if (letters.size() >= 3 && FoldChar(letters[0]) == 'm' && FoldChar(letters[1]) == 'e' &&
      FoldChar(letters[2]) == 'g')
    return {6, 3};
  if (letters.empty()) return {0, 0};
  switch (FoldChar(letters[0])) {
    case 'f':
      return {-15, 1};
    case 'p':
      return {-12, 1};
    case 'n':
      return {-9, 1};
    case 'u':
      return {-6, 1};
    case 'm':
      return {-3, 1};
    case 'k':
      return {3, 1};
    case 'g':
      return {9, 1};
    case 't':
      return {12, 1};
    default:
      return {0, 0};
  }
}

}  // namespace

std::string ShortestDecimal(double value) {
  if (value == 0) value = 0;  // no "-0"
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  if (ec != std::errc()) return "0";
  return std::string(buf.data(), end);
}

std::optional<std::string> SpiceValueText(std::string_view text) {
  size_t i = 0;
  std::string number;
  // from_chars takes no leading "+".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" are refused.
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    size_t start = j;
    // Six digits at most keep the sum far from overflow; a seventh makes the check below refuse
    // the text, as does an "e" without digits.
    while (j < text.size() && IsDigit(text[j]) && j - start < 6)
      exponent = exponent * 10 + (text[j++] - '0');
    if (j == start || (j < text.size() && IsDigit(text[j]))) return std::nullopt;
    if (negative) exponent = -exponent;
    i = j;
  }
  std::string_view letters = text.substr(i);
  for (char c : letters)
    if (!IsLetter(c)) return std::nullopt;
  // "2.2e3k" adds 3 and 3, so the text parsed is "2.2e6"; letters that are no suffix add 0.
  exponent += ScaleSuffix(letters).first;
  number += 'e' + std::to_string(exponent);
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return ShortestDecimal(value);
}

}  // namespace kes
