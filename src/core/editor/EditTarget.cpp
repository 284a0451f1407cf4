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
}

void EditTarget::Connect(SchematicDocument& document) {
  // Signals stay connected for the document's life; one that this target no longer follows is
  // ignored.
  SchematicDocument* doc = &document;
  Circuit& circuit = document.Schematic();
  circuit.Changed.Connect([this, doc](const CircuitChange& change) {
    if (doc == document_) Follow(change);
  });
  circuit.PartGoing.Connect([this, doc](const clsPart& part) {
    if (doc == document_) editor_.Forget(&part);
  });
  circuit.WireGoing.Connect([this, doc](const clsWire& wire, clsWire* successor) {
    if (doc == document_) editor_.Forget(&wire, successor);
  });
  circuit.BranchGoing.Connect([this, doc](const clsBranch& branch) {
    if (doc == document_) editor_.Forget(branch);
  });
  document.Restoring.Connect([this, doc] {
    if (doc == document_) DropState();
  });
  document.Restored.Connect([this, doc] {
    if (doc != document_) return;
    const bool any = Parts().Count() > 0;
    SetMainButtons(any, any);
  });
}

void EditTarget::Bind(SchematicDocument& document) {
  if (&document == document_) return;
  DropState();
  document_ = &document;
  Connect(document);
  const bool any = Parts().Count() > 0;
  SetMainButtons(any, any);
}

void EditTarget::DropState() {
  StateDropped.Emit();
  wireInProgress_ = nullptr;
  editor_ = EditorState{};
}

bool EditTarget::ShowRefused(const std::optional<RuleRefusal>& refused) const {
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
  deleteEnabled_ = deleteEnabled;
  screenShotEnabled_ = screenShotEnabled;
  services_.View().MainButtonsChanged(deleteEnabled, screenShotEnabled);
}

}  // namespace kes
