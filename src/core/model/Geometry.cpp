/*
 * Measures pixel distances, finds the pin near a point and reduces angles to the signs of their
 * sine and cosine.
 */
#include "model/Geometry.h"

#include <cmath>

#include "model/clsPart.h"

namespace kes {

int Distance(int x1, int y1, int x2, int y2) {
  double dx = static_cast<double>(x1) - x2;
  double dy = static_cast<double>(y1) - y2;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

clsPin* PinAt(const clsPart& part, int x, int y) {
  clsPin* found = nullptr;
  for (clsPin& pin : part.Pins) {
    // Offsets of 3 and 4 give exactly 5 and do not match.
    if (Distance(pin.Center.X, pin.Center.Y, x, y) < 5) found = &pin;
  }
  return found;
}

namespace {
int Mod360(int a) {
  // The remainder of a negative angle is negative in C++, so a turn is added: -90 becomes 270.
  return ((a % 360) + 360) % 360;
}
}  // namespace

int SinSign(int angle) {
  int a = Mod360(angle);
  if (a % 180 == 0) return 0;
  return a < 180 ? 1 : -1;
}

int CosSign(int angle) {
  int a = Mod360(angle);
  if (a % 180 == 90) return 0;
  return (a < 90 || a > 270) ? 1 : -1;
}

}  // namespace kes
