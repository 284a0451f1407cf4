#include "model/Names.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/Numbers.h"
#include "base/TextCase.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

bool IsPrefixedNumber(std::string_view key, std::string_view prefix) {
  return StartsWithNoCase(key, prefix) && ReadsAsNumber(key.substr(prefix.size()));
}

namespace {

// The run scan over the keys of a collection, in order. `sameKind` tells whether item i may
// hold the prefix's automatic names (for parts: the item is of that class).
template <class Collection, class SameKind>
AutoName NextAutoNameIn(const Collection& items, std::string_view prefix, SameKind sameKind) {
  const std::string p(prefix);
  auto proposal = [&]() -> AutoName {
    long long last = -1;
    bool inRun = false;
    int i = 1;
    for (; i <= items.Count(); ++i) {
      std::string_view key = items.Item(i).Key;
      if (IsPrefixedNumber(key, prefix)) {
        double value = LeadingNumber(key.substr(prefix.size()));
        if (value >= static_cast<double>(last) + 2) return {p + std::to_string(last + 1), i};
        last = RoundHalfEven(value);
        inRun = true;
      } else if (inRun) {
        break;
      }
    }
    return {p + std::to_string(last + 1), i};
  }();
  if (!items.Find(proposal.Name)) return proposal;

  // The run was split (a renamed part stands after other classes): the scan stopped before a key
  // that is taken. Take the smallest number nobody uses and the place the number order gives it.
  long long n = 0;
  while (items.Find(p + std::to_string(n))) ++n;
  for (int i = 1; i <= items.Count(); ++i) {
    const auto& item = items.Item(i);
    std::string_view key = item.Key;
    if (sameKind(item) && IsPrefixedNumber(key, prefix) &&
        LeadingNumber(key.substr(prefix.size())) > static_cast<double>(n)) {
      return {p + std::to_string(n), i};
    }
  }
  return {p + std::to_string(n), items.Count() + 1};
}

RuleRefusal Renaming(std::string_view name, std::string_view promptKey, RuleRefusal::Icon icon,
                     bool withName) {
  return {std::string(promptKey), "RenamingFailed_MsgBox_Title", icon, std::string(name),
          withName ? RuleRefusal::NameLead::Colon : RuleRefusal::NameLead::None};
}

struct Pattern {
  std::string_view Prefix;
  bool Number;  // "#" pattern; otherwise "*"
};

constexpr std::array<Pattern, 21> kReserved{{
    {"R", true},      {"L", true},      {"C", true},    {"VDC", true}, {"VAC", true},
    {"DVS", true},    {"VDIRAC", true}, {"IDC", true},  {"IAC", true}, {"DCS", true},
    {"IDIRAC", true}, {"D", true},      {"NPN", true},  {"PNP", true}, {"DOT", true},
    {"GND", true},    {"VK_", false},   {"VA_", false}, {"B_", false}, {"IB_", false},
    {"v", true},
}};

// `ownPrefix` is the "#" prefix this object may carry: its class, or "v" for a node.
std::vector<RuleRefusal> ForbiddenFor(std::string_view ownPrefix, std::string_view name) {
  std::vector<RuleRefusal> refused;
  for (const Pattern& pat : kReserved) {
    bool matches =
        pat.Number ? IsPrefixedNumber(name, pat.Prefix) : StartsWithNoCase(name, pat.Prefix);
    if (!matches) continue;
    if (pat.Number && EqualsNoCase(pat.Prefix, ownPrefix)) return refused;
    refused.push_back(Renaming(name, "NameForbiddenForObject_MsgBox_Prompt",
                               RuleRefusal::Icon::Exclamation, true));
  }
  return refused;
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

AutoName NextAutoName(const clsParts& parts, std::string_view prefix) {
  return NextAutoNameIn(parts, prefix, [&](const clsPart& p) { return p.IsClass(prefix); });
}

AutoName NextAutoName(const clsNodes& nodes, std::string_view prefix) {
  return NextAutoNameIn(nodes, prefix, [](const clsNode&) { return true; });
}

std::optional<double> AutoNameNumber(std::string_view key, std::string_view cls) {
  if (!StartsWithNoCase(key, cls)) return std::nullopt;
  std::string_view rest = key.substr(cls.size());
  // Plain digits, as automatic names have, are read in one pass instead of checked and then read;
  // the value is the one LeadingNumber gives them.
  if (!rest.empty() && rest.size() <= 15) {
    double whole = 0;
    std::size_t k = 0;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9')
      whole = whole * 10 + (rest[k++] - '0');
    if (k == rest.size()) return whole;
  }
  if (!ReadsAsNumber(rest)) return std::nullopt;
  return LeadingNumber(rest);
}

std::vector<std::size_t> PlacesOfAdded(
    std::span<const std::pair<std::string_view, std::string_view>> parts) {
  struct Bound {
    std::string_view cls;
    double number;
  };
  std::vector<Bound> bounds;  // per class, the largest number added
  std::vector<std::optional<double>> numbers(parts.size());
  std::vector<std::size_t> order;  // the added parts, in the collection's order
  order.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string_view key = parts[k].first;
    const std::string_view cls = parts[k].second;
    numbers[k] = AutoNameNumber(key, cls);
    if (!numbers[k]) {
      order.push_back(k);
      continue;
    }
    const double number = *numbers[k];
    auto bound = std::find_if(bounds.begin(), bounds.end(),
                              [&](const Bound& b) { return EqualsNoCase(b.cls, cls); });
    if (bound == bounds.end() || number >= bound->number) {
      order.push_back(k);
    } else {
      auto before = std::find_if(order.begin(), order.end(), [&](std::size_t i) {
        return EqualsNoCase(parts[i].second, cls) && numbers[i] && number < *numbers[i];
      });
      order.insert(before, k);
    }
    if (bound == bounds.end()) {
      bounds.push_back({cls, number});
    } else if (number > bound->number) {
      bound->number = number;
    }
  }
  std::vector<std::size_t> places(parts.size());
  for (std::size_t at = 0; at < order.size(); ++at) places[order[at]] = at;
  return places;
}

int AutoNamePosition(const clsParts& parts, const clsPart& part) {
  std::string_view cls = part.Class();
  if (!IsPrefixedNumber(part.Key, cls)) return parts.Count() + 1;
  double value = LeadingNumber(std::string_view(part.Key).substr(cls.size()));
  for (int i = 1; i <= parts.Count(); ++i) {
    const clsPart& item = parts.Item(i);
    std::string_view key = item.Key;
    // Only the class's own automatic-style names count, as when the editor names a new part:
    // an inductor renamed Q1 is no inductor number 1.
    if (item.IsClass(cls) && IsPrefixedNumber(key, cls) &&
        value < LeadingNumber(key.substr(cls.size())))
      return i;
  }
  return parts.Count() + 1;
}

std::optional<RuleRefusal> NameExists(const clsParts& parts, const clsNodes& nodes,
                                      std::string_view name) {
  if (!parts.Find(name) && !nodes.Find(name)) return std::nullopt;
  return Renaming(name, "NameExists_MsgBox_Prompt", RuleRefusal::Icon::Exclamation, true);
}

std::vector<RuleRefusal> ForbiddenNameRefusals(const clsPart& object, std::string_view name) {
  return ForbiddenFor(object.Class(), name);
}

std::vector<RuleRefusal> ForbiddenNameRefusals(const clsNode&, std::string_view name) {
  return ForbiddenFor("v", name);
}

// Names become MATLAB identifiers, so only ASCII letters count as letters.
std::optional<RuleRefusal> InvalidName(std::string_view name) {
  if (name.empty() || !IsAsciiLetter(name[0]))
    return Renaming(name, "Name_FirstChar_InValid_MsgBox_Prompt", RuleRefusal::Icon::Exclamation,
                    false);
  for (char c : name.substr(1)) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
      return Renaming(name, "Name_InValid_MsgBox_Prompt", RuleRefusal::Icon::Error, false);
  }
  return std::nullopt;
}

}  // namespace kes
