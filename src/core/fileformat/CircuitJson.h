#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "fileformat/CircuitDescription.h"

namespace kes {

inline constexpr const char* kCircuitFormatName = "kestrelion-circuit";
inline constexpr int kCircuitFormatVersion = 1;

// Reads the text of a circuit file and checks its shape: the members, their types and the
// format and version. Names, ranges, references and wiring are checked when the model is built.
std::variant<CircuitDescription, CircuitFileError> ReadCircuitJson(std::string_view text);

// The canonical text of a circuit file: reading it and writing it again gives the same bytes.
std::string WriteCircuitJson(const CircuitDescription& circuit);

}  // namespace kes
