#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kes {

// Why the circuit's rules refused an operation, for the caller to tell the user: the language
// keys of the message and its title, its icon, and the name it concerns.
struct RuleRefusal {
  enum class Icon { None, Information, Exclamation, Error };
  // How the name leads the message text: not at all, as "name: text", or as "\"name\"text".
  enum class NameLead { None, Colon, Quoted };

  std::string promptKey;
  std::string titleKey;
  Icon icon = Icon::None;
  std::string name;
  NameLead lead = NameLead::None;

  bool operator==(const RuleRefusal&) const = default;
};

// What a collection did with an object offered to it: the object it now holds, or nullptr and,
// when the rules refused it, why.
template <class T>
struct Added {
  T* item = nullptr;
  std::optional<RuleRefusal> refused;

  operator T*() const { return item; }
  T* operator->() const { return item; }
};

// Whether an operation was done and, when the rules refused it, why. An operation may also not
// be done without a refusal (it had nothing to act on).
struct Outcome {
  bool done = false;
  std::optional<RuleRefusal> refused;

  explicit operator bool() const { return done; }
};

}  // namespace kes
