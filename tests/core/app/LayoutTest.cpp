/*
 * Checks the pixel arithmetic that places the main window's controls, the scrolled or centred
 * canvas, the smallest window size and the area copied as a picture. The functions under test take
 * plain numbers and return rectangles or states, so no window is needed. Tables give a window or
 * viewport size with the expected result, and many of the sizes sit on or next to a limit. The
 * scrolling tests feed the maximum from the layout back into the scroll functions, because both
 * must use the same step.
 */
#include "app/Layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kes {
namespace {

// The controls at their design places and widths.
MainWindowControls DesignControls(int leftColumnWidth = 89, int rightColumnWidth = 121) {
  // Rectangles are left, top, width, height. The column widths are parameters because they follow
  // the captions.
  MainWindowControls c;
  c.Viewport = {8, 64, 561, 281};
  c.TabStrip = {104, 352, 337, 153};
  c.SDomain = {8, 352, leftColumnWidth, 36};
  c.DCAnalysis = {8, 392, leftColumnWidth, 36};
  c.CopyEQ = {8, 424, leftColumnWidth, 36};
  c.CopyGraphEQ = {8, 464, leftColumnWidth, 36};
  c.ScreenShot = {448, 352, rightColumnWidth, 36};
  c.Delete = {448, 392, rightColumnWidth, 36};
  c.Options = {448, 432, rightColumnWidth, 36};
  c.Help = {448, 464, rightColumnWidth, 36};
  return c;
}

struct MainCase {
  const char* name;
  int innerW, innerH, leftW, rightW;
  Rect viewport, tab;
  int rightLeft;
  Rect page, flag;
};

// The viewport is 16 narrower than the window, but at least 532. Its height is the window's less
// 249 once the window is taller than 532, otherwise 280. For 800 by 700 that gives 784 by 451, and
// the tab strip starts 7 below it at 64 + 451 + 7 = 522.
TEST(LayoutMainWindow, PlacesControlsAroundTheViewport) {
  const MainCase cases[] = {
      {"design size keeps the small viewport height",
       577,
       531,
       89,
       121,
       {8, 64, 561, 280},
       {105, 351, 335, 153},
       448,
       {110, 380, 325, 119},
       {527, 509, 32, 20}},
      {"large window grows the viewport",
       800,
       700,
       89,
       121,
       {8, 64, 784, 451},
       {105, 522, 558, 153},
       671,
       {110, 551, 548, 119},
       {750, 678, 32, 20}},
      {"exactly the limits keeps the smallest viewport",
       548,
       532,
       89,
       121,
       {8, 64, 532, 280},
       {105, 351, 306, 153},
       419,
       {110, 380, 296, 119},
       {498, 510, 32, 20}},
      {"one pixel over the limits follows the window",
       549,
       533,
       89,
       121,
       {8, 64, 533, 284},
       {105, 355, 307, 153},
       420,
       {110, 384, 297, 119},
       {499, 511, 32, 20}},
      {"wider captions narrow the tab strip",
       800,
       700,
       150,
       200,
       {8, 64, 784, 451},
       {166, 522, 418, 153},
       592,
       {171, 551, 408, 119},
       {750, 678, 32, 20}},
      {"tiny window cuts controls off",
       100,
       80,
       89,
       121,
       {8, 64, 532, 280},
       {105, 351, 306, 153},
       419,
       {110, 380, 296, 119},
       {50, 58, 32, 20}},
  };
  for (const MainCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto out = LayoutMainWindow(DesignControls(tc.leftW, tc.rightW),
                                {tc.innerW, tc.innerH, false, 22, 24});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Viewport, tc.viewport);
    EXPECT_EQ(out->TabStrip, tc.tab);
    EXPECT_EQ(out->Page, tc.page);
    EXPECT_EQ(out->FlagBox, tc.flag);
    const Rect* left[] = {&out->SDomain, &out->DCAnalysis, &out->CopyEQ, &out->CopyGraphEQ};
    const Rect* right[] = {&out->ScreenShot, &out->Delete, &out->Options, &out->Help};
    for (int i = 0; i < 4; ++i) {
      // Rows are 39 apart and 36 high, so the fourth ends at 3 * 39 + 36 = 153 below the first
      // one's top, level with the bottom of the tab strip.
      EXPECT_EQ(*left[i], (Rect{8, tc.tab.Top + 39 * i, tc.leftW, 36})) << "left " << i;
      EXPECT_EQ(*right[i], (Rect{tc.rightLeft, tc.tab.Top + 39 * i, tc.rightW, 36}))
          << "right " << i;
    }
    // With the viewport at its design left the right column ends where the viewport does.
    EXPECT_EQ(out->ScreenShot.Right(), out->Viewport.Right());
  }
}

