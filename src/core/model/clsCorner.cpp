/*
 * Derives a corner's owner and direction from its two segments.
 */
#include "model/clsCorner.h"

#include "model/clsWire.h"

namespace kes {

clsNode* clsCorner::Node() const {
  return HWire ? HWire->Node() : nullptr;
}
clsBranch* clsCorner::Branch() const {
  return HWire ? HWire->Branch : nullptr;
}

int clsCorner::CornerType() const {
  if (!HWire || !VWire) return 0;
  const clsWire& h = *HWire;
  const clsWire& v = *VWire;
  int t = (v.Y1 >= h.Y1 && v.Y2 >= h.Y1) ? 135 : 225;
  // A vertical at X 10 below a horizontal from 0 to 10 turns 135 into 45.
  if (!(v.X1 <= h.X1 && v.X1 <= h.X2)) t = (t == 135) ? 45 : 315;
  return t;
}

}  // namespace kes
