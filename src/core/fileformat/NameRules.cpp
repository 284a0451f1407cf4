#include "fileformat/NameRules.h"

#include "model/Catalogue.h"
#include "model/Names.h"
#include "model/clsNode.h"
#include "model/clsPart.h"
#include "shell/Context.h"

namespace kes {

NameRules::NameRules()
    : context_(std::make_unique<Context>()), nodeProbe_(std::make_unique<clsNode>()) {}

NameRules::~NameRules() = default;

bool NameRules::IsValid(std::string_view name) {
  return IsValidName(*context_, name);
}

bool NameRules::IsAllowedForPart(std::string_view partClass, std::string_view name) {
  if (!IsValid(name)) return false;
  std::string cls = Catalogue::CanonicalClass(partClass);
  auto& probe = probes_[cls];
  if (!probe) {
    probe = std::make_unique<clsPart>();
    probe->Class(cls);
  }
  return !IsForbiddenName(*context_, *probe, name);
}

bool NameRules::IsAllowedForNode(std::string_view name) {
  return IsValid(name) && !IsForbiddenName(*context_, *nodeProbe_, name);
}

}  // namespace kes
