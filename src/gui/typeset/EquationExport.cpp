/*
 * Lays out a list of equations and draws it through any QPainter, with an image and a PDF as
 * ready-made targets. EquationList measures with the fonts of QtEqSurface, and PaintEquationList
 * draws with the same fonts, so the text fits the places the layout gave it. Both outputs go
 * through PaintEquationList and differ only in the painter they supply.
 */
#include "typeset/EquationExport.h"

#include <QPainterPath>
#include <numbers>

#include "drawing/SchematicExport.h"
#include "typeset/QtEqSurface.h"

namespace kes::gui {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

EquationListPicture EquationList(const std::vector<EquationItem>& items, bool showUnknowns) {
  // Used only for its font metrics; without a Reset it holds no picture.
  const QtEqSurface measurer;
  return LayOutEquationList(items, measurer, measurer.VectorFonts(), showUnknowns);
}

void PaintEquationList(QPainter& painter, const EquationListPicture& picture) {
  const QtEqSurface fonts;
  const EqFonts& f = picture.fonts;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const auto pen = [](Qt::PenCapStyle cap) {
    return QPen(Qt::black, 2.0, Qt::SolidLine, cap, Qt::RoundJoin);
  };
  for (const EquationListPicture::Row& row : picture.rows) {
    painter.setPen(pen(Qt::FlatCap));
    if (!row.unknown.empty()) {
      painter.setFont(fonts.Font());
      // The unknown is placed in coordinates of the whole picture, so it is drawn before the shift
      // to the row. Layout positions are tops of text while drawText wants the baseline, hence the
      // added ascent.
      painter.drawText(QPointF(row.unknownX, row.unknownY + f.textAscent), ToQString(row.unknown));
    }
    painter.save();
    // The operations of a row are relative to its top left corner; restore takes the shift back
    // before the next row.
    painter.translate(row.left, row.top);
    for (const EqOp& op : row.ops) {
      switch (op.kind) {
        case EqOp::Kind::Text:
        case EqOp::Kind::ExponentText: {
          const bool small = op.kind == EqOp::Kind::ExponentText;
          painter.setPen(pen(Qt::FlatCap));
          painter.setFont(small ? fonts.SmallFont() : fonts.Font());
          painter.drawText(QPointF(op.x0, op.y0 + (small ? f.exponentAscent : f.textAscent)),
                           ToQString(op.text));
          break;
        }
        case EqOp::Kind::Line:
          painter.setPen(pen(Qt::FlatCap));
          painter.drawLine(QPointF(op.x0, op.y0), QPointF(op.x1, op.y1));
          break;
        case EqOp::Kind::Arc: {
          painter.setPen(pen(Qt::RoundCap));
          const QRectF box(op.x0 - op.r, op.y0 - op.r, 2 * op.r, 2 * op.r);
          // Layout angles are radians and Qt wants degrees, with a sweep instead of an end angle:
          // 0 to pi/2 becomes start 0, sweep 90.
          const double toDegrees = 180.0 / std::numbers::pi;
          QPainterPath path;
          path.arcMoveTo(box, op.a0 * toDegrees);
          path.arcTo(box, op.a0 * toDegrees, (op.a1 - op.a0) * toDegrees);
          // The painter comes from the caller and may carry a brush, which would fill the arc.
          painter.setBrush(Qt::NoBrush);
          painter.drawPath(path);
          break;
        }
      }
    }
    painter.restore();
  }
}

QImage EquationListImage(const EquationListPicture& picture, int scale) {
  QImage image(picture.width * scale, picture.height * scale, QImage::Format_RGB32);
  // A size that is empty or cannot be allocated gives a null image, on which no painter can start.
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  // Painting stays in picture pixels: at scale 2, a 300 by 40 picture fills 600 by 80.
  painter.scale(scale, scale);
  PaintEquationList(painter, picture);
  return image;
}

QByteArray EquationListPdf(const EquationListPicture& picture) {
  return PaintedPdf(picture.width, picture.height,
                    [&](QPainter& painter) { PaintEquationList(painter, picture); });
}

}  // namespace kes::gui
