#include "analysis/JsonStringSink.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kes {
namespace {

struct TextSink : ScriptSink {
  void Write(std::string_view piece) override {
    text.append(piece);
    longest = std::max(longest, piece.size());
  }
  std::string text;
  std::size_t longest = 0;
};

std::string DumpedWhole(const std::string& text) {
  const std::string quoted =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

// Texts longer than a piece, cut anywhere by the writer, with what needs escaping and UTF-8
// both valid and broken at and around every cut.
TEST(JsonStringSink, EscapesAsTheWholeTextWouldBe) {
  const std::string mixed =
      "eq_v0 = 'v0 - \"1\" \\ \x01\t';\r\n"
      "\xc3\xa9\xe6\x97\xa5\xff\xc3"
      "a\xe2\x82";
  std::string longMixed;
  while (longMixed.size() < 3 * kScriptPieceSize) longMixed += mixed;
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"plain", "clear all\r\nsyms s t\r\n"},
      {"mixed, long", longMixed},
      {"multibyte only, long",
       [] {
         std::string s;
         while (s.size() < 2 * kScriptPieceSize) s += "\xc3\xa9";
         return s + "x";
       }()},
      {"ends inside a sequence", longMixed + "\xe6\x97"},
  };
  for (const Case& c : cases) {
    for (const std::size_t step :
         {std::size_t{1}, std::size_t{7}, kScriptPieceSize - 1, kScriptPieceSize}) {
      if (step == 1 && c.text.size() > 100000) continue;
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(step));
      TextSink out;
      JsonStringSink sink(out);
      for (std::size_t at = 0; at < c.text.size(); at += step) {
        sink.Write(std::string_view(c.text).substr(at, step));
      }
      sink.Finish();
      EXPECT_EQ(out.text, DumpedWhole(c.text));
      EXPECT_LE(out.longest, kScriptPieceSize);
    }
  }
}

// Every byte alone and between valid and broken UTF-8: the escapes of the control bytes, quote
// and backslash, DEL kept, and the replacement of broken sequences next to each byte. The long
// texts put it inside and at the edges of the sixteen bytes read at once, and next to line ends
// whole and broken.
TEST(JsonStringSink, EscapesEveryByteAsTheLibrary) {
  const std::string run(17, 'a');
  for (unsigned b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& text :
         {byte, "a" + byte + "z", byte + "\xc3\xa9" + byte, "\xe6\x97" + byte + "\xc3",
          run + byte + run, run.substr(2) + byte + "\r\n" + byte + "\r" + run + byte + "\r",
          run + "\r" + byte + "\n" + run.substr(1) + "\xc3" + byte + run}) {
      SCOPED_TRACE("byte " + std::to_string(b));
      std::string out = "kept";
      AppendJsonEscaped(out, text);
      EXPECT_EQ(out, "kept" + DumpedWhole(text));
    }
  }
}

}  // namespace
}  // namespace kes
