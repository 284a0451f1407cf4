/*
 * Puts a caption on a control through the property its widget class shows it in, and wraps that as
 * a callback for code that knows only texts.
 */
#include "localisation/TextSetters.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/QtMessageService.h"

namespace kes::gui {

QString DisplayCaption(const std::string& text) {
  return DisplayText(text);
}

void SetCaption(QWidget* control, const QString& caption) {
  if (!control) return;
  if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(caption);
  else if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setText(caption);
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    group->setTitle(caption);
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(caption);
  else
    control->setWindowTitle(caption);
}

// The callback holds a plain pointer, so it must not run after the control is destroyed; a null
// control does nothing.
std::function<void(const std::string&)> CaptionSetter(QWidget* control) {
  return [control](const std::string& text) { SetCaption(control, DisplayCaption(text)); };
}

}  // namespace kes::gui
