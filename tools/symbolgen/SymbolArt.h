#pragma once

#include <QString>
#include <vector>

#include "PixelArt.h"

namespace kes::symbolgen {

// One finished bitmap, named as the program loads it ("R0", "NPN90F", ...).
struct Symbol {
  QString name;
  PixelArt art;
};

// Every symbol of every class: rotation-0 art turned counter-clockwise, with the marks inside the
// sources redrawn upright after the turn.
std::vector<Symbol> AllSymbols();

}  // namespace kes::symbolgen
