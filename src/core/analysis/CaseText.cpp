/*
 * Orders and searches text without regard to case, folding characters one by one so that no folded
 * copy of either text is made.
 */
#include "analysis/CaseText.h"

namespace kes {

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // Compared as unsigned values, so bytes above 127 sort after ASCII whatever the sign of char.
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(FoldChar(a[i]));
    const auto cb = static_cast<unsigned char>(FoldChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With an equal common part the shorter text comes first: "R1" before "r10".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  // An empty needle is found at from itself, up to and including the end of the text.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  const char first = FoldChar(needle[0]);
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (FoldChar(text[i]) != first) continue;
    if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

}  // namespace kes
