/*
 * Keeps the editor's state in step with one document at a time. Connect subscribes to the signals
 * of the document and its circuit; from then on objects about to go are forgotten, and other
 * changes reach the view through Follow. Changing documents or ending drops the state first, then
 * disconnects, while the old document is still there.
 */
#include "editor/EditTarget.h"

#include "localisation/RefusalMessages.h"

namespace kes {

EditTarget::EditTarget(UserServices& services, SchematicDocument& document)
    : services_(services), document_(&document) {
  Connect(document);
}

// The wire being drawn names a pin of the circuit: it goes before the document does.
EditTarget::~EditTarget() {
  DropState();
  Disconnect();
}

void EditTarget::Connect(SchematicDocument& document) {
  Circuit& circuit = document.Schematic();
  connections_.changed =
      circuit.Changed.Connect([this](const CircuitChange& change) { Follow(change); });
  connections_.partGoing =
      circuit.PartGoing.Connect([this](const clsPart& part) { editor_.Forget(&part); });
  connections_.wireGoing = circuit.WireGoing.Connect(
      [this](const clsWire& wire, clsWire* successor) { editor_.Forget(&wire, successor); });
  connections_.branchGoing =
      circuit.BranchGoing.Connect([this](const clsBranch& branch) { editor_.Forget(branch); });
  connections_.restoring = document.Restoring.Connect([this] { DropState(); });
  connections_.restored = document.Restored.Connect([this] { ButtonsForCircuit(); });
}

// Works on document_, so it must run before Bind points that at the new document.
void EditTarget::Disconnect() {
  Circuit& circuit = document_->Schematic();
  circuit.Changed.Disconnect(connections_.changed);
  circuit.PartGoing.Disconnect(connections_.partGoing);
  circuit.WireGoing.Disconnect(connections_.wireGoing);
  circuit.BranchGoing.Disconnect(connections_.branchGoing);
  document_->Restoring.Disconnect(connections_.restoring);
  document_->Restored.Disconnect(connections_.restored);
}

void EditTarget::Bind(SchematicDocument& document) {
  // Binding the present document again keeps its selection and any running tool.
  if (&document == document_) return;
  DropState();
  Disconnect();
  document_ = &document;
  Connect(document);
  ButtonsForCircuit();
}

void EditTarget::ButtonsForCircuit() {
  const bool any = Parts().Count() > 0;
  SetMainButtons(any, any);
}

void EditTarget::DropState() {
  // Emitted before the resets, so that listeners still find the wire and the editor state as they
  // were.
  StateDropped.Emit();
  wireInProgress_ = nullptr;
  editor_ = EditorState{};
}

bool EditTarget::ShowRefused(const std::optional<RuleRefusal>& refused) const {
  // The kes:: is needed: inside the class the bare name finds only the members, which take one
  // argument.
  return kes::ShowRefused(services_, refused);
}

bool EditTarget::ShowRefused(const std::vector<RuleRefusal>& refused) const {
  return kes::ShowRefused(services_, refused);
}

void EditTarget::Follow(const CircuitChange& change) {
  switch (change.kind) {
    case CircuitChange::Kind::Redraw:
      RedrawSchematic();
      break;
    case CircuitChange::Kind::RemovalDone:
      // A deletion of several objects redraws once, when it is done.
      if (!editor_.BulkDelete) RedrawSchematic();
      break;
    case CircuitChange::Kind::PartAdded:
      SetMainButtons(true, true);
      break;
    case CircuitChange::Kind::PartRemoved: {
      // A removal can only turn the buttons off, never on, and the screenshot button takes the
      // same value as delete.
      bool deleteEnabled = DeleteEnabled() && Parts().Count() > 0;
      SetMainButtons(deleteEnabled, deleteEnabled);
      break;
    }
    case CircuitChange::Kind::SegmentDrawn:
      services_.View().DrawWireSegment(change.X1, change.Y1, change.X2, change.Y2);
      break;
  }
}

void EditTarget::SetMainButtons(bool deleteEnabled, bool screenShotEnabled) {
  // Stored before the view is told, so a view that asks back reads the new values.
  deleteEnabled_ = deleteEnabled;
  screenShotEnabled_ = screenShotEnabled;
  services_.View().MainButtonsChanged(deleteEnabled, screenShotEnabled);
}

}  // namespace kes
