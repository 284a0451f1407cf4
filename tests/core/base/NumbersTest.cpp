/*
 * Checks the reading of numbers from text and the rounding of halves. Each text goes through both
 * readers, because they differ on purpose: one accepts only a text that is a number throughout,
 * the other takes as much as it can from the front.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

namespace kes {
namespace {

// For "12abc" reads is false but leading is 12. An unfinished exponent is left out, so "1e+" leads
// with 1, and "0x10" stops at the x and gives 0.
struct NumberCase {
  const char* text;
  bool reads;
  double leading;
};

TEST(Numbers, ReadsAsNumberAndLeadingNumber) {
  const NumberCase cases[] = {
      {"7", true, 7},      {"+4", true, 4},       {"-4", true, -4},      {"2.5", true, 2.5},
      {"1e3", true, 1000}, {"1E-3", true, 0.001}, {"007", true, 7},      {" 12 ", true, 12},
      {".5", true, 0.5},   {"5.", true, 5},       {"", false, 0},        {" ", false, 0},
      {"abc", false, 0},   {"12abc", false, 12},  {"1.2.3", false, 1.2}, {"1e", false, 1},
      {"1e+", false, 1},   {"+", false, 0},       {".", false, 0},       {"1 2", false, 1},
      {"0x10", false, 0},  {"-", false, 0},       {"3k", false, 3},      {"1e3x", false, 1000},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReadsAsNumber(c.text), c.reads) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.leading) << '"' << c.text << '"';
  }
}

TEST(Numbers, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  // 1.5 and 2.5 both give 2, the even neighbour; rounding halves away from zero would give 3 for
  // the second.
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
}

}  // namespace
}  // namespace kes
