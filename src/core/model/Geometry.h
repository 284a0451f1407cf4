#pragma once

namespace kes {

// The canvas in pixels: every part and wire of a drawn schematic lies on it.
inline constexpr int kCanvasWidth = 1153;
inline constexpr int kCanvasHeight = 865;

class clsPart;
class clsPin;

// Euclidean distance truncated toward zero.
int Distance(int x1, int y1, int x2, int y2);

// The pin of the part whose centre lies closer than 5 pixels to (x, y), given relative to the
// part's Left and Top; the last such pin in pin order; nullptr when none.
clsPin* PinAt(const clsPart& part, int x, int y);

// Screen direction of an angle in degrees (multiples of 45): a step in direction a moves x by
// CosSign(a) and y by -SinSign(a).
int SinSign(int angle);
int CosSign(int angle);

}  // namespace kes
