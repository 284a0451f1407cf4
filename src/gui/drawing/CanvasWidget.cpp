#include "drawing/CanvasWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace kes::gui {

CanvasWidget::CanvasWidget(QtCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Only where the canvas changed: a repaint of the whole view would repaint the scroll bars
  // above it too.
  canvas_.SetOnRefresh([this] { update(canvas_.TakeChanged()); });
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
  if (!changed.isEmpty()) update(changed);
}

void CanvasWidget::SyncSize() {
  setFixedSize(canvas_.Image().size());
  update();
}

QSize CanvasWidget::sizeHint() const {
  return canvas_.Image().size();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect().topLeft(), canvas_.Image(), event->rect());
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
  emit MousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDoubleClicked(event->button(), event->modifiers(), event->position().toPoint());
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  emit KeyPressed(event->key(), event->modifiers());
}

}  // namespace kes::gui
