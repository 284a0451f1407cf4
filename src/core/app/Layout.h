#pragma once

#include <optional>

#include "base/Rect.h"
#include "model/Geometry.h"

namespace kes {

// The main window's controls that move when it changes size, as they are before the layout.
struct MainWindowControls {
  Rect Viewport;  // FixedPicture1
  Rect TabStrip;
  Rect SDomain, DCAnalysis, CopyEQ, CopyGraphEQ;  // left button column, top to bottom
  Rect ScreenShot, Delete, Options, Help;         // right button column, top to bottom
  Rect Page;  // EqList and FormulaTxtBox, which share the tab strip's page
  Rect FlagBox;
  bool operator==(const MainWindowControls&) const = default;
};

struct MainWindowMetrics {
  int InnerWidth = 0;
  int InnerHeight = 0;
  bool Minimised = false;
  int StatusBarHeight = 0;
  int FirstTabHeight = 0;
};

// Below this inner size the viewport keeps its smallest size and the window may cut off controls.
inline constexpr int kMinLayoutInnerWidth = 548;
inline constexpr int kMinLayoutInnerHeight = 532;
inline constexpr int kSmallViewportWidth = 532;
inline constexpr int kSmallViewportHeight = 280;

// The new places of the controls, or nothing while the window is minimised. Widths that would come
// out negative (very long captions in a small window) are given as 0.
std::optional<MainWindowControls> LayoutMainWindow(const MainWindowControls& controls,
                                                   const MainWindowMetrics& metrics);

// The canvas is shown through the viewport and moved in steps of the grid.
inline constexpr int kScrollStep = 8;

struct ScrollAxis {
  int Value = 0;
  int Maximum = 0;
  bool operator==(const ScrollAxis&) const = default;
};

struct ViewportState {
  int CanvasLeft = -1;
  int CanvasTop = -1;
  ScrollAxis H;
  ScrollAxis V;
  bool operator==(const ViewportState&) const = default;
};

struct ViewportMetrics {
  int InnerWidth = 0;     // FW
  int InnerHeight = 0;    // FH
  int VScrollWidth = 0;   // VW
  int HScrollHeight = 0;  // HH
  int CanvasWidth = kCanvasWidth;
  int CanvasHeight = kCanvasHeight;
};

struct ViewportLayout {
  Rect HScroll;
  Rect VScroll;
  Rect Corner;
  ViewportState State;
  bool operator==(const ViewportLayout&) const = default;
};

// Places the scroll bars and the corner box, and centres the canvas (on a grid line less one
// pixel) along an axis where it fits, or keeps it scrollable. A scroll value above its new maximum
// is lowered to it, moving the canvas as a change of the value does.
ViewportLayout LayoutViewport(const ViewportMetrics& metrics, const ViewportState& current);

// True when the whole canvas width (height) is visible beside (above) the scroll bar.
bool CanvasFitsHorizontally(const ViewportMetrics& metrics);
bool CanvasFitsVertically(const ViewportMetrics& metrics);

// The canvas edge for a scroll value: -1, -9, -17, ... so that the grid lines stay on the
// viewport's grid.
int CanvasOffsetForScroll(int value);

// The canvas edge after a change of the scroll value, or nothing when the canvas fits along that
// axis and so does not move. Dragging the thumb moves the canvas without this test.
std::optional<int> CanvasLeftAfterHScroll(const ViewportMetrics& metrics, int value);
std::optional<int> CanvasTopAfterVScroll(const ViewportMetrics& metrics, int value);

// What a full redraw drew, in canvas pixels, all edges inclusive.
struct Extent {
  int MinX = 0;
  int MinY = 0;
  int MaxX = -1;
  int MaxY = -1;
};

// The copy of the schematic: the canvas rectangle to take and the picture it goes into, with a
// white margin on every side.
struct SchematicCopy {
  Rect Source;
  int ImageWidth = 0;
  int ImageHeight = 0;
  int Margin = 0;
  bool operator==(const SchematicCopy&) const = default;
};

inline constexpr int kCopyMargin = 6;

// Nothing when the drawing lies wholly outside the canvas (or drew nothing): there is no picture to
// make then.
std::optional<SchematicCopy> SchematicCopyRect(const Extent& drawn, int canvasInnerWidth,
                                               int canvasInnerHeight);

}  // namespace kes
