/*
 * Ties the last analysis result to the document it came from: the document's change signal, or its
 * replacement, drops result and solution together and then notifies listeners.
 */
#include "app/Session.h"

namespace kes {

Session::Session()
    : document_(std::make_unique<SchematicDocument>()), editing_(services_, *document_) {
  FollowChanges();
}

Session::Session(std::unique_ptr<Circuit> circuit)
    : document_(std::make_unique<SchematicDocument>(std::move(circuit))),
      editing_(services_, *document_) {
  FollowChanges();
}

// The document goes before the session, and its signal with it: nothing to disconnect.
void Session::FollowChanges() {
  document_->Changed.Connect([this] { ForgetResult(); });
}

void Session::ForgetResult() {
  // Without a result the generation stays put and no signal goes out, so repeated edits notify
  // once.
  if (!lastResult_) return;
  lastResult_.reset();
  lastSolution_.reset();
  ++resultGeneration_;
  ResultForgotten.Emit();
}

Session::~Session() = default;

void Session::ReplaceDocument(std::unique_ptr<SchematicDocument> document) {
  if (!document || document.get() == document_.get()) return;
  // The editor's target moves to the new document first, because the next assignment destroys the
  // old one it was bound to.
  editing_.Bind(*document);
  document_ = std::move(document);
  FollowChanges();
  ForgetResult();
  DocumentReplaced.Emit();
}

SchematicScene Session::Scene() {
  return SchematicScene{Schematic(), Options, Editor().HasSelection, editing_.WireInProgress(),
                        Texts()};
}

}  // namespace kes
