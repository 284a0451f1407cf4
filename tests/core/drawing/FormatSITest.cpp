#include <gtest/gtest.h>

#include "drawing/FormatSI.h"

namespace kes {
namespace {

struct SICase {
  double value;
  const char* expected;
};

TEST(FormatSI, WritesTheMantissaAndThePrefixOfItsThousandStep) {
  const SICase cases[] = {
      {4700, "4.7 k"},
      {0.7, "700 m"},  // 0.7 / 0.001 is 699.9999999999999 before rounding to 15 digits
      {0.000001, "1 \u00b5"},
      {100, "100 "},
      {60, "60 "},
      {1, "1 "},
      {2.2e-9, "2.2 n"},
      {1e-12, "1 p"},
      {123456.789, "123.456789 k"},
      {0.1, "100 m"},
      {47e6, "47 M"},
      {3.3e9, "3.3 G"},
      {5e12, "5 T"},
      // The decade is exact: powers of ten whose logarithm quotient falls just short of their
      // exponent, and a value just short of a power of ten that its shown digits round up to.
      {1000, "1 k"},
      {1e6, "1 M"},
      {1e-3, "1 m"},
      {1e-9, "1 n"},
      {1e15, "1000 T"},
      {999.9999999999999, "1 k"},
      {999.99999999999, "999.99999999999 "},
      {0.0009999999999999999, "1 m"},
  };
  for (const SICase& c : cases) EXPECT_EQ(FormatSI(c.value, "."), c.expected) << c.value;
}

TEST(FormatSI, ReadsTheNumberAStoredTextBeginsWith) {
  const std::pair<const char*, const char*> cases[] = {
      {"4.7e3", "4.7 k"}, {" 0.7", "700 m"}, {"1e-6", "1 \u00b5"},
      {"60Hz", "60 "},    {"", "0 "},        {"abc", "0 "},
  };
  for (auto [text, expected] : cases)
    EXPECT_EQ(FormatSI(std::string_view(text), "."), expected) << text;
}

TEST(FormatSI, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatSI(4700, ","), "4,7 k");
  EXPECT_EQ(FormatSI(0.0015, ","), "1,5 m");
  // A value written with one separator is written again with the next.
  EXPECT_EQ(FormatSI(4700, "."), "4.7 k");
  EXPECT_EQ(FormatSI(4700, ","), "4,7 k");
}

TEST(FormatSI, KeepsOutOfRangeValuesReadable) {
  EXPECT_EQ(FormatSI(0, "."), "0 ");
  EXPECT_EQ(FormatSI(-4700, "."), "-4.7 k");
  EXPECT_EQ(FormatSI(1e18, "."), "1000000 T");
  EXPECT_EQ(FormatSI(1e-15, "."), "0.001 p");
}

TEST(PlainNumber, HasFifteenSignificantDigitsAndNoExponent) {
  const std::pair<double, const char*> cases[] = {
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3 * 1e6, "666666.666666667"},
      {1e20, "100000000000000000000"},
      {1.5e-7, "0.00000015"},
      {123456789012345678.0, "123456789012346000"},
      {-0.25, "-0.25"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(PlainNumber(value, "."), expected) << value;
}

}  // namespace
}  // namespace kes
