#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/RuleRefusal.h"

namespace kes {

class clsPart;
class clsParts;
class clsNode;
class clsNodes;

struct AutoName {
  std::string Name;
  int Position;  // 1-based: insert before it when it is <= Count, else append
  bool operator==(const AutoName&) const = default;
};

// The class (or "v") followed by the smallest free number of the run of such keys, and the
// position where it belongs. Never proposes a key that is already in use.
AutoName NextAutoName(const clsParts& parts, std::string_view prefix);
AutoName NextAutoName(const clsNodes& nodes, std::string_view prefix);

// Where a part whose key is an automatic-style name of its own class keeps that class's names in
// ascending order: the first part of the class with a larger number, else Count + 1.
int AutoNamePosition(const clsParts& parts, const clsPart& part);

// The refusal of a name that a part or node already has; none when it is free.
std::optional<RuleRefusal> NameExists(const clsParts& parts, const clsNodes& nodes,
                                      std::string_view name);
// One refusal for every matching pattern, in order, when the name is reserved for another kind
// of object or for symbols that the analysis generates; none when the object may carry it.
std::vector<RuleRefusal> ForbiddenNameRefusals(const clsPart& object, std::string_view name);
std::vector<RuleRefusal> ForbiddenNameRefusals(const clsNode& object, std::string_view name);
// None when the name is an ASCII letter followed by ASCII letters, digits and "_"; else the
// refusal that says which rule it breaks.
std::optional<RuleRefusal> InvalidName(std::string_view name);

// True when the key is the prefix followed by a text that reads as a number.
bool IsPrefixedNumber(std::string_view key, std::string_view prefix);

}  // namespace kes
