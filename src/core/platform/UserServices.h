#pragma once

#include <string>
#include <string_view>

#include "platform/MessageService.h"
#include "platform/TextSource.h"
#include "platform/ViewHooks.h"

namespace kes {

// The services through which the core reaches the user: message boxes, the texts of the chosen
// language and the view. Each one that is not set, or set to nullptr, is the silent default, so
// the core runs unchanged without a window (tests, the command line).
class UserServices {
 public:
  UserServices() = default;
  UserServices(const UserServices&) = delete;
  UserServices& operator=(const UserServices&) = delete;

  void SetMessageService(IMessageService* service) { messages_ = service ? service : &silent_; }
  void SetTextSource(const ITextSource* source) { texts_ = source; }
  void SetViewHooks(IViewHooks* hooks) { view_ = hooks ? hooks : &noView_; }
  IMessageService& Messages() const { return *messages_; }
  const ITextSource* Texts() const { return texts_; }
  IViewHooks& View() const { return *view_; }

  // The text for a key, or the key itself when there is none.
  std::string Text(std::string_view key) const { return TextOrKey(texts_, key); }
  MsgAnswer Show(const Message& message) const { return messages_->Show(message); }
  // Shows text and title looked up by key, with an Ok button.
  MsgAnswer ShowKeyed(std::string_view promptKey, std::string_view titleKey, MsgIcon icon,
                      std::string_view textBefore = {}) const {
    Message m;
    m.text = std::string(textBefore) + Text(promptKey);
    m.title = Text(titleKey);
    m.icon = icon;
    m.buttons = MsgButtons::Ok;
    return messages_->Show(m);
  }

 private:
  mutable SilentMessageService silent_;
  IViewHooks noView_;
  IMessageService* messages_ = &silent_;
  const ITextSource* texts_ = nullptr;
  IViewHooks* view_ = &noView_;
};

}  // namespace kes
