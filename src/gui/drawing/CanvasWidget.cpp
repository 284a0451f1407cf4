#include "drawing/CanvasWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kes::gui {

CanvasWidget::CanvasWidget(QtCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Only where the canvas changed: a repaint of the whole view would repaint the scroll bars
  // above it too.
  canvas_.SetOnRefresh([this] { update(ToWidget(canvas_.TakeChanged())); });
  SyncSize();
}

CanvasWidget::~CanvasWidget() {
  canvas_.SetOnRefresh({});
}

namespace {

// Where an overlay item paints, with room for its pen and the antialiasing of its edges.
QRect Bounds(const OverlayItem& item) {
  const int margin = item.width + 2;
  const QRect r = item.kind == OverlayItem::Kind::Line
                      ? QRect(item.line.p1(), item.line.p2()).normalized()
                      : item.rect.normalized();
  return r.adjusted(-margin, -margin, margin, margin);
}

bool Same(const OverlayItem& a, const OverlayItem& b) {
  return a.kind == b.kind && a.rect == b.rect && a.line == b.line && a.colour == b.colour &&
         a.width == b.width && a.dotted == b.dotted;
}

}  // namespace

void CanvasWidget::SetOverlay(QVector<OverlayItem> items) {
  // Only where an item was or now is: a repaint of the whole view on every hover would repaint
  // the scroll bars above it too.
  QRegion changed;
  for (qsizetype k = 0; k < std::max(items.size(), overlay_.size()); ++k) {
    const bool before = k < overlay_.size(), after = k < items.size();
    if (before && after && Same(overlay_[k], items[k])) continue;
    if (before) changed += Bounds(overlay_[k]);
    if (after) changed += Bounds(items[k]);
  }
  overlay_ = std::move(items);
  if (!changed.isEmpty()) update(ToWidget(changed));
}

void CanvasWidget::SyncSize() {
  setFixedSize(sizeHint());
  update();
}

QSize CanvasWidget::sizeHint() const {
  const QSize size = canvas_.Image().size();
  if (zoom_ == 1.0) return size;
  return QSize(int(std::lround(size.width() * zoom_)), int(std::lround(size.height() * zoom_)));
}

void CanvasWidget::SetZoom(double zoom) {
  if (!(zoom > 0) || zoom == zoom_) return;
  zoom_ = zoom;
  SyncSize();
  NeedScaledView(zoom_ * devicePixelRatioF());
}

void CanvasWidget::NeedScaledView(double scale) {
  if (scale == 1.0 || canvas_.Recording()) return;
  canvas_.SetRecording(true);
  // Not from inside a paint: the redraw repaints.
  QTimer::singleShot(0, this, [this] { emit RedrawWanted(); });
}

QPoint CanvasWidget::ToCanvas(QPointF widgetPos) const {
  if (zoom_ == 1.0) return widgetPos.toPoint();
  return QPoint(int(std::floor(widgetPos.x() / zoom_)), int(std::floor(widgetPos.y() / zoom_)));
}

QPoint CanvasWidget::FromCanvas(QPoint canvasPos) const {
  if (zoom_ == 1.0) return canvasPos;
  return QPoint(int(std::lround(canvasPos.x() * zoom_)), int(std::lround(canvasPos.y() * zoom_)));
}

QRegion CanvasWidget::ToWidget(const QRegion& canvasRegion) const {
  if (zoom_ == 1.0) return canvasRegion;
  QRegion out;
  for (const QRect& r : canvasRegion) {
    const QRectF scaled(r.x() * zoom_, r.y() * zoom_, r.width() * zoom_, r.height() * zoom_);
    out += scaled.toAlignedRect().adjusted(-1, -1, 1, 1);
  }
  return out;
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The density of what is painted on: the window's, or a picture's the widget is rendered to.
  const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
  const double dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
  if (zoom_ == 1.0 && dpr == 1.0) {
    p.drawImage(event->rect().topLeft(), canvas_.Image(), event->rect());
  } else {
    // Shown on a display of another density since the last redraw: the next one is scaled.
    NeedScaledView(zoom_ * dpr);
    p.save();
    p.scale(zoom_, zoom_);
    const QRectF area = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    const QRect canvasArea(
        QPoint(int(std::floor(area.left() / zoom_)), int(std::floor(area.top() / zoom_))),
        QPoint(int(std::ceil(area.right() / zoom_)), int(std::ceil(area.bottom() / zoom_))));
    p.setClipRect(QRectF(canvasArea));
    canvas_.PaintScaled(p, canvasArea, zoom_ * dpr);
    p.restore();
    p.scale(zoom_, zoom_);
  }
  for (const OverlayItem& item : overlay_) {
    QPen pen(item.colour, item.width, item.dotted ? Qt::DotLine : Qt::SolidLine);
    switch (item.kind) {
      case OverlayItem::Kind::Rectangle:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.rect);
        break;
      case OverlayItem::Kind::FilledCircle:
        p.setPen(pen);
        p.setBrush(item.colour);
        p.drawEllipse(item.rect);
        break;
      case OverlayItem::Kind::Line:
        p.setPen(pen);
        p.drawLine(item.line);
        break;
    }
  }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->button(), event->modifiers(), ToCanvas(event->position()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMoved(event->buttons(), event->modifiers(), ToCanvas(event->position()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->button(), event->modifiers(), ToCanvas(event->position()));
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDoubleClicked(event->button(), event->modifiers(), ToCanvas(event->position()));
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  emit KeyPressed(event->key(), event->modifiers());
}

}  // namespace kes::gui
