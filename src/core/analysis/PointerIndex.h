#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kes {

// A value per object a run meets, in one open-addressed table: the searches ask for a node or a
// pin at every step, and a lookup must cost a few instructions, not a chain of allocated nodes.
template <class Value>
class PointerMap {
 public:
  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) Resize(size);
  }
  std::size_t Size() const { return count_; }

  // The value of key; nullptr when it has none.
  const Value* Find(const void* key) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[SlotOf(key)];
    return s.key ? &s.value : nullptr;
  }

  // The value of key, made by default when key is new, and whether it is.
  std::pair<Value&, bool> Insert(const void* key) {
    // At most half full: probe runs stay short.
    if (2 * (count_ + 1) > slots_.size()) Resize(slots_.empty() ? 16 : 2 * slots_.size());
    Slot& s = slots_[SlotOf(key)];
    const bool added = !s.key;
    if (added) {
      s.key = key;
      ++count_;
    }
    return {s.value, added};
  }

 private:
  struct Slot {
    const void* key = nullptr;  // nullptr: the slot is free
    Value value{};
  };

  // The slot of key, or the free slot where it would go. Objects are aligned and allocated close
  // together: the low bits carry little, so the address is mixed before it is masked.
  std::size_t SlotOf(const void* key) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }

  void Resize(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (Slot& s : old)
      if (s.key) slots_[SlotOf(s.key)] = std::move(s);
  }

  std::vector<Slot> slots_;  // a power of two in size
  std::size_t count_ = 0;
};

// Numbers the objects a run meets, 0, 1, 2, ... in the order they are first added.
class PointerIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Reserve(std::size_t count) { numbers_.Reserve(count); }
  std::size_t Size() const { return numbers_.Size(); }

  std::size_t Find(const void* key) const {
    const std::size_t* number = numbers_.Find(key);
    return number ? *number : npos;
  }

  // The number of key, a new one when it is not there yet.
  std::size_t Add(const void* key) {
    auto [number, added] = numbers_.Insert(key);
    if (added) number = numbers_.Size() - 1;
    return number;
  }

 private:
  PointerMap<std::size_t> numbers_;
};

}  // namespace kes
