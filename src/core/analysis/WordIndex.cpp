#include "analysis/WordIndex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/WholeWord.h"
#include "model/TextCase.h"

namespace kes {

namespace {

bool IsOneWord(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

}  // namespace

WordIndex::WordIndex(const std::vector<std::string>& equations, std::vector<std::string> names)
    : equations_(equations), names_(std::move(names)), slots_(names_.size()) {
  for (const std::string& name : names_) {
    if (IsOneWord(name)) slots_.Add(name);
  }
  // (slot, equation) pairs in equation order, then grouped by slot with a counting sort, which
  // keeps each slot's equations ascending.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  std::vector<std::size_t> lastSeen(slots_.Size(), static_cast<std::size_t>(-1));
  for (std::size_t e = 0; e < equations.size(); ++e) {
    const std::string_view text = equations[e];
    std::size_t i = 0;
    while (i < text.size()) {
      if (!IsNameChar(text[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      const std::size_t slot = slots_.Find(text.substr(start, i - start));
      if (slot == NameTable::npos || lastSeen[slot] == e) continue;
      lastSeen[slot] = e;
      pairs.emplace_back(static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(e));
    }
  }
  starts_.assign(slots_.Size() + 1, 0);
  for (const auto& p : pairs) ++starts_[p.first + 1];
  for (std::size_t k = 0; k < slots_.Size(); ++k) starts_[k + 1] += starts_[k];
  hits_.resize(pairs.size());
  std::vector<std::size_t> fill(starts_.begin(), starts_.end() - 1);
  for (const auto& p : pairs) hits_[fill[p.first]++] = p.second;
}

std::span<const std::size_t> WordIndex::Containing(std::string_view name) const {
  if (name.empty()) return {};
  if (IsOneWord(name)) {
    const std::size_t slot = slots_.Find(name);
    if (slot != NameTable::npos) {
      const std::size_t from = starts_[slot];
      return std::span<const std::size_t>(hits_).subspan(from, starts_[slot + 1] - from);
    }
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
