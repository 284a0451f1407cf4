#pragma once

#include <array>
#include <string>

#include "editor/EditorView.h"
#include "editor/Occupancy.h"

namespace kes {

class EditTarget;
class clsPart;

// What every tool draws with: the overlays and the pointer as last sent to the view, the drag
// image's window position, the selection and the status bar. It keeps the view told of each
// change once, so that the tools may set a shape as often as they like.
class ToolCanvas {
 public:
  ToolCanvas(EditTarget& target, IEditorView& view) : target_(target), view_(view) {}

  EditTarget& Target() const { return target_; }
  IEditorView& View() const { return view_; }

  const OverlayShape& Shape(Overlay which) const { return shapes_[static_cast<int>(which)]; }
  bool Shown(Overlay which) const { return Shape(which).visible; }
  void SetShape(Overlay which, const OverlayShape& s);
  void Show(Overlay which, bool visible);
  void PlaceRect(Overlay which, int left, int top, int width, int height);
  void SetTempWireEnd(int x, int y);
  void SetTempWireStart(int x, int y);

  PointerShape Pointer() const { return pointer_; }
  void SetPointer(PointerShape p);

  // PartBorder on the part and PinDot on a free pin under the pointer; with dotsOnly (while a
  // wire is drawn) only the pins of junction dots are marked.
  void ShowPartMarks(clsPart& part, int x, int y, bool dotsOnly);
  // The captions of the copy and erase buttons follow whether something is selected.
  void SetCaptions();
  void SelectInRect(const Rect& r);
  void ClearSelection();

  // Window position of a canvas position, with the current scroll and zoom, and back.
  int WindowX(int canvasX) const;
  int WindowY(int canvasY) const;
  double CanvasX(int windowX) const;
  double CanvasY(int windowY) const;
  // A length in canvas pixels as the view shows it, in window pixels.
  int Scaled(int length) const;
  bool OverVisibleCanvas(int mx, int my) const;
  // The drag image as the view shows it: ShowDragImage forgets the last position, so that the
  // first placement always reaches the view.
  void ShowDragImage(const DragImageInfo& image);
  void PlaceDragImage(int windowLeft, int windowTop);

 private:
  EditTarget& target_;
  IEditorView& view_;
  std::array<OverlayShape, 5> shapes_{};
  PointerShape pointer_ = PointerShape::Arrow;
  int imageLeft_ = 0, imageTop_ = 0;
};

// The name of a step of the document's history: the verb's text, then the part's name if any.
std::string StepLabel(const EditTarget& target, const char* verbKey, const std::string& name = {});

}  // namespace kes
