#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kes {

// Numbers the objects a run meets, 0, 1, 2, ... in the order they are first added, in one
// open-addressed table: the searches ask for a node or a pin at every step, and a lookup must
// cost a few instructions, not a chain of allocated nodes.
class PointerIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) Resize(size);
  }
  std::size_t Size() const { return count_; }

  std::size_t Find(const void* key) const {
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.key == key) return s.number;
      if (!s.key) return npos;
    }
  }

  // The number of key, a new one when it is not there yet.
  std::size_t Add(const void* key) {
    // At most half full: probe runs stay short.
    if (2 * (count_ + 1) > slots_.size()) Resize(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key) & mask;
    for (; slots_[i].key; i = (i + 1) & mask) {
      if (slots_[i].key == key) return slots_[i].number;
    }
    slots_[i] = {key, count_};
    return count_++;
  }

  // Where a table of a power of two in size places key, before the mask. Objects are aligned and
  // allocated close together: the low bits carry little, so the address is mixed first.
  static std::size_t Home(const void* key) {
    const auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ULL) >>
                                    20);
  }

 private:
  struct Slot {
    const void* key = nullptr;
    std::size_t number = 0;
  };

  void Resize(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (const Slot& s : old) {
      if (!s.key) continue;
      std::size_t i = Home(s.key) & mask;
      while (slots_[i].key) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace kes
