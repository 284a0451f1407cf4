#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// The number of a key that is an automatic-style name of the class cls (the class followed by a
// text that reads as a number); nothing when it is not one.
std::optional<double> AutoNameNumber(std::string_view key, std::string_view cls);

// The places (0-based) that parts, given as key and class in the order they are added one by one
// (clsParts::AddUnique), take in the collection: a part with an automatic-style name of its own
// class goes before the first of its class with a larger number, unless no part of its class
// added before has a larger number; any other part goes last.
std::vector<std::size_t> PlacesOfAdded(
    std::span<const std::pair<std::string_view, std::string_view>> parts);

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
