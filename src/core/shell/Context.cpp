#include "shell/Context.h"

namespace kes {

Context::Context() : Parts(*this), Nodes(*this) {}

// Branches name pins and the editor's wire names parts: they go first, and nothing touches
// another object while it is destroyed.
Context::~Context() {
  Editor.NewBranch.reset();
  Nodes.Clear();
  Parts.Clear();
}

void Context::SetMessageService(IMessageService* service) {
  messages_ = service ? service : &silent_;
}

void Context::SetViewHooks(IViewHooks* hooks) {
  view_ = hooks ? hooks : &noView_;
}

MsgAnswer Context::ShowKeyed(std::string_view promptKey, std::string_view titleKey, MsgIcon icon,
                             std::string_view textBefore) const {
  Message m;
  m.text = std::string(textBefore) + Text(promptKey);
  m.title = Text(titleKey);
  m.icon = icon;
  m.buttons = MsgButtons::Ok;
  return messages_->Show(m);
}

void Context::SetMainButtons(bool deleteEnabled, bool screenShotEnabled) {
  deleteEnabled_ = deleteEnabled;
  screenShotEnabled_ = screenShotEnabled;
  view_->MainButtonsChanged(deleteEnabled, screenShotEnabled);
}

}  // namespace kes
