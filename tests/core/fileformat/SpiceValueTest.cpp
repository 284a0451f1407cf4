/*
 * Checks the conversion of a SPICE number with scale letters and units into plain number text, and
 * the refusal of text that is not such a number.
 */
#include <gtest/gtest.h>

#include "fileformat/SpiceValue.h"

namespace kes {
namespace {

struct ValueCase {
  const char* text;
  const char* plain;  // nullptr: refused
};

class SpiceValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SpiceValueTest, GivesThePlainNumberItMeans) {
  auto got = SpiceValueText(GetParam().text);
  if (GetParam().plain == nullptr) {
    // A wrongly accepted text prints what it gave, which shows how it was misread.
    EXPECT_FALSE(got.has_value()) << GetParam().text << " gave " << got.value_or("");
  } else {
    ASSERT_TRUE(got.has_value()) << GetParam().text;
    EXPECT_EQ(*got, GetParam().plain) << GetParam().text;
  }
}

// A scale letter multiplies whatever precedes it, exponent included: 1.5E-3k is 0.0015 times 1000,
// so 1.5. M alone is milli and MEG is mega, in either case. Letters after the scale are ignored as
// a unit, but a digit there, as in 1k5, refuses the text. So does a number too large or too small
// to hold, such as 1e999 or 1e-999.
INSTANTIATE_TEST_SUITE_P(
    Table, SpiceValueTest,
    ::testing::Values(
        ValueCase{"4.7k", "4700"}, ValueCase{"22n", "2.2e-08"}, ValueCase{"22nF", "2.2e-08"},
        ValueCase{"1kOhm", "1000"}, ValueCase{"1000", "1000"}, ValueCase{"1e3", "1000"},
        ValueCase{"1.5E-3k", "1.5"}, ValueCase{"2MEG", "2e+06"}, ValueCase{"2Meg", "2e+06"},
        ValueCase{"3m", "0.003"}, ValueCase{"3mA", "0.003"}, ValueCase{"1u", "1e-06"},
        ValueCase{"10p", "1e-11"}, ValueCase{"1f", "1e-15"},
        ValueCase{"1F", "1e-15"},  // SPICE: F is femto
        ValueCase{"2g", "2e+09"}, ValueCase{"1t", "1e+12"}, ValueCase{"10V", "10"},
        ValueCase{"-5", "-5"}, ValueCase{"+5", "5"}, ValueCase{".5", "0.5"}, ValueCase{"5.", "5"},
        ValueCase{"0.1", "0.1"}, ValueCase{"-0", "0"}, ValueCase{"0.7", "0.7"},
        // refused
        ValueCase{"", nullptr}, ValueCase{"k", nullptr}, ValueCase{"1k5", nullptr},
        ValueCase{"1e", nullptr}, ValueCase{"1e+", nullptr}, ValueCase{"1..2", nullptr},
        ValueCase{"--1", nullptr}, ValueCase{"1e999", nullptr}, ValueCase{"1e-999", nullptr},
        ValueCase{"{R}", nullptr}, ValueCase{"1e3000000000", nullptr}, ValueCase{"1 k", nullptr},
        ValueCase{"0x10", nullptr}));

}  // namespace
}  // namespace kes
