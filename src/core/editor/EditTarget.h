#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Signal.h"
#include "document/SchematicDocument.h"
#include "editor/EditorState.h"
#include "model/RuleRefusal.h"
#include "platform/UserServices.h"

namespace kes {

// What the editor works on: the current document, the editor's state over it, and the services
// through which it reaches the user. It follows the document's circuit: the state forgets what
// goes, and the view redraws and sets the main buttons as the changes ask. The session owns one
// and binds it to each document it takes.
class EditTarget {
 public:
  EditTarget(UserServices& services, SchematicDocument& document);
  EditTarget(const EditTarget&) = delete;
  EditTarget& operator=(const EditTarget&) = delete;
  ~EditTarget();

  // Drops the state held over the present document and follows `document` from now on; the main
  // buttons are set for its circuit.
  void Bind(SchematicDocument& document);

  SchematicDocument& Document() const { return *document_; }
  Circuit& Schematic() const { return document_->Schematic(); }
  clsParts& Parts() const { return Schematic().Parts; }
  clsNodes& Nodes() const { return Schematic().Nodes; }
  EditorState& Editor() { return editor_; }
  const EditorState& Editor() const { return editor_; }
  const UserServices& Services() const { return services_; }

  std::string Text(std::string_view key) const { return services_.Text(key); }
  MsgAnswer Show(const Message& message) const { return services_.Show(message); }
  // Shows the refusals, if any, in order; true when there was one.
  bool ShowRefused(const std::optional<RuleRefusal>& refused) const;
  bool ShowRefused(const std::vector<RuleRefusal>& refused) const;
  // A full redraw for the screen.
  void RedrawSchematic() const { services_.View().RedrawSchematic(); }

  // The main window's btnDelete and btnScreenShot: their state is kept here and told to the view.
  // Adding a part enables both; removing one keeps them only while parts are left.
  bool DeleteEnabled() const { return deleteEnabled_; }
  bool ScreenShotEnabled() const { return screenShotEnabled_; }

  // Forgets everything the state names in the circuit: what lies under the pointer and the
  // selection mark; StateDropped first asks the running tool to give up what it holds (the wire
  // being drawn, the part being moved).
  void DropState();
  Signal<> StateDropped;

  // The wire that a tool is drawing, owned by that tool and part of no node until it is
  // finished: the drawing shows it. Null when none.
  const clsBranch* WireInProgress() const { return wireInProgress_; }
  void SetWireInProgress(const clsBranch* wire) { wireInProgress_ = wire; }

 private:
  // Follows the document until Disconnect, which must come while the document still exists.
  void Connect(SchematicDocument& document);
  void Disconnect();
  // Both main buttons, as the circuit's parts ask.
  void ButtonsForCircuit();
  void Follow(const CircuitChange& change);
  void SetMainButtons(bool deleteEnabled, bool screenShotEnabled);

  UserServices& services_;
  SchematicDocument* document_;
  EditorState editor_;
  const clsBranch* wireInProgress_ = nullptr;
  bool deleteEnabled_ = false;
  bool screenShotEnabled_ = false;
  struct Connections {
    std::size_t changed = 0, partGoing = 0, wireGoing = 0, branchGoing = 0, restoring = 0,
                restored = 0;
  } connections_;
};

}  // namespace kes
