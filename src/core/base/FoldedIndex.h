#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/TextCase.h"

namespace kes {

// Text keys to items, compared without regard to case, in one open-addressed table: a large
// collection (every part, every node) then costs no allocation per key, and a lookup touches one
// slot or a few neighbours instead of a chain of nodes. Keys are unique; the caller checks.
template <class T>
class FoldedIndex {
 public:
  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (3 * size < 4 * count) size *= 2;
    if (size > slots_.size()) Resize(size);
  }

  T* Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = HashNoCase(key);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.item) return nullptr;
      if (s.hash == hash && EqualsNoCase(s.key, key)) return s.item;
    }
  }

  void Add(std::string_view key, T* item) {
    // At most three quarters full: probe runs stay short, and a table of every part stays small
    // beside the parts.
    if (4 * (used_ + 1) > 3 * slots_.size()) Resize(slots_.empty() ? 16 : 2 * slots_.size());
    Place(HashNoCase(key), std::string(key), item);
    ++used_;
  }

  void Erase(std::string_view key) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = HashNoCase(key);
    std::size_t hole = hash & mask;
    for (;; hole = (hole + 1) & mask) {
      const Slot& s = slots_[hole];
      if (!s.item) return;
      if (s.hash == hash && EqualsNoCase(s.key, key)) break;
    }
    // Close the gap: a later slot of the run moves back unless its home lies after the hole.
    for (std::size_t j = (hole + 1) & mask; slots_[j].item; j = (j + 1) & mask) {
      std::size_t home = slots_[j].hash & mask;
      bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
      if (stays) continue;
      slots_[hole] = std::move(slots_[j]);
      hole = j;
    }
    slots_[hole] = Slot{};
    --used_;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    T* item = nullptr;  // nullptr: the slot is free
    std::string key;
  };

  void Place(std::uint64_t hash, std::string&& key, T* item) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].item) i = (i + 1) & mask;
    Slot& s = slots_[i];
    s.hash = hash;
    s.item = item;
    s.key = std::move(key);
  }

  void Resize(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    slots_.resize(size);
    for (Slot& s : old)
      if (s.item) Place(s.hash, std::move(s.key), s.item);
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace kes
