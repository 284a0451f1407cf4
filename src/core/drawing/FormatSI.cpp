#include "drawing/FormatSI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "base/Numbers.h"

namespace kes {
namespace {

// "T" for 10^12 down to "p" for 10^-12, with none in the middle.
constexpr std::string_view kPrefixes[] = {"T", "G", "M", "k", "", "m", "\u00b5", "n", "p"};
constexpr int kLargestStep = 4;

}  // namespace

std::string PlainNumber(double value, std::string_view decimalSeparator) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::abs(value));
  // buf is d.dddddddddddddde±x: 15 rounded significant digits and the decimal exponent.
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent < 0) {
    out += "0";
    out += decimalSeparator;
    out.append(size_t(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const size_t intLen = size_t(exponent) + 1;
  if (digits.size() <= intLen) {
    out += digits;
    out.append(intLen - digits.size(), '0');
  } else {
    out += digits.substr(0, intLen);
    out += decimalSeparator;
    out += digits.substr(intLen);
  }
  return out;
}

// The decade of a value as it is written, from its decimal digits rounded to the 15 that are
// shown: a logarithm in double precision falls just short at some exact powers of ten (1000
// would read "1000" instead of "1 k"), and 999.9999999999999, written "1000", is a thousand too.
namespace {

int ShownDecade(double magnitude) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", magnitude);
  const char* e = std::strchr(buf, 'e');
  return e ? std::atoi(e + 1) : 0;
}

std::string WriteSI(double value, std::string_view decimalSeparator) {
  int step = 0;
  const double magnitude = std::abs(value);
  // Labels only ever show positive values; zero, negatives and overflows still get a readable
  // text instead of the decade of a non-positive number.
  if (magnitude > 0 && std::isfinite(magnitude)) {
    const int decade = ShownDecade(magnitude);
    step = (decade >= 0 ? decade : decade - 2) / 3;
    step = std::clamp(step, -kLargestStep, kLargestStep);
  }
  // Dividing by an exact power of ten, or multiplying by one, rounds once.
  const double mantissa =
      step >= 0 ? value / std::pow(10.0, 3 * step) : value * std::pow(10.0, -3 * step);
  std::string out = PlainNumber(mantissa, decimalSeparator);
  out += ' ';
  out += kPrefixes[kLargestStep - step];
  return out;
}

// Written once per value: the labels of a redraw show the same few values again and again,
// and writing the digits is most of a label's cost.
struct WrittenValues {
  std::string separator;
  std::unordered_map<double, std::string> texts;
};

}  // namespace

std::string FormatSI(double value, std::string_view decimalSeparator) {
  // NaN is never equal to itself, and -0 would find the text of 0.
  if (value != value || value == 0) return WriteSI(value, decimalSeparator);
  thread_local WrittenValues written;
  constexpr std::size_t kMostKept = 4096;
  if (written.separator != decimalSeparator || written.texts.size() >= kMostKept) {
    written.separator = decimalSeparator;
    written.texts.clear();
  }
  auto it = written.texts.find(value);
  if (it == written.texts.end())
    it = written.texts.emplace(value, WriteSI(value, decimalSeparator)).first;
  return it->second;
}

std::string FormatSI(std::string_view text, std::string_view decimalSeparator) {
  return FormatSI(LeadingNumber(text), decimalSeparator);
}

}  // namespace kes
