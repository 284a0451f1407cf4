/*
 * Turns a schematic scene into a picture or PDF bytes. At scale 1 the scene is redrawn on a pixel
 * canvas and the drawn part is cut out; at another scale it is redrawn on a vector canvas and
 * PaintVectorDrawing replays the shapes on a QPainter. The image and PDF routes for vectors both
 * shift the painter by the view's corner first, so the shapes themselves stay in canvas pixels.
 */
#include "drawing/SchematicExport.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>

#include "app/Layout.h"
#include "drawing/QtCanvas.h"
#include "drawing/RedrawSchematic.h"
#include "drawing/SchematicCopyImage.h"
#include "model/Geometry.h"

namespace kes::gui {
namespace {

QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

TextMetrics CanvasTextMetrics(const QFont& font) {
  const QFontMetrics metrics(font);
  TextMetrics m;
  // The function holds its own copy of the metrics, because it is called after this method has
  // returned.
  m.width = [metrics](std::string_view line) {
    return double(metrics.horizontalAdvance(ToQString(line)));
  };
  m.lineHeight = metrics.height();
  m.ascent = metrics.ascent();
  // QFontInfo tells the font Qt really matched, which may differ from the one asked for.
  const QFontInfo info(font);
  m.family = info.family().toStdString();
  m.pixelSize = info.pixelSize();
  return m;
}

std::optional<SchematicVector> DrawSchematicVector(const SchematicScene& scene, const QFont& font) {
  VectorCanvas canvas(kCanvasWidth, kCanvasHeight, CanvasTextMetrics(font));
  const DrawingExtent drawn = RedrawSchematic(scene, canvas, false);
  const auto copy = SchematicCopyRect({drawn.MinX, drawn.MinY, drawn.MaxX, drawn.MaxY},
                                      kCanvasWidth, kCanvasHeight);
  if (!copy) return std::nullopt;
  SchematicVector out{canvas.Drawing(), {}};
  // The view begins one margin outside the source, so its corner can be negative: a source left of
  // 5 with a margin of 10 would give -5.
  out.view = {double(copy->Source.Left - copy->Margin), double(copy->Source.Top - copy->Margin),
              double(copy->ImageWidth), double(copy->ImageHeight)};
  return out;
}

void PaintVectorDrawing(QPainter& painter, const VectorDrawing& drawing) {
  QFont font(ToQString(drawing.font.family));
  font.setPixelSize(int(drawing.font.pixelSize));
  painter.setFont(font);
  for (const VectorShape& s : drawing.shapes) {
    QPen pen = Qt::NoPen;
    if (s.stroke) {
      pen = QPen(ToQColor(*s.stroke), 1.0);
      // A square cap reaches half the pen's width past each end: a line from x = 10 to 20 covers
      // 9.5 to 20.5.
      pen.setCapStyle(Qt::SquareCap);
      pen.setJoinStyle(Qt::MiterJoin);
    }
    const QBrush brush = s.fill ? QBrush(ToQColor(*s.fill)) : QBrush(Qt::NoBrush);
    const QPointF p = s.points.empty() ? QPointF() : QPointF(s.points[0].x, s.points[0].y);
    switch (s.kind) {
      case VectorShape::Kind::Path: {
        QPainterPath path(p);
        for (size_t i = 1; i < s.points.size(); ++i) path.lineTo(s.points[i].x, s.points[i].y);
        if (s.closed) path.closeSubpath();
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPath(path);
        break;
      }
      case VectorShape::Kind::Circle:
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawEllipse(p, s.radius, s.radius);
        break;
      case VectorShape::Kind::Text:
        painter.setPen(ToQColor(s.fill.value_or(colours::Black)));
        // The shape's point is the top of the text but drawText wants the baseline: y = 100 with
        // an ascent of 12 draws at 112.
        painter.drawText(p + QPointF(0, drawing.font.ascent), ToQString(s.text));
        break;
    }
  }
}

QImage VectorPicture(const SchematicVector& vector, int scale) {
  QImage picture(int(vector.view.width) * scale, int(vector.view.height) * scale,
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Scaled before shifted, so the shift is in canvas pixels: at scale 3, a point 10 to the right
  // of the view's left lands on pixel 30.
  painter.scale(scale, scale);
  painter.translate(-vector.view.left, -vector.view.top);
  PaintVectorDrawing(painter, vector.drawing);
  painter.end();
  return picture;
}

QImage SchematicPicture(const SchematicScene& scene, int scale, const QFont& font) {
  if (scale != 1) {
    const std::optional<SchematicVector> vector = DrawSchematicVector(scene, font);
    return vector ? VectorPicture(*vector, scale) : QImage();
  }
  QtCanvas canvas(kCanvasWidth, kCanvasHeight, Qt::white, font);
  const DrawingExtent drawn = RedrawSchematic(scene, canvas, false);
  return SchematicCopyImage(canvas.Image(), drawn);
}

QByteArray PaintedPdf(double width, double height, const std::function<void(QPainter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The painter is declared after the writer and so is destroyed first, which completes the
    // document; both are gone before the bytes are returned.
    QPdfWriter pdf(&buffer);
    constexpr double kPixelsPerInch = 96;
    pdf.setResolution(int(kPixelsPerInch));
    // Page sizes are in points, 72 to the inch: 960 pixels make 720 points. ExactMatch keeps Qt
    // from taking a standard size that is merely close.
    pdf.setPageSize(QPageSize(QSizeF(width * 72 / kPixelsPerInch, height * 72 / kPixelsPerInch),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Kestrelion"));
    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width, height), Qt::white);
    paint(painter);
  }
  return bytes;
}

QByteArray VectorPdf(const VectorDrawing& drawing, const PictureView& view) {
  return PaintedPdf(view.width, view.height, [&](QPainter& painter) {
    painter.translate(-view.left, -view.top);
    PaintVectorDrawing(painter, drawing);
  });
}

}  // namespace kes::gui