TEST(LayoutMainWindow, DoesNothingWhileMinimised) {
  EXPECT_FALSE(LayoutMainWindow(DesignControls(), {800, 700, true, 22, 24}));
}

TEST(LayoutMainWindow, NeverGivesNegativeWidths) {
  // The tab strip would start at 8 + 300 + 8 = 316 while the right column starts at 569 - 300 =
  // 269. The difference less the gap is -55, which must become 0.
  auto out = LayoutMainWindow(DesignControls(300, 300), {577, 531, false, 22, 24});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->TabStrip.Width, 0);
  EXPECT_EQ(out->Page.Width, 0);
}

ViewportMetrics Viewport(int visibleW, int visibleH) {
  // Both scroll bars are 17 thick, and their space is added here so that callers can name the
  // visible size.
  return {visibleW + 17, visibleH + 17, 17, 17, kCanvasWidth, kCanvasHeight};
}

TEST(LayoutViewport, PlacesScrollBarsAndCorner) {
  auto out = LayoutViewport(Viewport(500, 280), {});
  EXPECT_EQ(out.VScroll, (Rect{500, 0, 17, 280}));
  EXPECT_EQ(out.HScroll, (Rect{0, 280, 500, 17}));
  EXPECT_EQ(out.Corner, (Rect{500, 280, 17, 17}));
}

struct ViewportCase {
  const char* name;
  int visibleW, visibleH;
  ViewportState before, after;
};

// A state holds the canvas's left and top, then value and maximum of each scroll bar. The maximum
// is the hidden part in steps of 8, rounded: (1153 - 500) / 8 gives 82 and (865 - 280) / 8 gives
// 73. The canvas sits at -1 - 8 * value, so 82 puts it at -657. A canvas that fits has both values
// at 0 and half the spare space before it, rounded to a step, less one: 50 becomes 48 - 1 = 47.
TEST(LayoutViewport, CentresOrScrollsTheCanvas) {
  const ViewportCase cases[] = {
      {"narrow viewport scrolls from the start",
       500,
       280,
       {-1, -1, {0, 0}, {0, 0}},
       {-1, -1, {0, 82}, {0, 73}}},
      {"scrolled canvas keeps its place",
       500,
       280,
       {-657, -9, {82, 82}, {1, 73}},
       {-657, -9, {82, 82}, {1, 73}}},
      {"canvas that fits is centred on a grid line less one",
       1253,
       905,
       {-657, -9, {82, 82}, {1, 73}},
       {47, 15, {0, 0}, {0, 0}}},
      {"canvas that just fits sits at -1",
       1153,
       865,
       {-1, -1, {0, 0}, {0, 0}},
       {-1, -1, {0, 0}, {0, 0}}},
      {"a 7.5 pixel half margin rounds to the next grid line",
       1168,
       880,
       {-1, -1, {0, 0}, {0, 0}},
       {7, 7, {0, 0}, {0, 0}}},
      {"shrinking from the centred place goes back to the start",
       500,
       280,
       {47, 15, {0, 0}, {0, 0}},
       {-1, -1, {0, 82}, {0, 73}}},
      {"a lower maximum pulls the value and the canvas back",
       900,
       700,
       {-657, -585, {82, 82}, {73, 73}},
       {-257, -169, {32, 32}, {21, 21}}},
  };
  for (const ViewportCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(LayoutViewport(Viewport(tc.visibleW, tc.visibleH), tc.before).State, tc.after);
  }
}

