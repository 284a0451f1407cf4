/*
 * Numbers texts by their position in texts_ and finds them again by linear probing from the low
 * half of the hash. Adding and looking up share one probe, which ends because at least half the
 * slots stay empty.
 */
#include "analysis/NameTable.h"

#include "base/TextCase.h"

namespace kes {

NameTable::NameTable(std::size_t expected) {
  // Doubling keeps the size a power of two, as the masks need: 20 expected texts give 64 slots.
  std::size_t size = 16;
  while (size < 2 * expected) size *= 2;
  slots_.resize(size);
  texts_.reserve(expected);
}

std::size_t NameTable::Probe(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::uint32_t>(hash) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.number == kEmpty) return i;
    if (s.hash == static_cast<std::uint32_t>(hash) && EqualsNoCase(texts_[s.number], text)) {
      return i;
    }
  }
}

std::size_t NameTable::Add(std::string_view text, std::uint64_t hash) {
  std::size_t at = Probe(text, hash);
  if (slots_[at].number != kEmpty) return slots_[at].number;
  if (2 * (texts_.size() + 1) > slots_.size()) {
    Grow();
    // Growing moves the entries, so the slot found before no longer holds. With 16 slots the ninth
    // new text gets here.
    at = Probe(text, hash);
  }
  slots_[at] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(texts_.size())};
  texts_.push_back(text);
  return texts_.size() - 1;
}

std::size_t NameTable::Find(std::string_view text) const {
  const Slot& s = slots_[Probe(text, HashNoCase(text))];
  return s.number == kEmpty ? npos : s.number;
}

void NameTable::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.number == kEmpty) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].number != kEmpty) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace kes
