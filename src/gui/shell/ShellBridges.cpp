#include "shell/ShellBridges.h"

#include <algorithm>

#include "drawing/QtCanvas.h"
#include "shell/Context.h"

namespace kes::gui {

// Stand-ins until the schematic drawing, the analysis engine and the equation picture land: the
// canvas shows its background, the extent covers the parts' rectangles, the analysis finds
// nothing to copy and no equation is drawn.
Extent DrawSchematic(Context& ctx, QtCanvas& canvas, bool forCopy) {
  (void)forCopy;
  canvas.Clear();
  Extent drawn{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (clsPart& part : ctx.Parts) {
    drawn.MinX = std::min(drawn.MinX, part.Left);
    drawn.MinY = std::min(drawn.MinY, part.Top);
    drawn.MaxX = std::max(drawn.MaxX, part.Left + part.Width - 1);
    drawn.MaxY = std::max(drawn.MaxY, part.Top + part.Height - 1);
  }
  canvas.Refresh();
  return drawn;
}

AnalysisOutcome RunAnalysisEngine(Context&) {
  return {};
}

QImage TypesetPicture(const std::string&, IMessageService&) {
  return {};
}

}  // namespace kes::gui
