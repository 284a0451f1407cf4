#pragma once

#include <string>

namespace kes {

// What the options dialog's preview shows for the state of its check boxes.
struct PreviewContent {
  std::string SourceLabel;    // beside the sample voltage source, lines separated by "\n"
  std::string ResistorLabel;  // beside the sample resistor
  bool NodeNamesVisible = true;
  bool GridVisible = true;
  bool operator==(const PreviewContent&) const = default;
};

PreviewContent PreviewFor(bool showPartNames, bool showValues, bool showNodeNames, bool showGrid);

// The top at which a label of height `labelHeight` is centred vertically on a symbol.
int CentredLabelTop(int symbolTop, int symbolHeight, int labelHeight);

}  // namespace kes
