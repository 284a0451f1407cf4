#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/TextCase.h"

namespace kes {

// Texts numbered 0, 1, 2 ... in the order they were first added, equal when they are equal
// without regard to case. One flat table: no allocation per text, for the thousands of names
// and equations of one analysis run. The table keeps views: the texts must outlive it.
class NameTable {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit NameTable(std::size_t expected = 0);

  // The number of text, numbering it next when it is new.
  std::size_t Add(std::string_view text) { return Add(text, Hash(text)); }
  // The same with the text's Hash, for a caller that needed it already.
  std::size_t Add(std::string_view text, std::uint64_t hash);
  static std::uint64_t Hash(std::string_view text) { return HashNoCase(text); }
  // The number of text; npos when it was never added.
  std::size_t Find(std::string_view text) const;
  std::size_t Size() const { return texts_.size(); }

 private:
  // The low half of the hash places a text (no table reaches 2^32 slots: numbers are 32 bits)
  // and tells most texts apart before they are compared; eight bytes a slot.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // The slot holding text, or the empty slot where it would go.
  std::size_t Probe(std::string_view text, std::uint64_t hash) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two in size, never more than half full
  std::vector<std::string_view> texts_;
};

}  // namespace kes
