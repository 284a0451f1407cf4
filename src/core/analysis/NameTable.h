#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/FoldedNumbers.h"
#include "base/TextCase.h"

namespace kes {

// Texts numbered 0, 1, 2 ... in the order they were first added, equal when they are equal
// without regard to case. One flat table: no allocation per text, for the thousands of names
// and equations of one analysis run. The table keeps views: the texts must outlive it.
class NameTable {
  // The text of a number, for the slots' lookups.
  struct TextOf {
    const std::vector<std::string_view>* texts;
    std::string_view operator()(std::size_t number) const { return (*texts)[number]; }
  };

 public:
  static constexpr std::size_t npos = FoldedSlots::npos;

  explicit NameTable(std::size_t expected = 0) {
    slots_.Reserve(expected);
    texts_.reserve(expected);
  }

  // The number of text, numbering it next when it is new.
  std::size_t Add(std::string_view text) { return Add(text, Hash(text)); }
  // The same with the text's Hash, for a caller that needed it already.
  std::size_t Add(std::string_view text, std::uint64_t hash) {
    const auto [number, added] = slots_.FindOrAdd(text, hash, texts_.size(), TextOf{&texts_});
    if (added) texts_.push_back(text);
    return number;
  }
  static std::uint64_t Hash(std::string_view text) { return HashNoCase(text); }
  // The number of text; npos when it was never added.
  std::size_t Find(std::string_view text) const {
    return slots_.Find(text, Hash(text), TextOf{&texts_});
  }
  std::size_t Size() const { return texts_.size(); }

 private:
  FoldedSlots slots_;
  std::vector<std::string_view> texts_;
};

}  // namespace kes
