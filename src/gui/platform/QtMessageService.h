#pragma once

#include <QString>

#include "platform/MessageService.h"
#include "platform/TextSource.h"

class QWidget;

namespace kes::gui {

// Message boxes as QMessageBox, modal to the active window.
// Button captions that the platform does not give come from the text source, when one is set.
class QtMessageService final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override;
  void SetTextSource(const ITextSource* texts) { texts_ = texts; }

 private:
  const ITextSource* texts_ = nullptr;
};

// Core texts may break lines with a lone CR (language files) or CR LF; Qt wants LF.
QString DisplayText(const std::string& text);

}  // namespace kes::gui
