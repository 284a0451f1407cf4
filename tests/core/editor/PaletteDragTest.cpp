#include "editor/EditorFixture.h"

namespace kes::test {
namespace {

struct DropCase {
  const char* name;
  const char* cls;
  double x, y;  // canvas point of the release
  int scrollX, scrollY, visibleW, visibleH;
  int centreX, centreY;  // expected centre of the new part
};

class PaletteDrop : public EditorTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PaletteDrop, CentreSnapsAndStaysInside) {
  const DropCase& c = GetParam();
  view.scroll = {c.scrollX, c.scrollY};
  view.scrollMax = {100, 100};
  view.visibleWidth = c.visibleW;
  view.visibleHeight = c.visibleH;
  clsPart* p = Drop(c.cls, c.x, c.y);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Center(), (Point{c.centreX, c.centreY}));
  EXPECT_EQ(view.scroll, (std::array<int, 2>{c.scrollX, c.scrollY})) << "a drop never scrolls";
}

const DropCase kDrops[] = {
    {"HalfwayGoesToTheLargerLine", "R", 100, 100, 0, 0, 1153, 865, 104, 104},
    {"FourSnapsUp", "R", 60, 4 + 200, 0, 0, 1153, 865, 64, 208},
    {"ThreeSnapsDown", "R", 60, 3 + 200, 0, 0, 1153, 865, 64, 200},
    {"LeftEdgeRotation0", "R", 3, 100, 0, 0, 1153, 865, 24, 104},
    {"LeftEdgeRotation90", "VDC", 3, 100, 0, 0, 1153, 865, 16, 104},
    {"TopEdge", "R", 100, 2, 0, 0, 1153, 865, 104, 16},
    {"RightEdgeOfCanvas", "R", 1150, 100, 0, 0, 1153, 865, 1128, 104},
    {"BottomEdgeOfCanvas", "R", 100, 863, 0, 0, 1153, 865, 104, 848},
    {"LeftEdgeOfScrolledView", "R", 82, 100, 10, 0, 400, 300, 104, 104},
    {"RightEdgeOfVisibleArea", "R", 396, 100, 0, 0, 400, 300, 376, 104},
    {"BottomEdgeOfScrolledView", "R", 100, 80 + 298, 0, 10, 400, 300, 104, 360},
    {"GroundAtEdge", "GND", 1, 1, 0, 0, 1153, 865, 16, 16},
};
INSTANTIATE_TEST_SUITE_P(Places, PaletteDrop, ::testing::ValuesIn(kDrops),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EditorTest, NarrowPartsMayShareABorderColumn) {
  ASSERT_NE(Drop("VDC", 100, 100), nullptr);
  EXPECT_NE(Drop("VDC", 124, 100), nullptr);
  ASSERT_NE(Drop("R", 300, 100), nullptr);
  EXPECT_EQ(Drop("R", 332, 100), nullptr);
  EXPECT_NE(Drop("R", 340, 100), nullptr);
}

TEST_F(EditorTest, FirstCandidateOfEveryDragIsTested) {
  ASSERT_NE(Drop("R", 100, 100), nullptr);
  // Same place as the last drop: tested again, and refused.
  EXPECT_EQ(Drop("R", 100, 100), nullptr);
  EXPECT_EQ(ctx.Parts().Count(), 1);
}

TEST_F(EditorTest, DragImageFollowsThePointerOutsideAndTheGridInside) {
  const PaletteEntry* box = PaletteBox(8);
  editor.PalettePress(box->index, kLeftButton, 10, 10);
  // Above the viewport: centred on the pointer, in window pixels.
  editor.PaletteMove(box->index, kLeftButton, 30, 20);
  EXPECT_EQ(view.dragLeft, box->left + 30 + 1 - 19);
  EXPECT_EQ(view.dragTop, box->top + 20 + 1 - 12);
  // Over the canvas: the symbol's corner on the snapped place.
  editor.PaletteMove(box->index, kLeftButton, WindowX(101) - box->left, WindowY(99) - box->top);
  EXPECT_EQ(view.dragLeft, WindowX(104 - 19));
  EXPECT_EQ(view.dragTop, WindowY(96 - 12));
  editor.PaletteRelease(box->index, kLeftButton, 30, 20);
  EXPECT_EQ(ctx.Parts().Count(), 0);
  EXPECT_FALSE(view.dragImageVisible);
}