TEST(Scrolling, MovesTheCanvasInGridSteps) {
  const ViewportMetrics narrow = Viewport(500, 280);
  EXPECT_EQ(CanvasLeftAfterHScroll(narrow, 0), -1);
  EXPECT_EQ(CanvasLeftAfterHScroll(narrow, 1), -9);
  EXPECT_EQ(CanvasLeftAfterHScroll(narrow, 82), -657);
  // Rounding the maximum leaves the canvas's right edge at 496, 4 short of the visible 500.
  EXPECT_EQ(*CanvasLeftAfterHScroll(narrow, 82) + kCanvasWidth, 496);
  EXPECT_EQ(CanvasTopAfterVScroll(narrow, 2), -17);

  const ViewportMetrics wide = Viewport(1200, 900);
  // A canvas that fits is placed by centring, so a scroll value gives no new position.
  EXPECT_FALSE(CanvasLeftAfterHScroll(wide, 3));
  EXPECT_FALSE(CanvasTopAfterVScroll(wide, 3));
  EXPECT_EQ(CanvasOffsetForScroll(3), -25);
}

// A zoomed view still steps 8 canvas pixels a notch, and its last step shows the canvas's far
// edge as the unzoomed one does.
TEST(Scrolling, StepsInCanvasPixelsAtEveryZoom) {
  for (double zoom : {0.5, 1.5, 2.0, 4.0}) {
    SCOPED_TRACE(zoom);
    ViewportMetrics m = Viewport(500, 280);
    // The caller passes the canvas size already zoomed, and the zoom beside it to scale the step.
    // The two have to agree, or the last step would miss the edge.
    m.CanvasWidth = int(std::lround(kCanvasWidth * zoom));
    m.CanvasHeight = int(std::lround(kCanvasHeight * zoom));
    m.Zoom = zoom;
    const ViewportLayout out = LayoutViewport(m, {-1, -1, {0, 0}, {0, 0}});
    if (zoom == 0.5) {
      // A step is 8 * 0.5 = 4 pixels here, so (577 - 500) / 4 = 19.25 gives 19.
      EXPECT_EQ(out.State.H.Maximum, 19);  // 577 shown pixels, 500 visible
      EXPECT_EQ(out.State.V.Maximum, 38);
    }
    EXPECT_EQ(*CanvasLeftAfterHScroll(m, 3), -int(std::lround(24 * zoom)) - 1);
    const int last = *CanvasLeftAfterHScroll(m, out.State.H.Maximum);
    // The rounded maximum can leave the edge a little off, so one step is allowed. At zoom 2 the
    // last position is -1 - 113 * 16 = -1809, and 2306 - 1809 = 497.
    EXPECT_NEAR(last + m.CanvasWidth, 500, 8 * zoom);
  }
  // A zoomed canvas that fits is centred as at 100 %.
  ViewportMetrics m = Viewport(1000, 600);
  m.CanvasWidth = 577, m.CanvasHeight = 433, m.Zoom = 0.5;
  const ViewportLayout out = LayoutViewport(m, {-1, -1, {0, 0}, {0, 0}});
  // Half the spare space is (1000 - 577) / 2 = 211.5, and the nearest multiple of 8 is 208, less
  // one. Centring keeps to steps of 8 whatever the zoom.
  EXPECT_EQ(out.State.CanvasLeft, 207);
  EXPECT_EQ(out.State.H.Maximum, 0);
  // A scroll value of a larger zoom puts the canvas at that zoom's edge.
  m = Viewport(500, 280);
  m.CanvasWidth = 2 * kCanvasWidth, m.CanvasHeight = 2 * kCanvasHeight, m.Zoom = 2.0;
  // The old left of -81 belongs to a step of 8. The value 10 is kept and the position is worked
  // out again as -1 - 10 * 16 = -161.
  EXPECT_EQ(LayoutViewport(m, {-81, -1, {10, 113}, {0, 50}}).State.CanvasLeft, -161);
}

