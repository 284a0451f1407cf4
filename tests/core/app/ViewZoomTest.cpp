#include "app/ViewZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kes {
namespace {

TEST(ViewZoom, StepsThroughTheLevelsWithinTheLimits) {
  struct Case {
    double from, in, out;
  };
  const Case cases[] = {
      {1.0, 1.5, 0.75},
      {0.5, 0.75, 0.5},
      {4.0, 4.0, 3.0},
      // A zoom between levels, as a fit leaves it, goes to the next level either way.
      {1.2, 1.5, 1.0},
      {0.6, 0.75, 0.5},
      // A level reached through arithmetic is that level.
      {0.1 + 0.2 + 0.7, 1.5, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(ZoomIn(c.from), c.in);
    EXPECT_EQ(ZoomOut(c.from), c.out);
  }
  EXPECT_EQ(ClampZoom(10.0), kMaxZoom);
  EXPECT_EQ(ClampZoom(0.01), kMinZoom);
  EXPECT_EQ(ClampZoom(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST(ViewZoom, FitShowsTheWholeDrawingWithinTheLimits) {
  // 200 x 100 canvas pixels with a grid step of margin: 216 x 116.
  const DrawingExtent drawing{100, 100, 299, 199};
  EXPECT_DOUBLE_EQ(FitZoom(drawing, 432, 400), 2.0);
  EXPECT_DOUBLE_EQ(FitZoom(drawing, 1000, 174), 1.5);
  EXPECT_EQ(FitZoom(drawing, 5000, 5000), kMaxZoom);
  EXPECT_EQ(FitZoom({0, 0, 1152, 864}, 300, 200), kMinZoom);
  EXPECT_EQ(FitZoom(DrawingExtent::Empty(1153, 865), 500, 300), 1.0);
}

TEST(ViewZoom, ScrollKeepsTheCanvasPointUnderTheAnchor) {
  for (double zoom : {0.5, 1.0, 2.0, 3.0, 4.0}) {
    SCOPED_TRACE(zoom);
    const double canvasX = 600;
    const int anchor = 250;
    const int value = ScrollToShow(canvasX, anchor, zoom, 1000);
    // The canvas edge of that value puts the point within a scroll step of the anchor.
    const double shown = -8.0 * value * zoom - 1 + canvasX * zoom;
    EXPECT_LE(std::abs(shown - anchor), 4 * zoom + 1);
  }
  EXPECT_EQ(ScrollToShow(10, 400, 2.0, 50), 0);
  EXPECT_EQ(ScrollToShow(1100, 0, 4.0, 50), 50);
}

}  // namespace
}  // namespace kes
