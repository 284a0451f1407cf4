/*
 * Prints a double in its shortest round-trip decimal form and reads the digits back as integers,
 * which gives the fraction without binary rounding.
 */
#include "solve/ExactNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kes {

bool ShortestDecimalFraction(double value, Integer& numerator, Integer& denominator) {
  if (!std::isfinite(value)) return false;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return false;
  const std::string text(buffer, end);
  std::string digits;
  long exponent = 0;
  bool negative = false;
  bool fraction = false;
  std::size_t k = 0;
  if (k < text.size() && text[k] == '-') {
    negative = true;
    ++k;
  }
  for (; k < text.size() && text[k] != 'e'; ++k) {
    if (text[k] == '.') {
      fraction = true;
    } else {
      digits += text[k];
      // Each digit after the point lowers the power of ten by one: 4.7e-09 gives the digits 47 and
      // -1 here, and the printed exponent then makes it -10.
      if (fraction) --exponent;
    }
  }
  if (k < text.size()) exponent += std::strtol(text.c_str() + k + 1, nullptr, 10);
  fmpz_set_str(numerator.get(), digits.c_str(), 10);
  if (negative) fmpz_neg(numerator.get(), numerator.get());
  fmpz_one(denominator.get());
  Integer scale;
  fmpz_set_ui(scale.get(), 10);
  fmpz_pow_ui(scale.get(), scale.get(), static_cast<ulong>(std::labs(exponent)));
  if (exponent >= 0) {
    fmpz_mul(numerator.get(), numerator.get(), scale.get());
  } else {
    Integer common;
    // For 1.5 this is gcd(15, 10) = 5, leaving 3/2. The gcd is never negative, so the denominator
    // stays positive.
    fmpz_gcd(common.get(), numerator.get(), scale.get());
    fmpz_divexact(numerator.get(), numerator.get(), common.get());
    fmpz_divexact(denominator.get(), scale.get(), common.get());
  }
  return true;
}

}  // namespace kes
