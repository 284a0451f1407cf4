#pragma once

namespace kes {

// What the session asks of the view as it follows the schematic's changes. The defaults do
// nothing, so a session without a window (tests, the command line) runs the model unchanged.
class IViewHooks {
 public:
  virtual ~IViewHooks() = default;
  // Redraw the whole canvas for the screen.
  virtual void RedrawSchematic() {}
  // Draw one wire segment in blue, RGB(0, 0, 255), with the canvas's current pen width.
  virtual void DrawWireSegment(int X1, int Y1, int X2, int Y2) {
    (void)X1, (void)Y1, (void)X2, (void)Y2;
  }
  // The enabled state of the main window's btnDelete and btnScreenShot changed.
  virtual void MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) {
    (void)deleteEnabled, (void)screenShotEnabled;
  }
};

}  // namespace kes
