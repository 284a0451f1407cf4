#pragma once

#include <string>
#include <vector>

namespace kes {

inline constexpr const char* kLineEnd = "\r\n";

// One unknown as the script sees it: its name and its single equation with quotes and
// semicolon, or the empty text when it has none.
struct ScriptEntry {
  std::string variable;
  std::string equation;
};

// Appends the script after its two header lines: the equation variables, the forward and the
// backward substitution sweeps, the solves and the partial-fraction lines (numeric: with vpa).
void AppendScriptBody(std::string& code, const std::vector<ScriptEntry>& entries, bool numeric);

}  // namespace kes
