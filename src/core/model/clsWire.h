#pragma once

#include <cstdint>

namespace kes {

class clsBranch;
class clsNode;

// One straight horizontal or vertical segment of a branch, from (X1, Y1) to (X2, Y2).
class clsWire {
 public:
  std::int32_t X1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y1 = 0;
  std::int32_t Y2 = 0;
  std::int32_t Index = 0;       // Count + 1 of its collection when created; never renumbered
  clsBranch* Branch = nullptr;  // the owning branch (back-reference)

  // A segment of length 0 counts as vertical (and as horizontal).
  bool IsVertical() const { return X1 == X2; }
  clsNode* Node() const;
  void Node(clsNode* node);
  int Length() const;
  std::int32_t Top() const { return Y1 < Y2 ? Y1 : Y2; }
  std::int32_t Bottom() const { return Y1 < Y2 ? Y2 : Y1; }
  std::int32_t Left() const { return X1 < X2 ? X1 : X2; }
  std::int32_t Right() const { return X1 < X2 ? X2 : X1; }
};

}  // namespace kes
