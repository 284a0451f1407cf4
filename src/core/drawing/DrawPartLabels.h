#pragma once

#include <string>
#include <string_view>

#include "drawing/Canvas.h"

namespace kes {

class Context;
class clsPart;

// The label of a part: its name and/or its values as the options ask, lines separated by
// kLineBreak. Numbers go through FormatSI with the given decimal separator; the diode and
// transistor modes and the ohm sign are texts of the language.
std::string PartLabelText(const Context& ctx, const clsPart& part,
                          std::string_view decimalSeparator);

// Writes the labels of the visible parts (not grounds or junction dots) beside their symbols:
// above a horizontal part, centred; right of a vertical one, centred vertically. Stores each
// label's measured size in the part's TextWidth and TextHeight. For a copy while something is
// selected, only selected parts are labelled.
void DrawPartLabels(Context& ctx, ICanvas& canvas, bool forScreen,
                    std::string_view decimalSeparator = ".");

}  // namespace kes
