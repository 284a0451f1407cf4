/*
 * Pins down the integer rounding of distances, the radius and tie-break of pin hits, and the signs
 * of angles, including negative ones and a full turn.
 */
#include "model/Geometry.h"

#include <gtest/gtest.h>

#include "model/clsPart.h"

namespace kes {
namespace {

TEST(Geometry, DistanceTruncates) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  // The root of 18 is about 4.24, so the fraction is dropped.
  EXPECT_EQ(Distance(0, 0, 3, 3), 4);
  EXPECT_EQ(Distance(10, 10, 9, 9), 1);
  EXPECT_EQ(Distance(-2, 0, 2, 0), 4);
}

TEST(Geometry, PinAtFindsPinsCloserThanFiveAndPrefersTheLast) {
  clsPart r;
  r.Class("R");  // "-" at (3, 12), "+" at (35, 12)
  EXPECT_EQ(PinAt(r, 3 + 3, 12 + 4), nullptr) << "distance 5 is too far";
  ASSERT_NE(PinAt(r, 3 + 3, 12 + 3), nullptr);
  EXPECT_EQ(PinAt(r, 6, 15)->Key, "-");
  EXPECT_EQ(PinAt(r, 35, 12)->Key, "+");
  EXPECT_EQ(PinAt(r, 19, 12), nullptr);

  clsPart dot;
  dot.Class("DOT");  // "1" (18, 12), "2" (12, 6): both within 5 of (15, 9)
  // Both pins are 3 off on each axis, about 4.24 away, so only their order decides.
  ASSERT_NE(PinAt(dot, 15, 9), nullptr);
  EXPECT_EQ(PinAt(dot, 15, 9)->Key, "2");
}

TEST(Geometry, SinSignAndCosSignGiveScreenDirections) {
  struct Case {
    int angle, sin, cos;
  };
  // Diagonals give 1 or -1 on both axes, not 0.7, and -90 matches 270.
  const Case cases[] = {{0, 0, 1},    {45, 1, 1},    {90, 1, 0},   {135, 1, -1},
                        {180, 0, -1}, {225, -1, -1}, {270, -1, 0}, {315, -1, 1},
                        {360, 0, 1},  {-90, -1, 0},  {-45, -1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SinSign(c.angle), c.sin) << c.angle;
    EXPECT_EQ(CosSign(c.angle), c.cos) << c.angle;
  }
}

}  // namespace
}  // namespace kes
