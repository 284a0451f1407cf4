#include "drawing/SymbolName.h"

#include <cctype>

namespace kes {

int NormalisedRotation(int rotation) {
  // Computed in 64 bits: v - (v mod 90) cannot overflow, and the remainder keeps v's sign.
  const long long v = rotation;
  long long r = (v - v % 90) % 360;
  if (r < 0) r += 360;
  return int(r);
}

std::string ElementSymbolName(std::string_view cls, int rotation, bool flipped) {
  std::string name;
  for (char c : cls) name += char(std::toupper(static_cast<unsigned char>(c)));
  int r = NormalisedRotation(rotation);
  if (name == "DOT") return "DOT0";
  if (name == "R" || name == "L" || name == "C") r %= 180;
  name += std::to_string(r);
  if (flipped && (name.starts_with("NPN") || name.starts_with("PNP"))) name += 'F';
  return name;
}

}  // namespace kes
