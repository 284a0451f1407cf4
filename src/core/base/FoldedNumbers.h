#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/TextCase.h"

namespace kes {

// The numbers 0, 1, 2 ... of texts that the caller keeps, found by their text without regard to
// case, in one open-addressed table of eight bytes a slot: the names of a large netlist are
// looked up without a copy of any of them, and a lookup reads one small slot, not a text, unless
// the hashes agree. keyOf(number) gives a number's text, which must not change while the table
// is in use. Texts are unique; the caller checks.
template <class KeyOf>
class FoldedNumbers {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit FoldedNumbers(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) Resize(size);
  }

  // The number whose text equals key; npos when there is none.
  std::size_t Find(std::string_view key) const {
    if (slots_.empty()) return npos;
    const auto hash = static_cast<std::uint32_t>(HashNoCase(key));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.number == 0) return npos;
      if (s.hash == hash && EqualsNoCase(keyOf_(s.number - 1), key)) return s.number - 1;
    }
  }

  // Asks the processor to fetch the slot where a lookup of key starts, for a caller that walks
  // many texts: it looks ahead while it works on the ones before.
  void Prefetch(std::string_view key) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[HashNoCase(key) & (slots_.size() - 1)]);
#else
    (void)key;
#endif
  }

  // Adds a number (below 2^32 - 1) under its text, which no other number has.
  void Add(std::size_t number) {
    // At most half full: probe runs stay short.
    if (2 * (used_ + 1) > slots_.size()) Resize(slots_.empty() ? 16 : 2 * slots_.size());
    Place({static_cast<std::uint32_t>(HashNoCase(keyOf_(number))),
           static_cast<std::uint32_t>(number + 1)});
    ++used_;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;    // the low half of the text's hash, which also places it
    std::uint32_t number = 0;  // the number + 1; 0 is a free slot
  };

  void Place(Slot slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].number != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  void Resize(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.number != 0) Place(s);
  }

  KeyOf keyOf_;
  std::vector<Slot> slots_;  // a power of two in size
  std::size_t used_ = 0;
};

}  // namespace kes
