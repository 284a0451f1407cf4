#include "analysis/WordIndex.h"

#include <algorithm>

#include "analysis/WholeWord.h"
#include "model/TextCase.h"

namespace kes {

WordIndex::WordIndex(const std::vector<std::string>& equations) : equations_(equations) {
  for (std::size_t e = 0; e < equations.size(); ++e) {
    const std::string& text = equations[e];
    std::size_t i = 0;
    while (i < text.size()) {
      if (!IsNameChar(text[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      auto& list = words_[std::string_view(text).substr(start, i - start)];
      if (list.empty() || list.back() != e) list.push_back(e);
    }
  }
}

std::span<const std::size_t> WordIndex::Containing(std::string_view name) const {
  if (name.empty()) return {};
  if (std::all_of(name.begin(), name.end(), IsNameChar)) {
    auto it = words_.find(name);
    if (it == words_.end()) return {};
    return it->second;
  }
  const std::string folded = FoldCase(name);
  auto it = searched_.find(folded);
  if (it == searched_.end()) {
    std::vector<std::size_t> found;
    for (std::size_t e = 0; e < equations_.size(); ++e) {
      if (FindWholeWord(equations_[e], name) > 0) found.push_back(e);
    }
    it = searched_.emplace(folded, std::move(found)).first;
  }
  return it->second;
}

}  // namespace kes
