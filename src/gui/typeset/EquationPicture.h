#pragma once

#include <QImage>
#include <string_view>

#include "platform/MessageService.h"

namespace kes::gui {

// Typesets an equation text into a picture, reporting parse faults through `messages`. The image
// is null when the equation is too large to picture.
QImage TypesetEquationImage(std::string_view text, IMessageService& messages);

}  // namespace kes::gui
