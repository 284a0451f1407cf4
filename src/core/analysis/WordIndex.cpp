/*
 * Builds a compact table from given one-word names to the equations that contain them, then
 * answers queries as spans into it. Words are cut at non-name characters and filtered by length
 * and first letter before the slot lookup. A name the table does not hold is searched with
 * FindWholeWord over every equation and the result is kept in searched_, which const queries
 * therefore modify.
 */
#include "analysis/WordIndex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/WholeWord.h"
#include "base/TextCase.h"

namespace kes {

namespace {

bool IsOneWord(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

constexpr std::size_t kShapeLengths = 64;

// The word must not be empty. Lengths from 63 up share the last row, which keeps the result below
// 64 * 256; "R12" gives 3 * 256 plus its folded first byte.
std::size_t Shape(std::string_view word) {
  const std::size_t length = std::min(word.size(), kShapeLengths - 1);
  return length * 256 + static_cast<unsigned char>(FoldChar(word[0]));
}

}  // namespace

// The equations are held by reference and read again by later searches, so they must outlive the
// index and stay unchanged.
WordIndex::WordIndex(const std::vector<std::string>& equations, std::vector<std::string_view> names)
    : equations_(equations), names_(std::move(names)), slots_(names_.size()) {
  shapes_.assign(kShapeLengths * 256, false);
  slotOfGiven_.reserve(names_.size());
  for (const std::string_view name : names_) {
    if (!IsOneWord(name)) {
      slotOfGiven_.push_back(NameTable::npos);
      continue;
    }
    slotOfGiven_.push_back(slots_.Add(name));
    shapes_[Shape(name)] = true;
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
      const std::string_view word = text.substr(start, i - start);
      if (!shapes_[Shape(word)]) continue;
      const std::size_t slot = slots_.Find(word);
      // A word repeated within one equation is recorded once, so no equation appears twice in a
      // slot's hits.
      if (slot == NameTable::npos || lastSeen[slot] == e) continue;
      lastSeen[slot] = e;
      pairs.emplace_back(static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(e));
    }
  }
  starts_.assign(slots_.Size() + 1, 0);
  // Counts go one place up so that the running sum turns them into start offsets: counts 2, 0, 3
  // become starts 0, 2, 2, 5.
  for (const auto& p : pairs) ++starts_[p.first + 1];
  for (std::size_t k = 0; k < slots_.Size(); ++k) starts_[k + 1] += starts_[k];
  hits_.resize(pairs.size());
  // Write cursors are a copy, because the queries need starts_ intact.
  std::vector<std::size_t> fill(starts_.begin(), starts_.end() - 1);
  for (const auto& p : pairs) hits_[fill[p.first]++] = p.second;
}

std::span<const std::size_t> WordIndex::ContainingGiven(std::size_t k) const {
  const std::size_t slot = slotOfGiven_[k];
  if (slot == NameTable::npos) return Containing(names_[k]);
  const std::size_t from = starts_[slot];
  return std::span<const std::size_t>(hits_).subspan(from, starts_[slot + 1] - from);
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
  // The span views the vector inside the map; a rehash does not move map elements, so spans
  // returned earlier stay valid as more names are searched.
  return it->second;
}

}  // namespace kes
