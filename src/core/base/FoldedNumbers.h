#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/TextCase.h"

namespace kes {

// Numbers 0, 1, 2 ... of texts that the caller keeps, found by their text without regard to
// case, in one open-addressed table of eight bytes a slot: a lookup reads one small slot, not a
// text, unless the hashes agree. The table holds no text: keyOf(number), given with each lookup,
// gives a number's text. hash is HashNoCase of the text.
class FoldedSlots {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) Resize(size);
  }

  // The number whose text equals key; npos when there is none.
  template <class KeyOf>
  std::size_t Find(std::string_view key, std::uint64_t hash, const KeyOf& keyOf) const {
    if (slots_.empty()) return npos;
    const Slot& s = slots_[SlotOf(key, static_cast<std::uint32_t>(hash), keyOf)];
    return s.number == 0 ? npos : s.number - 1;
  }

  // The number whose text equals key, or else `number` (below 2^32 - 1), added under it; true
  // when it was added.
  template <class KeyOf>
  std::pair<std::size_t, bool> FindOrAdd(std::string_view key, std::uint64_t hash,
                                         std::size_t number, const KeyOf& keyOf) {
    // At most half full: probe runs stay short.
    if (2 * (used_ + 1) > slots_.size()) Resize(slots_.empty() ? 16 : 2 * slots_.size());
    const auto low = static_cast<std::uint32_t>(hash);
    Slot& s = slots_[SlotOf(key, low, keyOf)];
    if (s.number != 0) return {s.number - 1, false};
    s = {low, static_cast<std::uint32_t>(number + 1)};
    ++used_;
    return {number, true};
  }

  // Asks the processor to fetch the slot where a lookup with this hash starts, for a caller that
  // walks many texts: it looks ahead while it works on the ones before.
  void Prefetch(std::uint64_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#else
    (void)hash;
#endif
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;    // the low half of the text's hash, which also places it
    std::uint32_t number = 0;  // the number + 1; 0 is a free slot
  };

  // The slot holding key, or the free slot where it would go.
  template <class KeyOf>
  std::size_t SlotOf(std::string_view key, std::uint32_t hash, const KeyOf& keyOf) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].number != 0 &&
           (slots_[i].hash != hash || !EqualsNoCase(keyOf(slots_[i].number - 1), key)))
      i = (i + 1) & mask;
    return i;
  }

  void Resize(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    const std::size_t mask = size - 1;
    for (const Slot& s : old) {
      if (s.number == 0) continue;
      std::size_t i = s.hash & mask;
      while (slots_[i].number != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;  // a power of two in size
  std::size_t used_ = 0;
};

// FoldedSlots with its keyOf kept, for numbers whose texts are unique (the caller checks): the
// names of a large netlist are looked up without a copy of any of them. keyOf's texts must not
// change while the table is in use.
template <class KeyOf>
class FoldedNumbers {
 public:
  static constexpr std::size_t npos = FoldedSlots::npos;

  explicit FoldedNumbers(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

  void Reserve(std::size_t count) { slots_.Reserve(count); }
  // The number whose text equals key; npos when there is none.
  std::size_t Find(std::string_view key) const { return slots_.Find(key, HashNoCase(key), keyOf_); }
  void Prefetch(std::string_view key) const { slots_.Prefetch(HashNoCase(key)); }
  // Adds a number (below 2^32 - 1) under its text, which no other number has.
  void Add(std::size_t number) {
    const std::string_view key = keyOf_(number);
    slots_.FindOrAdd(key, HashNoCase(key), number, keyOf_);
  }

 private:
  KeyOf keyOf_;
  FoldedSlots slots_;
};

}  // namespace kes
