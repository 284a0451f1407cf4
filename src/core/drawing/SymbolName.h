#pragma once

#include <string>
#include <string_view>

namespace kes {

// The bitmap that shows a part of this class, rotation and mirroring: the class in capitals and
// the rotation in degrees, a half turn folded away for "R", "L" and "C", always "DOT0" for a
// junction dot, and "F" after mirrored transistors.
std::string ElementSymbolName(std::string_view cls, int rotation, bool flipped);

// What a symbol control stores when given a rotation: v - (v mod 90), reduced modulo 360.
int NormalisedRotation(int rotation);

}  // namespace kes
