/*
 * Finds what lies at a canvas position by trying parts first and then wires, so a part hides a
 * wire beneath it; among overlapping objects of one sort the first in the list wins.
 */
#include "editor/HitTest.h"

#include "editor/EditTarget.h"

namespace kes {

clsPart* PartAt(const clsParts& parts, int x, int y) {
  for (clsPart& p : parts) {
    if (p.Left <= x && x <= p.Left + p.Width - 1 && p.Top <= y && y <= p.Top + p.Height - 1)
      return &p;
  }
  return nullptr;
}

bool OnWire(int x, int y, const clsWire& wire) {
  int sx = wire.X2 >= wire.X1 ? 1 : -1;
  int sy = wire.Y2 >= wire.Y1 ? 1 : -1;
  // The signs let a wire run either way: from X1 = 20 to X2 = 10, x matches from 5 to 25.
  return sx * wire.X1 - 5 <= sx * x && sx * x <= sx * wire.X2 + 5 && sy * wire.Y1 - 5 <= sy * y &&
         sy * y <= sy * wire.Y2 + 5;
}

clsWire* WireAt(const clsNodes& nodes, int x, int y, const clsWire* skip) {
  for (clsNode& n : nodes) {
    for (clsBranch& b : n.Branches) {
      for (clsWire& w : b.Wires) {
        if (&w != skip && OnWire(x, y, w)) return &w;
      }
    }
  }
  return nullptr;
}

CanvasObject ObjectAt(const EditTarget& target, int x, int y, const clsWire* skip) {
  if (clsPart* p = PartAt(target.Parts(), x, y)) return p;
  if (clsWire* w = WireAt(target.Nodes(), x, y, skip)) return w;
  return OnCanvas{};
}

}  // namespace kes