// A zoomed view shows a canvas pixel as several window pixels: the drop lands on the canvas
// point under the pointer, and the drag image, shown at the zoom, on its snapped place.
TEST_F(EditorTest, ZoomedViewDropsOnTheCanvasPointUnderThePointer) {
  const PaletteEntry* box = PaletteBox(8);
  const double zooms[] = {4.0, 2.0, 1.5, 0.5};  // each drop inside the view of its zoom
  int row = 0;
  for (double zoom : zooms) {
    SCOPED_TRACE(zoom);
    view.zoom = zoom;
    view.scroll = {2, 3};
    view.visibleWidth = static_cast<int>(600 / zoom);
    view.visibleHeight = static_cast<int>(400 / zoom);
    const int y = 24 + 8 * 5 + 32 * row++;
    editor.PalettePress(box->index, kLeftButton, 10, 10);
    editor.PaletteMove(box->index, kLeftButton, 30, 20);
    EXPECT_EQ(view.dragLeft, box->left + 30 + 1 - view.Shown(view.dragImage.width) / 2);
    editor.PaletteMove(box->index, kLeftButton, WindowX(101) - box->left,
                       WindowY(y + 2) - box->top);
    EXPECT_EQ(view.dragLeft, WindowX(104 - 19));
    EXPECT_EQ(view.dragTop, WindowY(y - 12));
    editor.PaletteRelease(box->index, kLeftButton, WindowX(101) - box->left,
                          WindowY(y + 2) - box->top);
    ASSERT_EQ(ctx.Parts().Count(), row);
    const clsPart& part = ctx.Parts().Item(row);
    EXPECT_EQ(part.Center(), (Point{104, y}));
  }
}

TEST_F(EditorTest, MovingAPartPastTheVisibleEdgeScrollsStepByStep) {
  view.visibleWidth = 400;
  view.visibleHeight = 300;
  view.scrollMax = {3, 3};
  Drop("R", 200, 100);
  Press(200, 100);
  ASSERT_TRUE(ctx.Editor().DraggingPart);
  EXPECT_TRUE(view.dragImageVisible);
  EXPECT_EQ(view.dragImage.tag, "R0");
  EXPECT_FALSE(PartNamed("R0").Visible());
  // The pointer rests near the right edge of the viewport while the canvas moves under it.
  for (int i = 0; i < 6; ++i) Move(395 + 8 * view.scroll[0], 100, kLeftButton);
  EXPECT_EQ(view.scroll[0], 3);
  EXPECT_EQ(view.pauses, (std::vector<int>{26, 26, 26}));
  Release(395 + 8 * view.scroll[0], 100);
  EXPECT_TRUE(PartNamed("R0").Visible());
  // One grid step beyond the visible edge at the last scroll.
  EXPECT_EQ(PartNamed("R0").Center().X, 8 * ((24 + 400 + 1 - 20) / 8 + 1));
  ExpectSound();
}

TEST_F(EditorTest, MovingAPartPastTheLeftEdgeScrollsBackAndStopsAtTheCanvas) {
  view.visibleWidth = 400;
  view.visibleHeight = 300;
  view.scrollMax = {3, 3};
  view.scroll = {3, 0};
  Drop("R", 200, 100);
  Press(200, 100);
  for (int i = 0; i < 6; ++i) Move(8 * view.scroll[0] + 5, 100, kLeftButton);
  EXPECT_EQ(view.scroll[0], 0);
  EXPECT_EQ(view.pauses.size(), 3u);
  Release(5, 100);
  EXPECT_EQ(PartNamed("R0").Center().X, 24);
  EXPECT_EQ(PartNamed("R0").Center().Y, 104);
}

// The keys turn the part on its way from the palette as the menu turns a placed one of its
// class; Escape gives the drag up.
TEST_F(EditorTest, KeysTurnThePartDraggedFromThePalette) {
  struct KeyCase {
    const char* cls;
    std::vector<int> keys;
    int rotation;
    bool flipped;
  };
  const KeyCase cases[] = {
      {"R", {kKeyR}, 90, false},
      {"R", {kKeyR, kKeyR}, 0, false},
      {"NPN", {kKeyX}, 270, true},
      {"VDC", {kKeyY}, 270, false},
      {"VDC", {kKeyR, kKeyR, kKeyR}, 0, false},
  };
  int y = 100;
  for (const KeyCase& c : cases) {
    const PaletteEntry* box = nullptr;
    for (const PaletteEntry& e : Palette()) {
      if (std::string(c.cls) == e.partClass) box = &e;
    }
    ASSERT_NE(box, nullptr);
    const std::size_t before = static_cast<std::size_t>(ctx.Parts().Count());
    editor.PalettePress(box->index, kLeftButton, 5, 5);
    for (int key : c.keys) EXPECT_TRUE(editor.WindowKeyDown(key, 0));
    editor.PaletteMove(box->index, kLeftButton, WindowX(200) - box->left, WindowY(y) - box->top);
    EXPECT_EQ(view.dragImage.rotation, c.rotation) << c.cls;
    editor.PaletteRelease(box->index, kLeftButton, WindowX(200) - box->left, WindowY(y) - box->top);
    ASSERT_EQ(static_cast<std::size_t>(ctx.Parts().Count()), before + 1) << c.cls;
    const clsPart& p = ctx.Parts().Item(ctx.Parts().Count());
    EXPECT_EQ(p.Rotation(), c.rotation) << c.cls;
    EXPECT_EQ(p.Flipped(), c.flipped) << c.cls;
    y += 100;
  }
  ExpectSound();
  const PaletteEntry& first = Palette()[0];
  editor.PalettePress(first.index, kLeftButton, 5, 5);
  EXPECT_TRUE(editor.WindowKeyDown(kKeyEscape, 0));
  EXPECT_FALSE(editor.PaletteDragging());
  EXPECT_FALSE(view.dragImageVisible);
}

}  // namespace
}  // namespace kes::test
