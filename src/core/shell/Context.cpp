/*
 * Ties the schematic's signals to the editor and the view, and shows refusals from the model as
 * message boxes. The constructor connects the signals; from then on a change passes through
 * Follow, which redraws, draws one segment or updates the main buttons. The signals for objects
 * about to go make the editor forget them. Messages and view calls go through pointers that fall
 * back to silent defaults.
 */
#include "shell/Context.h"

namespace kes {

Context::Context() {
  // The handlers capture this, so they rely on the Context staying at its address.
  Schematic.Changed.Connect([this](const CircuitChange& change) { Follow(change); });
  Schematic.PartGoing.Connect([this](const clsPart& part) { Editor.Forget(&part); });
  Schematic.WireGoing.Connect(
      [this](const clsWire& wire, clsWire* successor) { Editor.Forget(&wire, successor); });
  Schematic.BranchGoing.Connect([this](const clsBranch& branch) { Editor.Forget(branch); });
}

void Context::Follow(const CircuitChange& change) {
  switch (change.kind) {
    case CircuitChange::Kind::Redraw:
      RedrawSchematic();
      break;
    case CircuitChange::Kind::RemovalDone:
      // A deletion of several objects redraws once, when it is done.
      if (!Editor.BulkDelete) RedrawSchematic();
      break;
    case CircuitChange::Kind::PartAdded:
      SetMainButtons(true, true);
      break;
    case CircuitChange::Kind::PartRemoved: {
      // The part has already left the list when this arrives, so removing the last one gives a
      // count of 0 and turns both buttons off. Buttons that were off stay off.
      bool deleteEnabled = DeleteEnabled() && Parts.Count() > 0;
      SetMainButtons(deleteEnabled, deleteEnabled);
      break;
    }
    case CircuitChange::Kind::SegmentDrawn:
      view_->DrawWireSegment(change.X1, change.Y1, change.X2, change.Y2);
      break;
  }
}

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
  // Only the prompt is looked up by key; textBefore goes in front of it as it stands.
  m.text = std::string(textBefore) + Text(promptKey);
  m.title = Text(titleKey);
  m.icon = icon;
  m.buttons = MsgButtons::Ok;
  return messages_->Show(m);
}

namespace {

MsgIcon IconOf(RuleRefusal::Icon icon) {
  switch (icon) {
    case RuleRefusal::Icon::None:
      return MsgIcon::None;
    case RuleRefusal::Icon::Information:
      return MsgIcon::Information;
    case RuleRefusal::Icon::Exclamation:
      return MsgIcon::Exclamation;
    case RuleRefusal::Icon::Error:
      return MsgIcon::Error;
  }
  return MsgIcon::None;
}

}  // namespace

MsgAnswer Context::Show(const RuleRefusal& refusal) const {
  std::string before;
  // For the name R1, Colon puts R1 with a colon and a space before the prompt, Quoted puts it in
  // double quotes with no space after.
  if (refusal.lead == RuleRefusal::NameLead::Colon) before = refusal.name + ": ";
  if (refusal.lead == RuleRefusal::NameLead::Quoted) before = "\"" + refusal.name + "\"";
  return ShowKeyed(refusal.promptKey, refusal.titleKey, IconOf(refusal.icon), before);
}

bool Context::ShowRefused(const std::optional<RuleRefusal>& refused) const {
  if (refused) Show(*refused);
  return refused.has_value();
}

bool Context::ShowRefused(const std::vector<RuleRefusal>& refused) const {
  for (const RuleRefusal& r : refused) Show(r);
  return !refused.empty();
}

void Context::SetMainButtons(bool deleteEnabled, bool screenShotEnabled) {
  // Stored before the view is told, so a hook that reads the state back finds the new values.
  deleteEnabled_ = deleteEnabled;
  screenShotEnabled_ = screenShotEnabled;
  view_->MainButtonsChanged(deleteEnabled, screenShotEnabled);
}

}  // namespace kes
