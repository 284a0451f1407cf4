/*
 * Reads and sets a segment's node through its branch, so segments of one branch share it.
 */
#include "model/clsWire.h"

#include "model/Geometry.h"
#include "model/clsBranch.h"

namespace kes {

clsNode* clsWire::Node() const {
  return Branch ? Branch->Node : nullptr;
}
void clsWire::Node(clsNode* node) {
  if (Branch) Branch->Node = node;
}
int clsWire::Length() const {
  return Distance(X1, Y1, X2, Y2);
}

}  // namespace kes
