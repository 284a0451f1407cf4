#pragma once

#include <QImage>

#include "drawing/DrawingExtent.h"

namespace kes::gui {

// The picture of a schematic copy: the part of a canvas drawn for a copy that the extent covers,
// clamped to the canvas, on white with the copy margin on every side. A null image when the
// drawing lies wholly outside the canvas or drew nothing.
QImage SchematicCopyImage(const QImage& canvas, const DrawingExtent& drawn);

}  // namespace kes::gui
