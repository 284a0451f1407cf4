/*
 * Steps through the case-insensitive matches of a name until one has no name character on either
 * side.
 */
#include "analysis/WholeWord.h"

#include "analysis/CaseText.h"

namespace kes {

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
    // Advances one byte, not a whole name, so overlapping matches are tried too: "a+a" in "ba+a+a"
    // is found at position 4.
    from = at + 1;
  }
}

}  // namespace kes
