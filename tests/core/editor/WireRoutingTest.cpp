#include "editor/EditorFixture.h"
#include "editor/WireRouting.h"

namespace kes::test {
namespace {

// R0 and R1 in a row, wired; R1 is then moved 48 pixels to the right by hand, as a move does
// before its wires follow.
class FollowingWires : public EditorTest {
 protected:
  void SetUp() override {
    Drop("R", 100, 100);
    Drop("R", 200, 100);
    ClickPin("R0", "+");
    ClickPin("R1", "-");
    PartNamed("R1").Left += 48;
  }
  std::vector<std::array<int, 4>> Segments() {
    std::vector<std::array<int, 4>> out;
    for (const clsWire& w : PinOf("R0", "+").Branch->Wires) out.push_back({w.X1, w.Y1, w.X2, w.Y2});
    return out;
  }
};

TEST_F(FollowingWires, AWireKeepsItsFarEndAndReachesThePinWhereItNowStands) {
  ASSERT_TRUE(FollowMovedParts(ctx.Schematic(), {&PartNamed("R1")}, true, 48, 0, 1153, 865));
  EXPECT_EQ(Segments(), (std::vector<std::array<int, 4>>{{120, 104, 232, 104}}));
  ExpectSound();
}

// A wire that would end beyond the canvas could not be saved: the wires stay as they were.
TEST_F(FollowingWires, AWireThatWouldLeaveTheCanvasIsPutBack) {
  const auto before = Segments();
  EXPECT_FALSE(FollowMovedParts(ctx.Schematic(), {&PartNamed("R1")}, true, 48, 0, 200, 865));
  EXPECT_EQ(Segments(), before);
}

}  // namespace
}  // namespace kes::test
