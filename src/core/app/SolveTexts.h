#pragma once

#include <string>

#include "platform/TextSource.h"
#include "solve/ExactSolution.h"

namespace kes {

// The texts that the window and kestrelion-cli give for a solution, in the language of `texts`.

// An answer too large to expand: its estimated size (with the digits that tell it from the
// limit), the limit, and what the user can do instead: numeric values unless the values were
// numeric already, and selected unknowns.
std::string TooLargeText(const ITextSource* texts, double estimatedTerms, double termLimit,
                         bool numeric);

// A diode or transistor that breaks its mode, named with the value that breaks it and the bound
// it must keep ("Q1 (saturated): beta*IB-IC = -0.002, needs >= 0"); empty for a check that holds.
std::string BrokenModeText(const ITextSource* texts, const ModeCheck& check);

// A number as the solution texts show it: up to `digits` significant digits, no trailing zeros.
std::string ShortNumber(double value, int digits = 6);

}  // namespace kes
