/*
 * Recognises decimal numbers in text and rounds doubles to whole numbers. NumberLength alone
 * decides what counts as a number: ReadsAsNumber lets only spaces or tabs surround it, while
 * LeadingNumber converts it and ignores what follows. No state is kept between calls.
 */
#include "base/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kes {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Length of the number that starts at `from` (sign, digits with one point, exponent), or 0.
std::size_t NumberLength(std::string_view t, std::size_t from) {
  std::size_t i = from;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < t.size() && IsDigit(t[j])) ++j, ++expDigits;
    // An exponent counts only when it has digits, so "2e+" has length 1 and the rest is left over.
    if (expDigits > 0) i = j;
  }
  return i - from;
}

}  // namespace

bool ReadsAsNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  std::size_t n = NumberLength(text, i);
  if (n == 0) return false;
  i += n;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i == text.size();
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  std::size_t n = NumberLength(text, i);
  if (n == 0) return 0.0;
  // Plain digits, the numbers of automatic names: exact as an integer below 2^53, and many
  // times cheaper than strtod.
  if (n <= 15) {
    // "007" runs 0, 0, 7 and returns here; a sign, point or exponent stops the loop early and
    // leaves the text to strtod.
    double whole = 0;
    std::size_t k = i;
    while (k < i + n && IsDigit(text[k])) whole = whole * 10 + (text[k++] - '0');
    if (k == i + n) return whole;
  }
  std::string number(text.substr(i, n));
  double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : (value > 0 ? HUGE_VAL : -HUGE_VAL);
}

long long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  // Clamped because converting a double outside the range of long long is undefined.
  if (value >= 9.2e18) return 9200000000000000000LL;
  if (value <= -9.2e18) return -9200000000000000000LL;
  // In the default rounding mode ties go to even: 2.5 gives 2, 3.5 gives 4.
  return static_cast<long long>(std::nearbyint(value));
}

}  // namespace kes
