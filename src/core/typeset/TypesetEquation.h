#pragma once

#include <cstdint>
#include <string_view>

#include "platform/MessageService.h"
#include "typeset/EqSurface.h"
#include "typeset/EquationParser.h"

namespace kes {

struct EqPictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const EqPictureSize&) const = default;
};

// The picture's size: both sides side by side with " = " between them (counted only when the
// right side has a width), as tall as the larger top extent plus the larger bottom extent.
EqPictureSize EquationPictureSize(const ParsedEquation& equation, const IEqMeasurer& measurer);

// Draws a parsed equation: the surface is sized and cleared, and both sides share one baseline.
void DrawEquation(const ParsedEquation& equation, IEqSurface& surface);

// Parses the text (reporting its faults), sizes the surface and draws the equation on it.
// Returns the picture's size.
EqPictureSize TypesetEquation(std::string_view text, IEqSurface& surface,
                              IMessageService& messages);

}  // namespace kes
