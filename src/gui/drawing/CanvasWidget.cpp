#include "drawing/CanvasWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kes::gui {

CanvasWidget::CanvasWidget(QtCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.SetOnRefresh([this] { update(); });
  SyncSize();
}

CanvasWidget::~CanvasWidget() {
  canvas_.SetOnRefresh({});
}

void CanvasWidget::SetOverlay(QVector<OverlayItem> items) {
  overlay_ = std::move(items);
  update();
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
