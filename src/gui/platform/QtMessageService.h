#pragma once

#include <QString>

#include "platform/MessageService.h"

class QWidget;

namespace kes::gui {

// Message boxes as QMessageBox, modal to the active window.
class QtMessageService final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override;
};

// Core texts may break lines with a lone CR (language files) or CR LF; Qt wants LF.
QString DisplayText(const std::string& text);

}  // namespace kes::gui
