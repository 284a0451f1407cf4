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

// What the main window's controls need, for its minimum size.
struct MainWindowNeeds {
  int PaletteRight = 0;  // the palette's right edge
  int ViewportLeft = 0;  // FixedPicture1's place, which the layout keeps
  int ViewportTop = 0;
  int LeftColumn = 0;  // the widths of the button columns, fitted to their captions
  int RightColumn = 0;
  int Tabs = 0;            // the width the tab strip needs for its captions
  int TabStripHeight = 0;  // the tab strip with its page, as tall as a button column
  int StatusBarHeight = 0;
};

struct InnerSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const InnerSize&) const = default;
};

// The smallest inner size at which LayoutMainWindow leaves every control whole and apart: the
// palette, both button columns with the tab strip between them wide enough for its tabs, and the
// status bar below the columns. Below the layout's own limits the viewport keeps its smallest
// size, which counts here.
InnerSize MinimumInnerSize(const MainWindowNeeds& needs);

// The canvas is shown through the viewport and moved in steps of the grid: a step is 8 canvas
// pixels at every zoom, so that the editor's scroll arithmetic stays in canvas pixels.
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
  // The canvas as shown, in window pixels: its own size times the zoom.
  int CanvasWidth = kCanvasWidth;
  int CanvasHeight = kCanvasHeight;
  double Zoom = 1.0;  // window pixels per canvas pixel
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

// The canvas edge for a scroll value: -1, -9, -17, ... at 100 %, so that the grid lines stay on
// the viewport's grid; a step is 8 canvas pixels, 8 times the zoom in window pixels.
int CanvasOffsetForScroll(int value, double zoom = 1.0);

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
