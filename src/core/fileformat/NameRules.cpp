/*
 * Decides whether a name may be used by putting it to the model's own checks on probe objects,
 * which are kept for later questions.
 */
#include "fileformat/NameRules.h"

#include "model/Catalogue.h"
#include "model/Names.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes {

NameRules::NameRules() : nodeProbe_(std::make_unique<clsNode>()) {}

// Defined here because unique_ptr needs the complete probe types to delete them, and the header
// only declares them.
NameRules::~NameRules() = default;

bool NameRules::IsValid(std::string_view name) {
  return !InvalidName(name);
}

bool NameRules::IsAllowedForPart(std::string_view partClass, std::string_view name) {
  if (!IsValid(name)) return false;
  // A part of each class that is asked about, looked up without regard to case.
  const clsPart* probe = nullptr;
  for (const auto& p : probes_) {
    if (p->IsClass(partClass)) {
      probe = p.get();
      break;
    }
  }
  if (!probe) {
    probes_.push_back(std::make_unique<clsPart>());
    // The canonical spelling lets one probe serve its class however the caller writes it.
    probes_.back()->Class(Catalogue::CanonicalClass(partClass));
    probe = probes_.back().get();
  }
  return ForbiddenNameRefusals(*probe, name).empty();
}

bool NameRules::IsAllowedForNode(std::string_view name) {
  return IsValid(name) && ForbiddenNameRefusals(*nodeProbe_, name).empty();
}

}  // namespace kes
