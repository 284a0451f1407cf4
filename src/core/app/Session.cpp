#include "app/Session.h"

namespace kes {

Session::Session()
    : document_(std::make_unique<SchematicDocument>()), editing_(services_, *document_) {}

Session::Session(std::unique_ptr<Circuit> circuit)
    : document_(std::make_unique<SchematicDocument>(std::move(circuit))),
      editing_(services_, *document_) {}

Session::~Session() = default;

void Session::ReplaceDocument(std::unique_ptr<SchematicDocument> document) {
  if (!document || document.get() == document_.get()) return;
  editing_.Bind(*document);
  lastResult_.reset();
  document_ = std::move(document);
  DocumentReplaced.Emit();
}

SchematicScene Session::Scene() {
  return SchematicScene{Schematic(), Options, Editor().HasSelection, editing_.WireInProgress(),
                        Texts()};
}

}  // namespace kes
