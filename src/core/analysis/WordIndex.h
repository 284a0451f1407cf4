#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/CaseText.h"

namespace kes {

// Which equations contain a name as a whole word (FindWholeWord above 0), answered from the
// words of every equation instead of searching each one for each name.
class WordIndex {
 public:
  explicit WordIndex(const std::vector<std::string>& equations);

  // Ascending equation numbers.
  std::span<const std::size_t> Containing(std::string_view name) const;

 private:
  const std::vector<std::string>& equations_;
  // Keys are views into the equations, which outlive the index.
  std::unordered_map<std::string_view, std::vector<std::size_t>, HashNoCase, EqualNoCase> words_;
  // Names that are not one word are searched for; the answers are kept.
  mutable std::unordered_map<std::string, std::vector<std::size_t>> searched_;
};

}  // namespace kes
