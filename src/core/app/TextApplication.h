#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/TextSource.h"

namespace kes {

// One caption that a window takes from the language in use.
struct TextTarget {
  std::string_view Key;
  std::function<void(const std::string&)> Apply;
};

// A key without a text leaves its control's caption as it was (the built-in one at first).
void ApplyTexts(const ITextSource& texts, std::span<const TextTarget> targets);

}  // namespace kes
