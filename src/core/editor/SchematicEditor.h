#pragma once

#include <array>
#include <optional>

#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "editor/Occupancy.h"

namespace kes {

class EditTarget;
class clsPin;

// Mouse buttons and shift states as the canvas reports them.
enum : int { kLeftButton = 1, kRightButton = 2 };
enum : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
enum : int { kKeyEscape = 27, kKeyC = 67, kKeyDelete = 46 };

// One entry of the palette strip above the canvas.
struct PaletteEntry {
  int index;  // the box's number
  const char* partClass;
  int rotation;
  int left, top, width, height;  // the box, in main-window pixels
};
// The sixteen boxes in screen order, left to right.
const std::array<PaletteEntry, 16>& Palette();
const PaletteEntry* PaletteBox(int index);

// The editor's state machine on the canvas: hit tests, hover marks, rubber-band selection,
// moving unconnected parts, drawing wires, the palette drag, the context menu and the editing
// commands. It changes the circuit only through the model's operations and talks to the window
// through IEditorView. Positions are canvas pixels unless called window positions.
class SchematicEditor {
 public:
  SchematicEditor(EditTarget& target, IEditorView& view);

  // Canvas events. `buttons` of a move is the set of held buttons.
  void MouseMove(int buttons, int shift, double x, double y);
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  void DoubleClick();
  // Key down on the canvas (Ctrl+C, Delete) and on the main window (Escape); true when handled.
  bool CanvasKeyDown(int keyCode, int shift);
  bool WindowKeyDown(int keyCode, int shift);

  // Palette boxes; positions relative to the box.
  void PalettePress(int box, int button, double x, double y);
  void PaletteMove(int box, int buttons, double x, double y);
  void PaletteRelease(int box, int button, double x, double y);

  void SelectInRect(const Rect& r);
  void ClearSelection();

  // Editing commands.
  void Erase();
  void DeleteObject();
  void RotateObject();
  void FlipObjectH();
  void FlipObjectV();
  void OpenPropertiesDialog();
  void RunMenuCommand(MenuCommand command);

  // The status-bar description of the object under the pointer.
  void ShowHoverInfo(const CanvasObject& obj, double x, double y);

  // Current overlay geometry and pointer, as last sent to the view.
  const OverlayShape& Shape(Overlay which) const { return shapes_[static_cast<int>(which)]; }
  bool Shown(Overlay which) const { return Shape(which).visible; }
  PointerShape Pointer() const { return pointer_; }
  bool PaletteDragging() const { return paletteDrag_; }

 private:
  void SetShape(Overlay which, const OverlayShape& s);
  void Show(Overlay which, bool visible);
  void PlaceRect(Overlay which, int left, int top, int width, int height);
  void SetTempWireEnd(int x, int y);
  void SetTempWireStart(int x, int y);
  void SetPointer(PointerShape p);
  void ShowPartMarks(clsPart& part, int x, int y, bool dotsOnly);
  void SetCaptions();

  void HoverWhileDrawing(int ix, int iy, double x, double y);
  void WireClick(double x, double y);
  bool FinishJoin();
  void FinishOnPin(clsPin& p);
  void FinishWire();
  void StartWire(clsPin& pin, int px, int py);
  void StartMove(clsPart& part, double x, double y);
  void DragStep(double x, double y);
  void EndMove();
  void ContextMenu();

  // Window position of a canvas position and back, with the current scroll.
  int WindowX(int canvasX) const;
  int WindowY(int canvasY) const;
  bool OverVisibleCanvas(int mx, int my) const;
  void PlaceDragImage(int windowLeft, int windowTop);
  bool PaletteCandidate(int mx, int my);

  EditTarget& target_;
  IEditorView& view_;
  std::array<OverlayShape, 5> shapes_{};
  PointerShape pointer_ = PointerShape::Arrow;
  DragImageInfo image_;
  int imageLeft_ = 0, imageTop_ = 0;  // window position of the drag image
  int imageCanvasLeft_ = 0, imageCanvasTop_ = 0;
  bool paletteDrag_ = false;
};

}  // namespace kes
