/*
 * Stands in for the editor's window in tests. Calls from the editor are stored in public fields or
 * counted, and its questions about scrolling, size, zoom and menu choice are answered from fields
 * the test sets beforehand. Canvas and window positions are tied together by the viewport origin,
 * the scroll values and the zoom.
 */
#pragma once

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorView.h"

namespace kes::test {

// Records what the editor asks of the window; scroll bars and menu answers are scripted.
class FakeEditorView final : public IEditorView {
 public:
  void SetOverlay(Overlay which, const OverlayShape& shape) override {
    // The enum value is the index, so overlays needs a place for each Overlay value.
    overlays[static_cast<int>(which)] = shape;
  }
  void SetPointer(PointerShape shape) override { pointer = shape; }
  void ShowDragImage(const DragImageInfo& info) override {
    dragImage = info;
    dragImageVisible = true;
  }
  // The last image stays in dragImage, so a test can still read it after the drag.
  void HideDragImage() override { dragImageVisible = false; }
  void MoveDragImage(int windowLeft, int windowTop) override {
    dragLeft = windowLeft;
    dragTop = windowTop;
  }
  int ScrollValue(ScrollBar bar) const override { return scroll[Idx(bar)]; }
  int ScrollMax(ScrollBar bar) const override { return scrollMax[Idx(bar)]; }
  // Stored without clamping to scrollMax; keeping within the range is up to the caller.
  void SetScrollValue(ScrollBar bar, int value) override { scroll[Idx(bar)] = value; }
  int VisibleWidth() const override { return visibleWidth; }
  int VisibleHeight() const override { return visibleHeight; }
  int ViewportWindowLeft() const override { return viewportLeft; }
  int ViewportWindowTop() const override { return viewportTop; }
  double Zoom() const override { return zoom; }
  // The canvas scrolls under the viewport in steps of 8 canvas pixels, shown at the zoom.
  int CanvasWindowLeft() const override { return viewportLeft - Shown(8 * scroll[0]); }
  // With scroll[1] at 3 and zoom 1.5 the canvas has moved up 36 window pixels, so its top is at 64
  // - 36 = 28.
  int CanvasWindowTop() const override { return viewportTop - Shown(8 * scroll[1]); }
  // A length in canvas pixels in window pixels.
  int Shown(double length) const { return static_cast<int>(std::nearbyint(length * zoom)); }
  int CanvasWidth() const override { return canvasWidth; }
  int CanvasHeight() const override { return canvasHeight; }
  void RepaintViewport() override { ++repaints; }
  // Only records the time, so tests do not wait.
  void Pause(int milliseconds) override { pauses.push_back(milliseconds); }
  std::optional<MenuCommand> PopupMenu(const MenuEnabled& enabled) override {
    menus.push_back(enabled);
    // An empty queue acts like a menu closed without a choice. A queued nullopt does the same for
    // one particular menu.
    if (menuAnswers.empty()) return std::nullopt;
    auto a = menuAnswers.front();
    menuAnswers.pop_front();
    return a;
  }
  void SetButtonCaptions(const std::string& screenShot, const std::string& erase) override {
    screenShotCaption = screenShot;
    eraseCaption = erase;
  }
  void SetStatusText(int panel, const std::string& text) override {
    // Panel 1 goes to index 0 and any other panel number to index 1.
    status[panel == 1 ? 0 : 1] = text;
  }
  void CopySchematic() override { ++copies; }
  void RunPropertiesDialog(PropertiesModel& model) override {
    ++dialogs;
    // Runs within the editor's call. Without a handler the model stays untouched, but the dialog
    // is still counted.
    if (onDialog) onDialog(model);
  }

  const OverlayShape& Shape(Overlay which) const { return overlays[static_cast<int>(which)]; }
  bool Shown(Overlay which) const { return Shape(which).visible; }

  std::array<OverlayShape, 5> overlays{};
  PointerShape pointer = PointerShape::Arrow;
  DragImageInfo dragImage;
  bool dragImageVisible = false;
  int dragLeft = 0, dragTop = 0;
  std::array<int, 2> scroll{0, 0};
  std::array<int, 2> scrollMax{0, 0};
  // Independent of zoom: a test that changes the zoom must set these itself.
  int visibleWidth = 1153, visibleHeight = 865;  // in canvas pixels
  double zoom = 1.0;
  int viewportLeft = 0, viewportTop = 64;
  int canvasWidth = 1153, canvasHeight = 865;
  int repaints = 0;
  std::vector<int> pauses;
  std::vector<MenuEnabled> menus;
  std::deque<std::optional<MenuCommand>> menuAnswers;
  std::string screenShotCaption, eraseCaption;
  std::array<std::string, 2> status;
  int copies = 0;
  int dialogs = 0;
  std::function<void(PropertiesModel&)> onDialog;

 private:
  static int Idx(ScrollBar bar) { return bar == ScrollBar::Horizontal ? 0 : 1; }
};

}  // namespace kes::test
