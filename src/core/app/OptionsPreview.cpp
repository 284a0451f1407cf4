/*
 * Composes the preview's sample labels from the check box states and centres a label beside its
 * symbol.
 */
#include "app/OptionsPreview.h"

#include <cmath>

namespace kes {

PreviewContent PreviewFor(bool showPartNames, bool showValues, bool showNodeNames, bool showGrid) {
  PreviewContent p;
  if (showPartNames) {
    p.SourceLabel = "vdc1";
    p.ResistorLabel = "R1";
    if (showValues) {
      p.SourceLabel += '\n';
      p.ResistorLabel += '\n';
    }
  }
  if (showValues) {
    p.SourceLabel += "120 V\n60 Hz";
    p.ResistorLabel += "220 ohms";
  }
  p.NodeNamesVisible = showNodeNames;
  p.GridVisible = showGrid;
  return p;
}

int CentredLabelTop(int symbolTop, int symbolHeight, int labelHeight) {
  // Halves round to even: heights 20 and 15 give 2.5, so an offset of 2. A label taller than the
  // symbol starts above it.
  return symbolTop + static_cast<int>(std::nearbyint((symbolHeight - labelHeight) / 2.0));
}

}  // namespace kes
