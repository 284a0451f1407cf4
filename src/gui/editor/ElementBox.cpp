/*
 * Turns the mouse events of one palette box into signals that carry the box's index and a position
 * in box coordinates, and keeps the symbol centred.
 */
#include "editor/ElementBox.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "drawing/Element.h"

namespace kes::gui {

ElementBox::ElementBox(int index, const QString& partClass, int rotation, QWidget* parent)
    : QFrame(parent), index_(index), element_(new Element(this)) {
  setObjectName(QStringLiteral("ElementBox%1").arg(index));
  setFrameShape(QFrame::NoFrame);
  // Without tracking, Moved is emitted only while a button is held.
  setMouseTracking(false);
  element_->setObjectName(QStringLiteral("Element%1").arg(index));
  element_->SetClass(partClass);
  element_->SetRotation(rotation);
  element_->move(0, 0);
}

// The symbol sits in the middle of its box.
void ElementBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // A 40 pixel wide box with a 32 pixel wide symbol puts it at x = 4.
  element_->move((width() - element_->width()) / 2, (height() - element_->height()) / 2);
}

// The event is not handed to QFrame, which would ignore it and let the parent take the press.
void ElementBox::mousePressEvent(QMouseEvent* event) {
  emit Pressed(index_, event->button(), event->position().toPoint());
}

void ElementBox::mouseMoveEvent(QMouseEvent* event) {
  emit Moved(index_, event->buttons(), event->position().toPoint());
}

void ElementBox::enterEvent(QEnterEvent* event) {
  QFrame::enterEvent(event);
  emit Entered(index_);
}

void ElementBox::mouseReleaseEvent(QMouseEvent* event) {
  emit Released(index_, event->button(), event->position().toPoint());
}

}  // namespace kes::gui
