#pragma once

#include "model/Point.h"

namespace kes {

class ToolCanvas;

// The canvas at rest: marks on the part under the pointer, and the rubber band that selects
// what it touches. The band runs while its border is shown.
class SelectTool {
 public:
  explicit SelectTool(ToolCanvas& canvas) : canvas_(canvas) {}

  bool Banding() const;
  void Hover(int ix, int iy);
  void StartBand(double x, double y);
  void BandTo(double x, double y);
  // Selects what the band touches and hides it.
  void EndBand();
  void Cancel();

 private:
  ToolCanvas& canvas_;
  Point anchor_;
};

}  // namespace kes