TEST(MinimumInnerSize, HoldsTheColumnsTheTabsAndTheStatusBar) {
  MainWindowNeeds needs;
  needs.PaletteRight = 539;
  needs.ViewportLeft = 8;
  needs.ViewportTop = 64;
  needs.LeftColumn = 89;
  needs.RightColumn = 121;
  needs.Tabs = 250;
  needs.TabStripHeight = 153;
  needs.StatusBarHeight = 22;
  // Short captions: the layout's smallest viewport is the limit, below the design size.
  EXPECT_EQ(MinimumInnerSize(needs), (InnerSize{548, 529}));
  // Long captions: the columns and the tabs between them.
  needs.LeftColumn = 160;
  needs.RightColumn = 190;
  needs.Tabs = 300;
  const InnerSize wide = MinimumInnerSize(needs);
  EXPECT_EQ(wide.Width, 8 + 160 + 8 + 300 + 8 + 190 + 8);
  // At that size the layout leaves the tab strip the width it needs, between the columns.
  const MainWindowControls c = DesignControls(160, 190);
  // Feeding the minimum of 682 back into the layout ties the two functions together: a gap changed
  // in one of them alone would fail here.
  auto out = LayoutMainWindow(c, {wide.Width, wide.Height, false, 22, 24});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->TabStrip.Width, 300);
  EXPECT_EQ(out->ScreenShot.Left, out->TabStrip.Right() + 8);
  EXPECT_LE(out->Help.Bottom() + 3, wide.Height - 22);
  EXPECT_LE(out->ScreenShot.Right(), wide.Width - 8);
}

TEST(SchematicCopyRect, TakesTheDrawingWithAMargin) {
  auto copy = SchematicCopyRect({100, 50, 300, 150}, kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(copy);
  // The drawing is given by its edges, and both edges count, so 100 to 300 is 201 pixels wide. The
  // margin of 6 on both sides makes the image 213.
  EXPECT_EQ(copy->Source, (Rect{100, 50, 201, 101}));
  EXPECT_EQ(copy->ImageWidth, 213);
  EXPECT_EQ(copy->ImageHeight, 113);
  EXPECT_EQ(copy->Margin, 6);
}

TEST(SchematicCopyRect, CutsTheDrawingAtTheCanvasEdge) {
  auto copy = SchematicCopyRect({-20, -3, 1200, 900}, kCanvasWidth, kCanvasHeight);
  ASSERT_TRUE(copy);
  // The cut comes before the margin is added, so the image is still 12 larger than the canvas,
  // 1153 + 12 = 1165.
  EXPECT_EQ(copy->Source, (Rect{0, 0, 1153, 865}));
  EXPECT_EQ(copy->ImageWidth, 1165);
  EXPECT_EQ(copy->ImageHeight, 877);
}

TEST(SchematicCopyRect, GivesNothingForAnEmptyOrOutsideDrawing) {
  EXPECT_FALSE(SchematicCopyRect({}, kCanvasWidth, kCanvasHeight));
  EXPECT_FALSE(SchematicCopyRect({2000, 10, 2100, 20}, kCanvasWidth, kCanvasHeight));
  EXPECT_FALSE(SchematicCopyRect({10, -50, 20, -10}, kCanvasWidth, kCanvasHeight));
  // A drawing of a single point still covers one pixel, unlike the default bounds above.
  EXPECT_TRUE(SchematicCopyRect({5, 5, 5, 5}, kCanvasWidth, kCanvasHeight));
}

}  // namespace
}  // namespace kes
