#pragma once

#include <string>
#include <string_view>

namespace kes {

class Context;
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

// True, with a message, when a part or node already has the name.
bool NameExists(Context& ctx, std::string_view name);
// True, with a message for every matching pattern, when the name is reserved for another kind
// of object or for symbols that the analysis generates.
bool IsForbiddenName(Context& ctx, const clsPart& object, std::string_view name);
bool IsForbiddenName(Context& ctx, const clsNode& object, std::string_view name);
// True when the name is an ASCII letter followed by ASCII letters, digits and "_"; warns
// otherwise.
bool IsValidName(Context& ctx, std::string_view name);

// True when the key is the prefix followed by a text that reads as a number.
bool IsPrefixedNumber(std::string_view key, std::string_view prefix);

}  // namespace kes
