#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "typeset/clsOperand.h"

namespace kes {

// A sum of terms: one side of an equation or the inside of a group.
class clsOperands {
 public:
  // Stores the term and grows the extents by it and its sign.
  void Add(clsOperand operand);
  // 1-based.
  const clsOperand& Item(std::size_t index) const { return Items_.at(index - 1); }
  std::size_t Count() const { return Items_.size(); }
  auto begin() const { return Items_.begin(); }
  auto end() const { return Items_.end(); }

  int32_t Width() const { return Width_; }
  int32_t TopHeight() const { return TopHeight_; }
  int32_t BottomHeight() const { return BottomHeight_; }
  int32_t Height() const;

 private:
  std::vector<clsOperand> Items_;
  int32_t Width_ = 0;
  int32_t TopHeight_ = 0;
  int32_t BottomHeight_ = 0;
};

}  // namespace kes
