#pragma once

#include <string>

namespace kes {

enum class MsgIcon { None, Information, Exclamation, Question, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

// One modal message box. An empty title means the application's default title.
struct Message {
  std::string text;
  std::string title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;

  bool operator==(const Message&) const = default;
};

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
  MsgAnswer Show(const Message& message) override {
    return message.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
};

}  // namespace kes
