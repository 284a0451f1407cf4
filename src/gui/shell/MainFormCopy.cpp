// The full redraws of the canvas and the copy of the schematic.
#include <QPainter>

#include "drawing/CanvasWidget.h"
#include "drawing/QtCanvas.h"
#include "platform/QtClipboard.h"
#include "shell/Context.h"
#include "shell/MainForm.h"

namespace kes::gui {

void MainForm::RedrawForScreen() {
  canvasView_->Redraw(true);
}

// Leaves the canvas drawn for the copy, so RedrawForScreen has to follow.
Extent MainForm::RedrawForCopy() {
  const DrawingExtent& drawn = canvasView_->Redraw(false);
  return {drawn.MinX, drawn.MinY, drawn.MaxX, drawn.MaxY};
}

void MainForm::CopySchematic() {
  const Extent drawn = RedrawForCopy();
  const QImage& image = canvas_->Image();
  // Without a rectangle to copy, the clipboard keeps its content.
  if (auto copy = SchematicCopyRect(drawn, image.width(), image.height())) {
    pictToCopy_ = QImage(copy->ImageWidth, copy->ImageHeight, QImage::Format_RGB32);
    // A new QImage is uninitialised; the fill gives the margin around the drawing its white.
    pictToCopy_.fill(Qt::white);
    QPainter painter(&pictToCopy_);
    painter.drawImage(
        QPoint(copy->Margin, copy->Margin), image,
        QRect(copy->Source.Left, copy->Source.Top, copy->Source.Width, copy->Source.Height));
    painter.end();
    clipboard_->Clear();
    clipboard_->SetImage(pictToCopy_);
  }
  // Outside the condition, so that the screen drawing returns even when nothing was copied.
  RedrawForScreen();
}

}  // namespace kes::gui
