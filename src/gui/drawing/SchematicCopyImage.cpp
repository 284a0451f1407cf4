/*
 * Cuts the drawn part out of a canvas image and sets it on white, with SchematicCopyRect deciding
 * the source, the margin and the size.
 */
#include "drawing/SchematicCopyImage.h"

#include <QPainter>

#include "app/Layout.h"

namespace kes::gui {

QImage SchematicCopyImage(const QImage& canvas, const DrawingExtent& drawn) {
  const Extent extent{drawn.MinX, drawn.MinY, drawn.MaxX, drawn.MaxY};
  const auto copy = SchematicCopyRect(extent, canvas.width(), canvas.height());
  if (!copy) return {};
  QImage picture(copy->ImageWidth, copy->ImageHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(
      QPoint(copy->Margin, copy->Margin), canvas,
      QRect(copy->Source.Left, copy->Source.Top, copy->Source.Width, copy->Source.Height));
  // Closed first, so no painter is still open on the picture returned.
  painter.end();
  return picture;
}

}  // namespace kes::gui
