#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace kes::test {
namespace {

// A chain of junction dots far longer than any call stack could walk recursively.
TEST(LargeCircuit, SpreadingANodeOverAHundredThousandDotsNeedsNoDeepStack) {
  constexpr int kDots = 100000;
  Session ctx;
  Builder b(ctx);
  std::vector<clsPart*> dots;
  dots.reserve(kDots);
  for (int i = 0; i < kDots; ++i) {
    // Named keys keep the set-up linear; automatic names scan the run on every addition.
    dots.push_back(ctx.Parts().AddNew("DOT", false, 0, 32 * (i % 1000), 32 * (i / 1000),
                                      "n" + std::to_string(i)));
  }
  for (int i = 0; i + 1 < kDots; ++i) {
    ASSERT_NE(b.Wire(dots[i]->Pins.Item("1"), dots[i + 1]->Pins.Item("3")), nullptr) << i;
  }
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  clsNode& v0 = ctx.Nodes().Item(1);
  ASSERT_EQ(v0.Branches.Count(), kDots - 1);

  // The first branch's start dot keeps nothing else: the node is rebuilt from its end dot.
  v0.Branches.Remove(v0.Branches.Item(1));
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  EXPECT_EQ(v0.Branches.Count(), kDots - 2);
  EXPECT_EQ(v0.Branches.Item(1).StartPin(), &dots[1]->Pins.Item("1"));
  EXPECT_EQ(v0.Branches.Item(kDots - 2).EndPin(), &dots[kDots - 1]->Pins.Item("3"));

  // A branch in the middle joins two dots that keep other branches: the node splits in two.
  clsBranch& middle = *dots[kDots / 2]->Pins.Item("1").Branch;
  v0.Branches.Remove(middle);
  ASSERT_EQ(ctx.Nodes().Count(), 2);
  EXPECT_EQ(ctx.Nodes().Item("v0").Branches.Count(), kDots / 2 - 1);
  EXPECT_EQ(ctx.Nodes().Item("v1").Branches.Count(), kDots / 2 - 2);
  EXPECT_EQ(dots[kDots - 1]->Pins.Item("3").Node(), &ctx.Nodes().Item("v1"));
}

}  // namespace
}  // namespace kes::test
