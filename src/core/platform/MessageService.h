#pragma once

#include <string>
#include <vector>

namespace kes {

enum class MsgIcon { None, Information, Exclamation, Question, Error };
// SaveDiscardCancel asks before unsaved changes would be lost; OpenKeepDiscard offers a copy
// recovered after a crash. Escape or closing the box answers Cancel, respectively Keep: the
// answer that loses nothing.
enum class MsgButtons { Ok, YesNo, SaveDiscardCancel, OpenKeepDiscard };
enum class MsgAnswer { Ok, Yes, No, Save, Discard, Cancel, Open, Keep };

// One modal message box. An empty title means the application's default title.
struct Message {
  std::string text;
  std::string title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  bool operator==(const Message&) const = default;
};

// The language keys of the captions of a kind's buttons, in order; none for the kinds whose
// captions the platform gives.
inline std::vector<std::string> ButtonCaptionKeys(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::SaveDiscardCancel:
      return {"MsgBox_btnSave", "MsgBox_btnDiscard", "MsgBox_btnCancel"};
    case MsgButtons::OpenKeepDiscard:
      return {"MsgBox_btnOpenRecovered", "MsgBox_btnKeepRecovered", "MsgBox_btnDiscardRecovered"};
    case MsgButtons::YesNo:
      return {"MsgBox_btnYes", "MsgBox_btnNo"};
    case MsgButtons::Ok:
      break;
  }
  return {};
}

// The answer of each kind's first button.
inline MsgAnswer FirstAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::YesNo:
      return MsgAnswer::Yes;
    case MsgButtons::SaveDiscardCancel:
      return MsgAnswer::Save;
    case MsgButtons::OpenKeepDiscard:
      return MsgAnswer::Open;
    case MsgButtons::Ok:
      break;
  }
  return MsgAnswer::Ok;
}

// Shows modal message boxes. The GUI implements it with QMessageBox; tests record the calls.
class IMessageService {
 public:
  virtual ~IMessageService() = default;
  // Returns the button the user pressed.
  virtual MsgAnswer Show(const Message& message) = 0;
};

// Answers every message with its first button and shows nothing (headless use).
class SilentMessageService final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override { return FirstAnswer(message.buttons); }
};

}  // namespace kes
