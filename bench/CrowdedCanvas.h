#pragma once

#include <memory>
#include <string_view>

#include "app/Session.h"
#include "model/Catalogue.h"

// Parts of every class, each at each of its rotations in turn, on a lattice of 24 x 27 pixels:
// 48 x 32 = 1,536 parts over the whole 1153 x 865 canvas. Symbols larger than a cell overlap
// their neighbours; the redraw's work per part is the same.
inline std::unique_ptr<kes::Session> CrowdedCanvas() {
  auto ctx = std::make_unique<kes::Session>();
  const auto& classes = kes::Catalogue::Classes();
  int n = 0;
  for (int row = 0; row < 32; ++row) {
    for (int col = 0; col < 48; ++col, ++n) {
      const std::string_view cls = classes[static_cast<size_t>(n) % classes.size()];
      const auto rotations = kes::Catalogue::Rotations(cls);
      const int rotation = rotations[static_cast<size_t>(n / 16) % rotations.size()];
      const auto size = kes::Catalogue::SizeOf(cls, rotation).value_or(kes::SymbolSize{24, 24});
      const int cx = 16 + 24 * col, cy = 16 + 27 * row - (16 + 27 * row) % 8;
      ctx->Parts().AddNew(cls, false, rotation, cx - size.Width / 2, cy - size.Height / 2);
    }
  }
  return ctx;
}
