/*
 * Looks up each target's key and hands a text found to its callback.
 */
#include "app/TextApplication.h"

namespace kes {

void ApplyTexts(const ITextSource& texts, std::span<const TextTarget> targets) {
  for (const TextTarget& target : targets) {
    if (auto text = texts.Find(target.Key)) target.Apply(*text);
  }
}

}  // namespace kes
