#pragma once

#include <string>
#include <vector>

#include "app/Session.h"

namespace kes::gui {

// What File > Export writes: the schematic as the copy shows it, the last analysis's equation
// list, or the circuit as a SPICE netlist.
enum class ExportFormat {
  SchematicSvg,
  SchematicPdf,
  SchematicPng,
  SchematicPng2,
  SchematicPng4,
  EquationsTex,
  EquationsMml,
  EquationsSvg,
  EquationsPdf,
  EquationsPng,
  Netlist
};

struct ExportChoice {
  ExportFormat format;
  const char* action;     // the menu entry's object name
  const char* textKey;    // its caption, "%1" the label
  const char* label;      // the format as the caption and the file filter name it
  const char* extension;  // with its dot
};

// In the menu's order.
const std::vector<ExportChoice>& ExportChoices();
const ExportChoice& ChoiceOf(ExportFormat format);

// Writes the export to path atomically. Returns the language key of the refusal when there is
// nothing to export (no equations yet), and fills detail with the reason when the writing or the
// netlist failed; both empty on success.
struct ExportOutcome {
  std::string refusalKey;
  std::string detail;
  bool Ok() const { return refusalKey.empty() && detail.empty(); }
};
ExportOutcome WriteExport(Session& session, ExportFormat format, const std::string& path);

}  // namespace kes::gui
