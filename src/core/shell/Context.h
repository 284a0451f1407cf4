#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorState.h"
#include "model/Circuit.h"
#include "model/RuleRefusal.h"
#include "platform/MessageService.h"
#include "platform/TextSource.h"
#include "platform/ViewHooks.h"

namespace kes {

// The option record: reset at every start, never stored.
struct OptionFlags {
  bool ShowPartNames = true;
  bool ShowValues = true;
  bool ShowNodeNames = true;
  bool ShowGrid = true;
  bool NumericResults = false;
};

// The single instances of one run: the schematic, the options, the editor state and the services
// the core talks to. The shell owns one; tests create as many as they like. Destroying it frees
// the whole schematic. It follows the schematic's signals: the editor state forgets what goes, and
// the view redraws and sets the main buttons as the changes ask.
class Context {
 public:
  Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context();

  // Declared first so that it is destroyed last.
  Circuit Schematic;
  clsParts& Parts = Schematic.Parts;
  clsNodes& Nodes = Schematic.Nodes;
  OptionFlags Options;
  int AnalysisMode = 0;  // 0: S domain, 1: DC
  EditorState Editor;

  // Services. Passing nullptr restores the default (silent messages, no view).
  void SetMessageService(IMessageService* service);
  void SetTextSource(const ITextSource* source) { texts_ = source; }
  void SetViewHooks(IViewHooks* hooks);
  IMessageService& Messages() const { return *messages_; }
  const ITextSource* Texts() const { return texts_; }
  IViewHooks& View() const { return *view_; }

  // The text for a key, or the key itself when there is none.
  std::string Text(std::string_view key) const { return TextOrKey(texts_, key); }
  MsgAnswer Show(const Message& message) const { return messages_->Show(message); }
  // Shows text and title looked up by key.
  MsgAnswer ShowKeyed(std::string_view promptKey, std::string_view titleKey, MsgIcon icon,
                      std::string_view textBefore = {}) const;
  // Shows what the schematic's rules refused, with an Ok button.
  MsgAnswer Show(const RuleRefusal& refusal) const;
  // Shows the refusals, if any, in order; true when there was one.
  bool ShowRefused(const std::optional<RuleRefusal>& refused) const;
  bool ShowRefused(const std::vector<RuleRefusal>& refused) const;

  // The main window's btnDelete and btnScreenShot: their state is kept here and told to the view.
  // Adding a part enables both; removing one keeps them only while parts are left.
  bool DeleteEnabled() const { return deleteEnabled_; }
  bool ScreenShotEnabled() const { return screenShotEnabled_; }

  // A full redraw for the screen.
  void RedrawSchematic() const { view_->RedrawSchematic(); }

 private:
  void SetMainButtons(bool deleteEnabled, bool screenShotEnabled);
  void Follow(const CircuitChange& change);

  SilentMessageService silent_;
  IViewHooks noView_;
  IMessageService* messages_ = &silent_;
  const ITextSource* texts_ = nullptr;
  IViewHooks* view_ = &noView_;
  bool deleteEnabled_ = false;
  bool screenShotEnabled_ = false;
};

}  // namespace kes
