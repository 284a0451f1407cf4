#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>

#include "drawing/SchematicScene.h"
#include "export/SvgWriter.h"
#include "export/VectorCanvas.h"

namespace kes::gui {

// Texts measured as the pixel canvas in this font measures them.
TextMetrics CanvasTextMetrics(const QFont& font);

// The schematic drawn for a copy, as vectors, and the part of the canvas the copy shows (the
// drawing's extent with the copy margin). Nothing when the circuit draws nothing.
struct SchematicVector {
  VectorDrawing drawing;
  PictureView view;
};
std::optional<SchematicVector> DrawSchematicVector(const SchematicScene& scene,
                                                   const QFont& font = QFont());

// Draws the shapes with the painter, in canvas pixels.
void PaintVectorDrawing(QPainter& painter, const VectorDrawing& drawing);

// The picture at 1x is the copied picture itself, pixel for pixel; larger scales draw the
// vectors, so that lines and texts stay sharp. A null image when nothing is drawn.
QImage SchematicPicture(const SchematicScene& scene, int scale, const QFont& font = QFont());
QImage VectorPicture(const SchematicVector& vector, int scale);

// A one-page PDF the size of the view at 96 pixels to the inch, texts kept as text.
QByteArray VectorPdf(const VectorDrawing& drawing, const PictureView& view);
// A one-page PDF of width x height pixels at 96 to the inch, drawn by paint in those pixels.
QByteArray PaintedPdf(double width, double height, const std::function<void(QPainter&)>& paint);

}  // namespace kes::gui
