#pragma once

#include <string>
#include <string_view>

#include "analysis/MatlabScript.h"

namespace kes {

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

  ScriptSink& out_;
  std::string pending_;
};

}  // namespace kes
