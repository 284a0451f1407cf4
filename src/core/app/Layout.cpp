#include "app/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kes {
namespace {

// Nearest whole number, halves to even (the default rounding mode).
int Nearest(double value) {
  return static_cast<int>(std::nearbyint(value));
}

int NonNegative(int value) {
  return std::max(value, 0);
}

// Places each button of a column below the one above it, 3 pixels apart, at a common left.
void StackColumn(Rect* const* buttons, int count, int left, int top) {
  for (int i = 0; i < count; ++i) {
    buttons[i]->Left = left;
    buttons[i]->Top = top;
    top = buttons[i]->Bottom() + 3;
  }
}

struct AxisInput {
  int Inner;      // FW or FH
  int ScrollBar;  // VW or HH
  int Canvas;     // CW or CH, as shown
  double Zoom = 1.0;
};

bool Fits(const AxisInput& a) {
  return static_cast<float>(a.Inner - a.ScrollBar) >= static_cast<float>(a.Canvas);
}

// One axis of the viewport: the canvas edge and the scroll bar that moves it.
void LayoutAxis(const AxisInput& a, int& edge, ScrollAxis& bar) {
  if (Fits(a)) {
    edge = Nearest((a.Inner - a.Canvas - a.ScrollBar) / 2.0) / kScrollStep * kScrollStep - 1;
    bar.Maximum = 0;
    bar.Value = 0;
    return;
  }
  if (edge > -1) {
    bar.Value = 0;
    edge = -1;
  }
  // In canvas pixels; at 100 % the divisions by the zoom are exact.
  const double maximum = (a.Canvas / a.Zoom + 1.5) / kScrollStep -
                         static_cast<double>(a.Inner - a.ScrollBar) / a.Zoom / kScrollStep;
  bar.Maximum = std::clamp(Nearest(maximum), 0, 32767);
  if (bar.Value > bar.Maximum) {
    bar.Value = bar.Maximum;
    edge = CanvasOffsetForScroll(bar.Value, a.Zoom);
  } else if (a.Zoom != 1.0) {
    // The edge of a scroll value depends on the zoom, which may just have changed.
    edge = CanvasOffsetForScroll(bar.Value, a.Zoom);
  }
}

}  // namespace

std::optional<MainWindowControls> LayoutMainWindow(const MainWindowControls& controls,
                                                   const MainWindowMetrics& m) {
  if (m.Minimised) return std::nullopt;
  MainWindowControls c = controls;

  c.Viewport.Width = m.InnerWidth > kMinLayoutInnerWidth ? m.InnerWidth - 8 - c.Viewport.Left
                                                         : kSmallViewportWidth;
  c.Viewport.Height =
      m.InnerHeight > kMinLayoutInnerHeight
          ? m.InnerHeight - 10 - c.Viewport.Top - m.StatusBarHeight - c.TabStrip.Height
          : kSmallViewportHeight;
  c.Viewport.Width = NonNegative(c.Viewport.Width);
  c.Viewport.Height = NonNegative(c.Viewport.Height);

  c.TabStrip.Left = c.SDomain.Left + c.SDomain.Width + 8;
  c.TabStrip.Top = c.Viewport.Bottom() + 7;
  c.TabStrip.Width = NonNegative(c.Viewport.Width - 16 - c.SDomain.Width - c.ScreenShot.Width);

  Rect* left[] = {&c.SDomain, &c.DCAnalysis, &c.CopyEQ, &c.CopyGraphEQ};
  StackColumn(left, 4, c.SDomain.Left, c.TabStrip.Top);
  Rect* right[] = {&c.ScreenShot, &c.Delete, &c.Options, &c.Help};
  StackColumn(right, 4, c.Viewport.Width + 8 - c.ScreenShot.Width, c.TabStrip.Top);

  c.Page = {c.TabStrip.Left + 5, c.TabStrip.Top + m.FirstTabHeight + 5,
            NonNegative(c.TabStrip.Width - 10),
            NonNegative(c.TabStrip.Height - 10 - m.FirstTabHeight)};
  c.FlagBox = {m.InnerWidth - 50, m.InnerHeight - 22, 32, 20};
  return c;
}

InnerSize MinimumInnerSize(const MainWindowNeeds& n) {
  // The columns line up with the viewport's edges, the tab strip 8 pixels from each; the
  // viewport ends 8 pixels before the window's edge.
  const int columns = n.ViewportLeft + n.LeftColumn + 8 + n.Tabs + 8 + n.RightColumn + 8;
  InnerSize size;
  size.Width = std::max({n.PaletteRight + 8, columns, n.ViewportLeft + kSmallViewportWidth + 8});
  // At the smallest viewport the columns start 7 pixels below it; the status bar 3 pixels below
  // them. A taller window gives the viewport the height and keeps the rest.
  size.Height = n.ViewportTop + kSmallViewportHeight + 7 + n.TabStripHeight + 3 + n.StatusBarHeight;
  return size;
}

bool CanvasFitsHorizontally(const ViewportMetrics& m) {
  return Fits({m.InnerWidth, m.VScrollWidth, m.CanvasWidth});
}

bool CanvasFitsVertically(const ViewportMetrics& m) {
  return Fits({m.InnerHeight, m.HScrollHeight, m.CanvasHeight});
}

ViewportLayout LayoutViewport(const ViewportMetrics& m, const ViewportState& current) {
  ViewportLayout out;
  const int visibleW = m.InnerWidth - m.VScrollWidth;
  const int visibleH = m.InnerHeight - m.HScrollHeight;
  out.VScroll = {visibleW, 0, m.VScrollWidth, std::abs(visibleH)};
  out.HScroll = {0, visibleH, NonNegative(visibleW), m.HScrollHeight};
  out.Corner = {visibleW, visibleH, m.VScrollWidth, m.HScrollHeight};
  out.State = current;
  LayoutAxis({m.InnerWidth, m.VScrollWidth, m.CanvasWidth, m.Zoom}, out.State.CanvasLeft,
             out.State.H);
  LayoutAxis({m.InnerHeight, m.HScrollHeight, m.CanvasHeight, m.Zoom}, out.State.CanvasTop,
             out.State.V);
  return out;
}

int CanvasOffsetForScroll(int value, double zoom) {
  if (zoom == 1.0) return -kScrollStep * value - 1;
  return -Nearest(kScrollStep * value * zoom) - 1;
}

std::optional<int> CanvasLeftAfterHScroll(const ViewportMetrics& m, int value) {
  if (CanvasFitsHorizontally(m)) return std::nullopt;
  return CanvasOffsetForScroll(value, m.Zoom);
}

std::optional<int> CanvasTopAfterVScroll(const ViewportMetrics& m, int value) {
  if (CanvasFitsVertically(m)) return std::nullopt;
  return CanvasOffsetForScroll(value, m.Zoom);
}

std::optional<SchematicCopy> SchematicCopyRect(const Extent& drawn, int canvasInnerWidth,
                                               int canvasInnerHeight) {
  const int minX = std::max(drawn.MinX, 0);
  const int minY = std::max(drawn.MinY, 0);
  const int maxX = std::min(drawn.MaxX, canvasInnerWidth - 1);
  const int maxY = std::min(drawn.MaxY, canvasInnerHeight - 1);
  if (maxX < minX || maxY < minY) return std::nullopt;
  SchematicCopy copy;
  copy.Source = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  copy.Margin = kCopyMargin;
  copy.ImageWidth = copy.Source.Width + 2 * kCopyMargin;
  copy.ImageHeight = copy.Source.Height + 2 * kCopyMargin;
  return copy;
}

}  // namespace kes
