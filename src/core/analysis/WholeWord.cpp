#include "analysis/WholeWord.h"

#include "analysis/CaseText.h"

namespace kes {

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

std::int32_t FindWholeWord(std::string_view text, std::string_view name) {
  if (name.empty()) return 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = FindNoCase(text, name, from);
    if (at == std::string_view::npos) return 0;
    const std::size_t after = at + name.size();
    const bool nameBefore = at > 0 && IsNameChar(text[at - 1]);
    const bool nameAfter = after < text.size() && IsNameChar(text[after]);
    if (!nameBefore && !nameAfter) return static_cast<std::int32_t>(at + 1);
    from = at + 1;
  }
}

}  // namespace kes
