#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "editor/Occupancy.h"
#include "editor/tools/MoveTool.h"
#include "editor/tools/PaletteDropTool.h"
#include "editor/tools/SelectTool.h"
#include "editor/tools/ToolCanvas.h"
#include "editor/tools/WireTool.h"

namespace kes {

class EditTarget;

// Mouse buttons and shift states as the canvas reports them.
enum : int { kLeftButton = 1, kRightButton = 2 };
enum : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
enum : int {
  kKeyEscape = 27,
  kKeyDelete = 46,
  kKeyA = 65,
  kKeyC = 67,
  kKeyR = 82,
  kKeyX = 88,
  kKeyY = 89
};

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

// The editor on the canvas: it forwards the view's events to the tool that holds the canvas
// (selecting, moving a part, drawing a wire) and to the palette drag beside it, switches tools,
// and runs the context menu and the editing commands. Each finished action records one step of
// the document; a cancelled one records none. It changes the circuit only through the model's
// operations and talks to the window through IEditorView. Positions are canvas pixels unless
// called window positions.
class SchematicEditor {
 public:
  SchematicEditor(EditTarget& target, IEditorView& view);
  SchematicEditor(const SchematicEditor&) = delete;
  SchematicEditor& operator=(const SchematicEditor&) = delete;
  ~SchematicEditor();

  // Canvas events. `buttons` of a move is the set of held buttons.
  void MouseMove(int buttons, int shift, double x, double y);
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  void DoubleClick();
  // Key down on the canvas (Ctrl+C, Ctrl+A, Delete, R, X, Y on the part under the pointer or
  // the one selected part) and on the main window (Escape cancels what is under way or clears
  // the selection; R, X and Y turn the part being dragged from the palette); true when handled.
  bool CanvasKeyDown(int keyCode, int shift);
  bool WindowKeyDown(int keyCode, int shift);
  // Gives up a wire, a move or a palette drag under way, as Escape does, but keeps the
  // selection: what the window does before the document may go (quit, new, open). True when
  // something was under way.
  bool CancelUnderWay();

  // Palette boxes; positions relative to the box.
  void PalettePress(int box, int button, double x, double y);
  void PaletteMove(int box, int buttons, double x, double y);
  void PaletteRelease(int box, int button, double x, double y);

  void SelectInRect(const Rect& r) { canvas_.SelectInRect(r); }
  void SelectAll();
  // Tells the view the copy and erase captions again (after a change of language).
  void RefreshCaptions() { canvas_.SetCaptions(); }
  void ClearSelection() { canvas_.ClearSelection(); }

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
  const OverlayShape& Shape(Overlay which) const { return canvas_.Shape(which); }
  bool Shown(Overlay which) const { return canvas_.Shown(which); }
  PointerShape Pointer() const { return canvas_.Pointer(); }
  bool PaletteDragging() const { return palette_.Active(); }

 private:
  void ContextMenu();
  // The part the editing commands act on: the one under the pointer, else the only selected one.
  clsPart* CommandPart() const;
  // A press and release without a move on a part or a wire: it becomes the selection, or with
  // Ctrl joins it (or leaves it when it was in it).
  void ClickSelect(const CanvasObject& obj, bool add);
  // The wires of a part that turned follow its pins and the step is recorded; false, with the
  // wires as they were, when they cannot follow inside the canvas.
  bool TurnDone(clsPart& part, const char* verbKey);
  // Every tool gives up what it holds: the target is about to forget the circuit's objects.
  void DropTools();
  void RecordStep(const char* verbKey, const std::string& name = {});

  EditTarget& target_;
  IEditorView& view_;
  ToolCanvas canvas_;
  SelectTool select_;
  MoveTool move_;
  WireTool wire_;
  PaletteDropTool palette_;
  // The press that started a move, for a click-select when the release finds it stayed put.
  std::string pressedPart_;
  bool pressedWithCtrl_ = false;
  // Lets the target's signal, which may outlive this editor, find out that it is gone.
  std::size_t dropConnection_ = 0;
};

}  // namespace kes
