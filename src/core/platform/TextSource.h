#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kes {

// Where user-visible texts come from: the language file's table in the program, fakes in tests.
class ITextSource {
 public:
  virtual ~ITextSource() = default;
  // The text for a key, or nothing when there is none (distinct from an empty text).
  virtual std::optional<std::string> Find(std::string_view key) const = 0;
};

// The text of a key, or the key itself when no text is available.
inline std::string TextOrKey(const ITextSource* source, std::string_view key) {
  if (source) {
    if (auto text = source->Find(key)) return *text;
  }
  return std::string(key);
}

}  // namespace kes
