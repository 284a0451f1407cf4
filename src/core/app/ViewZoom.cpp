#include "app/ViewZoom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Layout.h"

namespace kes {
namespace {

constexpr std::array<double, 7> kLevels = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// A zoom this close to a level counts as that level.
constexpr double kSameLevel = 1e-6;

}  // namespace

double ClampZoom(double zoom) {
  if (!std::isfinite(zoom)) return 1.0;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double ZoomIn(double zoom) {
  for (double level : kLevels)
    if (level > zoom + kSameLevel) return level;
  return kMaxZoom;
}

double ZoomOut(double zoom) {
  for (auto it = kLevels.rbegin(); it != kLevels.rend(); ++it)
    if (*it < zoom - kSameLevel) return *it;
  return kMinZoom;
}

double FitZoom(const DrawingExtent& drawn, int visibleWidth, int visibleHeight) {
  if (drawn.IsEmpty() || visibleWidth <= 0 || visibleHeight <= 0) return 1.0;
  const double width = drawn.MaxX - drawn.MinX + 1 + 2 * kScrollStep;
  const double height = drawn.MaxY - drawn.MinY + 1 + 2 * kScrollStep;
  return ClampZoom(std::min(visibleWidth / width, visibleHeight / height));
}

int ScrollToShow(double canvasPos, int windowOffset, double zoom, int maximum) {
  // The canvas edge of value v lies at -8 v zoom - 1 in the viewport.
  const double value = (canvasPos * zoom - windowOffset - 1) / (kScrollStep * zoom);
  if (!std::isfinite(value)) return 0;
  return std::clamp(static_cast<int>(std::lround(value)), 0, std::max(maximum, 0));
}

}  // namespace kes
