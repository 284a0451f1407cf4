#pragma once

namespace kes {

class clsBranch;
class clsNode;
class clsWire;

// The bend where a horizontal and a vertical segment of one branch meet. A plain value the
// editor builds while a wire is drawn; it owns nothing.
class clsCorner {
 public:
  clsWire* HWire = nullptr;
  clsWire* VWire = nullptr;

  clsNode* Node() const;
  clsBranch* Branch() const;
  // Direction (degrees counter-clockwise, screen y down) of the bisector of the free quadrant:
  // 135 right/down, 225 right/up, 45 left/down, 315 left/up (horizontal/vertical segment).
  int CornerType() const;

  bool operator==(const clsCorner&) const = default;
};

}  // namespace kes
