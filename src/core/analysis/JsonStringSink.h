#pragma once

#include <string>
#include <string_view>

#include "analysis/MatlabScript.h"

namespace kes {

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
  std::string pending_;  // a run of bytes above ASCII that the next piece may go on
  std::string escaped_;  // not yet passed on
};

}  // namespace kes
