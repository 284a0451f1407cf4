#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kes::gui {

// A caption from the language file as Qt shows it: its line breaks (CR from "/n") become LF.
QString DisplayCaption(const std::string& text);

// Sets the caption of a label, button, check box, frame, line edit or window.
void SetCaption(QWidget* control, const QString& caption);
std::function<void(const std::string&)> CaptionSetter(QWidget* control);

}  // namespace kes::gui
