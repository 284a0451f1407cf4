/*
 * Checks with tables of cases how a symbol's name is built from class, rotation and flip, and how
 * an angle is reduced to 0, 90, 180 or 270.
 */
#include <gtest/gtest.h>

#include "drawing/SymbolName.h"

namespace kes {
namespace {

struct NameCase {
  const char* cls;
  int rotation;
  bool flipped;
  const char* expected;
};

TEST(SymbolName, FollowsTheNamingRuleOfEachClass) {
  // R, L and C share one symbol for opposite directions, so 270 gives 90. DOT ignores rotation,
  // and of the flipped cases NPN and PNP gain an F while D does not.
  const NameCase cases[] = {
      {"R", 0, false, "R0"},         {"R", 270, false, "R90"},
      {"R", 180, false, "R0"},       {"L", 90, false, "L90"},
      {"c", 270, false, "C90"},      {"DOT", 90, false, "DOT0"},
      {"DOT", 0, true, "DOT0"},      {"NPN", 90, true, "NPN90F"},
      {"PNP", 0, false, "PNP0"},     {"pnp", 270, true, "PNP270F"},
      {"VDC", 180, false, "VDC180"}, {"D", 270, true, "D270"},
      {"GND", 90, false, "GND90"},   {"VDIRAC", 450, false, "VDIRAC90"},
      {"IAC", -90, false, "IAC270"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(ElementSymbolName(c.cls, c.rotation, c.flipped), c.expected)
        << c.cls << " " << c.rotation << " " << c.flipped;
}

TEST(SymbolName, RotationIsRoundedDownToAQuarterTurnWithinAFullTurn) {
  // Negative angles are cut toward zero before wrapping: -100 becomes -90 and then 270, while -45
  // becomes 0.
  const std::pair<int, int> cases[] = {{0, 0},      {89, 0},         {90, 90},        {179, 90},
                                       {450, 90},   {720, 0},        {-90, 270},      {-45, 0},
                                       {-100, 270}, {INT32_MAX, 90}, {INT32_MIN, 270}};
  for (auto [given, stored] : cases) EXPECT_EQ(NormalisedRotation(given), stored) << given;
}

}  // namespace
}  // namespace kes
