#pragma once

#include <set>

#include "base/Rect.h"

namespace kes {

class EditTarget;
class clsPart;

// The rectangle from column Left and row Top to column Left + Width - 1 and row Top + Height - 1,
// each rounded with halves to even.
Rect MakeRect(double Left, double Top, double Width, double Height);

// True when the rectangle collides with a visible part or comes within 3 pixels of a wire of
// any node. Rectangles that only share their border row or column do not collide.
bool AreaOccupied(const EditTarget& target, const Rect& rect);

// The same test for parts being moved: the `moving` parts and the wires of every branch with an
// end on one of them go with the move and do not count.
bool AreaOccupied(const EditTarget& target, const Rect& rect,
                  const std::set<const clsPart*>& moving);

// The multiple of 8 nearest an edge at which half of a symbol of size `size` fits:
// (size / 2 + 7.5, rounded halves to even) \ 8.
int FitSteps(int size);

// The grid point a pointer coordinate snaps to: 8 * floor((p + 4) / 8).
double SnapToGrid(double p);

}  // namespace kes
