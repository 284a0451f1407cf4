// The full redraws of the canvas and the copy of the schematic.
#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "drawing/QtCanvas.h"
#include "drawing/SchematicCopyImage.h"
#include "platform/QtClipboard.h"

namespace kes::gui {

void MainForm::RedrawForScreen() {
  canvasView_->Redraw(true);
}

Extent MainForm::RedrawForCopy() {
  const DrawingExtent& drawn = canvasView_->Redraw(false);
  return {drawn.MinX, drawn.MinY, drawn.MaxX, drawn.MaxY};
}

void MainForm::CopySchematic() {
  RedrawForCopy();
  QImage picture = SchematicCopyImage(canvas_->Image(), canvasView_->Extent());
  if (!picture.isNull()) {
    pictToCopy_ = std::move(picture);
    clipboard_->Clear();
    clipboard_->SetImage(pictToCopy_);
  }
  RedrawForScreen();
}

}  // namespace kes::gui
