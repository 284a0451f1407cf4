#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "typeset/clsFactor.h"

namespace kes {

// A product: the factors above or below a fraction bar, with its running extents.
class clsFactors {
 public:
  // Stores the factor unless it is empty, and grows the extents by it.
  void Add(clsFactor factor);
  // 1-based, as the layout counts them.
  const clsFactor& Item(std::size_t index) const { return Items_.at(index - 1); }
  std::size_t Count() const { return Items_.size(); }
  auto begin() const { return Items_.begin(); }
  auto end() const { return Items_.end(); }

  int32_t Width() const { return Width_; }
  // Room the parser reserves for parentheses and separators.
  void GrowWidth(int64_t pixels);
  int32_t TopHeight() const { return TopHeight_; }
  int32_t BottomHeight() const { return BottomHeight_; }
  int32_t Height() const;

 private:
  std::vector<clsFactor> Items_;
  int32_t Width_ = 0;
  int32_t TopHeight_ = 0;
  int32_t BottomHeight_ = 0;
};

}  // namespace kes
