#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/NameTable.h"

namespace kes {

// Which equations contain a name as a whole word (FindWholeWord above 0), answered from one
// pass over the words of every equation instead of searching each one for each name.
//
// Only the names given at construction are collected during that pass; any other name is
// searched for when first asked, and the answer kept.
class WordIndex {
 public:
  // The texts of the names must outlive the index.
  WordIndex(const std::vector<std::string>& equations, std::vector<std::string_view> names);

  // Ascending equation numbers.
  std::span<const std::size_t> Containing(std::string_view name) const;
  // The same for the k-th name given at construction, without looking it up.
  std::span<const std::size_t> ContainingGiven(std::size_t k) const;

 private:
  const std::vector<std::string>& equations_;
  std::vector<std::string_view> names_;
  NameTable slots_;
  std::vector<std::size_t> slotOfGiven_;  // per given name; NameTable::npos when not one word
  // Bit (length, first letter folded) is set when a given name has that length and first
  // letter: most words of an equation are part names and numbers, refused without a lookup.
  std::vector<bool> shapes_;
  // The equations of slot k are hits_[starts_[k]] up to hits_[starts_[k + 1]].
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> hits_;
  // Names not given at construction; keys are folded.
  mutable std::unordered_map<std::string, std::vector<std::size_t>> searched_;
};

}  // namespace kes
