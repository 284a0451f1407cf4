#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/MatlabScript.h"

namespace kes {

// The most bytes the escape writes for one byte of text (a control byte as \u00XX).
inline constexpr std::size_t kJsonEscapeGrowth = 6;

// Writes text as the inside of a JSON string at out, which has room for kJsonEscapeGrowth bytes
// per byte of text, and returns the bytes written; escaped as AppendJsonEscaped does.
std::size_t EscapeJsonInto(char* out, std::string_view text);

// Appends text as the inside of a JSON string, escaped exactly as the JSON library dumps it
// (invalid UTF-8 replaced, other bytes above ASCII kept as they are).
void AppendJsonEscaped(std::string& out, std::string_view text);

// Passes a script on as the inside of a JSON string, escaped exactly as the JSON library dumps
// the whole text at once (invalid UTF-8 replaced), without ever holding the whole text.
class JsonStringSink : public ScriptSink {
 public:
  explicit JsonStringSink(ScriptSink& out) : out_(out) {}
  void Write(std::string_view piece) override;
  // Escapes and passes on what is still held; call once, after the last piece.
  void Finish();

 private:
  void Pass(std::string_view text);
  // Passes on all the escaped text held, in pieces of at most kScriptPieceSize bytes.
  void Emit();

  ScriptSink& out_;
  std::string pending_;              // a run of bytes above ASCII that the next piece may go on
  std::unique_ptr<char[]> escaped_;  // the escaped text not yet passed on, held_ bytes
  std::size_t held_ = 0;
};

}  // namespace kes
