/*
 * Decides whether a rectangle on the canvas is free and does the 8-pixel grid arithmetic for
 * dragging. Callers snap a centre, build the symbol's rectangle around it with MakeRect and pass
 * that to AreaOccupied.
 */
#include "editor/Occupancy.h"

#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"

namespace kes {

Rect MakeRect(double Left, double Top, double Width, double Height) {
  return Rect::FromEdges(static_cast<int>(RoundHalfEven(Left)),
                         static_cast<int>(RoundHalfEven(Top)),
                         static_cast<int>(RoundHalfEven(Left + Width - 1)),
                         static_cast<int>(RoundHalfEven(Top + Height - 1)));
}

bool AreaOccupied(const EditTarget& target, const Rect& r) {
  return AreaOccupied(target, r, {});
}

bool AreaOccupied(const EditTarget& target, const Rect& r, const std::set<const clsPart*>& moving) {
  const auto goes = [&moving](const clsPin* pin) { return pin && moving.count(pin->Part) > 0; };
  for (const clsPart& part : target.Parts()) {
    if (!part.Visible() || moving.count(&part)) continue;
    Rect p = MakeRect(part.Left, part.Top, part.Width, part.Height);
    // The comparisons are strict: a part with Left 0 and Width 40 ends at column 39, and a
    // rectangle starting at 39 is still free.
    if (r.Top < p.LastY() && r.LastY() > p.Top && r.Left < p.LastX() && r.LastX() > p.Left)
      return true;
  }
  for (const clsNode& n : target.Nodes()) {
    for (const clsBranch& b : n.Branches) {
      if (goes(b.StartPin()) || goes(b.EndPin())) continue;
      for (const clsWire& w : b.Wires) {
        if (r.LastY() > w.Top() - 3 && r.Top < w.Bottom() + 3 && r.Left < w.Right() + 3 &&
            r.LastX() > w.Left() - 3)
          return true;
      }
    }
  }
  return false;
}

int FitSteps(int size) {
  // Size 40 gives 27.5, rounded to 28, hence 3 steps: 24 pixels hold the half size of 20.
  return static_cast<int>(RoundHalfEven(size / 2.0 + 7.5)) / 8;
}

double SnapToGrid(double p) {
  return 8 * std::floor((p + 4) / 8);
}

}  // namespace kes
