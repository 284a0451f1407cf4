#pragma once

#include <optional>
#include <string>

namespace kes {

class PropertiesModel;

// The overlay shapes drawn above the canvas picture; a full redraw of the canvas leaves them alone.
enum class Overlay { SelectBorder, PartBorder, PinDot, TempDot, TempWire };

// Geometry of one overlay, in canvas pixels. Rectangles and dots use left/top/width/height;
// TempWire uses (x1, y1)-(x2, y2).
struct OverlayShape {
  bool visible = false;
  int left = 0, top = 0, width = 0, height = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  bool operator==(const OverlayShape&) const = default;
};

enum class PointerShape { Arrow, NoDrop };

// What the floating drag image shows. Width and height are those of the symbol bitmap.
struct DragImageInfo {
  std::string partClass;
  int rotation = 0;
  bool flipped = false;
  std::string tag;  // key of the part being moved; empty for a palette drag
  int width = 0, height = 0;

  bool operator==(const DragImageInfo&) const = default;
};

enum class MenuCommand { Rotate, FlipH, FlipV, Delete, Properties };

// Entries of the canvas context menu that may be chosen; Delete is always enabled.
struct MenuEnabled {
  bool rotate = true, flipH = true, flipV = true, properties = true;

  bool operator==(const MenuEnabled&) const = default;
};

enum class ScrollBar { Horizontal, Vertical };

// What the editor needs from the main window. Positions in main-window pixels are called
// "window" positions; everything else is canvas pixels. The view may show the canvas zoomed:
// a canvas pixel is Zoom() window pixels wide, and the drag image is shown at that scale.
// Implemented with Qt widgets by the GUI and by a recording fake in the tests.
class IEditorView {
 public:
  virtual ~IEditorView() = default;

  virtual void SetOverlay(Overlay which, const OverlayShape& shape) = 0;
  virtual void SetPointer(PointerShape shape) = 0;

  // The drag image floats above every control of the main window.
  virtual void ShowDragImage(const DragImageInfo& info) = 0;
  virtual void HideDragImage() = 0;
  virtual void MoveDragImage(int windowLeft, int windowTop) = 0;

  // Window pixels per canvas pixel.
  virtual double Zoom() const { return 1.0; }

  // Scroll bars step by 8 canvas pixels at every zoom; setting a value moves the canvas in the
  // viewport.
  virtual int ScrollValue(ScrollBar bar) const = 0;
  virtual int ScrollMax(ScrollBar bar) const = 0;
  virtual void SetScrollValue(ScrollBar bar, int value) = 0;
  // The visible part of the viewport (inner size less the scroll bars), in canvas pixels.
  virtual int VisibleWidth() const = 0;
  virtual int VisibleHeight() const = 0;
  // Window position of the top-left visible pixel of the viewport.
  virtual int ViewportWindowLeft() const = 0;
  virtual int ViewportWindowTop() const = 0;
  // Window position of canvas pixel (0, 0), wherever scrolling or centring put the canvas.
  virtual int CanvasWindowLeft() const = 0;
  virtual int CanvasWindowTop() const = 0;
  virtual int CanvasWidth() const = 0;
  virtual int CanvasHeight() const = 0;

  virtual void RepaintViewport() = 0;
  virtual void Pause(int milliseconds) = 0;

  // Opens the context menu at the pointer; returns the chosen entry, if any.
  virtual std::optional<MenuCommand> PopupMenu(const MenuEnabled& enabled) = 0;

  virtual void SetButtonCaptions(const std::string& screenShot, const std::string& erase) = 0;
  // Panels are numbered 1 and 2.
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void CopySchematic() = 0;

  // Shows the modal properties dialog for the model; returns once it is closed.
  virtual void RunPropertiesDialog(PropertiesModel& model) = 0;
};

}  // namespace kes
