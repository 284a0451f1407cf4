#pragma once

#include <string>
#include <string_view>

#include "drawing/Canvas.h"
#include "drawing/SchematicScene.h"

namespace kes {

class clsPart;

// The label of a part: its name and/or its values as the options ask, lines separated by
// kLineBreak. Numbers go through FormatSI with the given decimal separator; the diode and
// transistor modes and the ohm sign are texts of the language.
std::string PartLabelText(const SchematicScene& scene, const clsPart& part,
                          std::string_view decimalSeparator);

// Writes the labels of the visible parts (not grounds or junction dots) beside their symbols:
// above a horizontal part, centred; right of a vertical one, centred vertically. Stores each
// label's measured size in the part's TextWidth and TextHeight. For a copy while something is
// selected, only selected parts are labelled.
void DrawPartLabels(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
                    std::string_view decimalSeparator = ".");

}  // namespace kes
