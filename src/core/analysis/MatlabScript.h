#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kes {

struct AnalysisResult;

inline constexpr const char* kLineEnd = "\r\n";

// One unknown as the script sees it: its name and its single equation with quotes and
// semicolon, or the empty text when it has none.
struct ScriptEntry {
  std::string variable;
  std::string equation;
};

// What the script holds after its two header lines: the equation variables, the forward and the
// backward substitution sweeps, the solves and the partial-fraction lines (numeric: with vpa).
// The sweeps grow with the square of the unknowns, so a large circuit's body is written to a
// sink rather than kept as text.
struct ScriptBody {
  std::vector<ScriptEntry> entries;
  bool numeric = false;
};

// Receives a script piece by piece, each piece at most kScriptPieceSize bytes long.
class ScriptSink {
 public:
  virtual ~ScriptSink() = default;
  virtual void Write(std::string_view piece) = 0;
};

inline constexpr std::size_t kScriptPieceSize = 64 * 1024;

void AppendScriptBody(std::string& code, const ScriptBody& body);
void WriteScriptBody(ScriptSink& sink, const ScriptBody& body);
// The exact length in bytes of the body's text, without writing it.
std::uint64_t ScriptBodySize(const ScriptBody& body);

// The whole script of a run: its code followed by the body kept apart, if any.
void WriteScript(ScriptSink& sink, const AnalysisResult& result);
// The same escaped as the inside of a JSON string, byte for byte as JsonStringSink escapes
// WriteScript's pieces, without escaping the fixed words of each line again.
void WriteScriptJsonEscaped(ScriptSink& sink, const AnalysisResult& result);
std::uint64_t ScriptSize(const AnalysisResult& result);
// The whole script as one text; only for a script known to be small.
std::string ScriptText(const AnalysisResult& result);

}  // namespace kes
