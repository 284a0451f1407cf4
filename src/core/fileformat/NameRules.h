#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kes {

class clsPart;
class clsNode;

// The model's naming rules asked silently: the caller words its own error instead of the
// refusals the model's checks return.
class NameRules {
 public:
  NameRules();
  ~NameRules();
  NameRules(const NameRules&) = delete;
  NameRules& operator=(const NameRules&) = delete;

  bool IsValid(std::string_view name);
  // Valid and not reserved for another kind of object (the class is a catalogue class).
  bool IsAllowedForPart(std::string_view partClass, std::string_view name);
  bool IsAllowedForNode(std::string_view name);

 private:
  std::vector<std::unique_ptr<clsPart>> probes_;
  std::unique_ptr<clsNode> nodeProbe_;
};

}  // namespace kes
