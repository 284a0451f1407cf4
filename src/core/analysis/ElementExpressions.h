#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kes {

class clsPart;
struct FlatPart;

// The expression of a part in the equations: impedance, transformed source value, formula, knee
// voltage or current gain, with the part names or (numeric) their values.
std::string sVal(const clsPart& part, bool numeric, int analysisMode);
// The same from texts[k], the text to write for the part's value k + 1 (collection order), in
// place of the stored values: the analysis writes the expressions it has read and rebuilt.
std::string sVal(const clsPart& part, std::span<const std::string> texts, bool numeric,
                 int analysisMode);
std::string sVal(const FlatPart& part, std::span<const std::string> texts, bool numeric,
                 int analysisMode);

// texts[k] for the part's value k + 1 whose key is `key` (without regard to case); empty when the
// part has no such value.
std::string ValueText(const clsPart& part, std::span<const std::string> texts,
                      std::string_view key);
std::string ValueText(const FlatPart& part, std::span<const std::string> texts,
                      std::string_view key);

bool IsVoltageSource(const clsPart& part);
bool IsSemiconductor(const clsPart& part);

// The part's "Mode" value is `mode`, compared without regard to case.
bool ModeIs(const clsPart& part, std::string_view mode);
bool ModeIs(const FlatPart& part, std::string_view mode);

}  // namespace kes
