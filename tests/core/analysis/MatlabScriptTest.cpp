#include "analysis/MatlabScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/JsonStringSink.h"
#include "analysis/LadderCircuit.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"

namespace kes {
namespace {

// Keeps what it receives, or only counts it, and notes the longest piece.
struct RecordingSink : ScriptSink {
  explicit RecordingSink(bool keep = true) : keep(keep) {}
  void Write(std::string_view piece) override {
    if (keep) text.append(piece);
    size += piece.size();
    longest = std::max(longest, piece.size());
    if (piece.empty()) ++emptyPieces;
  }
  bool keep;
  std::string text;
  std::uint64_t size = 0;
  std::size_t longest = 0;
  int emptyPieces = 0;
};

// Bodies of every shape: none, one unknown, unknowns without an equation (first, inside, last,
// all), names of different lengths, a name and an equation longer than a piece, and texts that
// JSON escapes. Escaped for a JSON string, the script written in escaped words must be the
// escape of the whole text.
TEST(MatlabScript, BodySizeAndPiecesMatchTheTextInMemory) {
  const std::string longName(kScriptPieceSize + 17, 'v');
  const std::string longEquation = "'" + std::string(3 * kScriptPieceSize, 'x') + "';";
  struct Case {
    const char* name;
    std::vector<ScriptEntry> entries;
  };
  const std::vector<Case> cases = {
      {"no unknown", {}},
      {"one unknown", {{"v0", "'v0 - 1';"}}},
      {"one undetermined unknown", {{"v0", ""}}},
      {"only undetermined unknowns", {{"v0", ""}, {"IB_R1", ""}}},
      {"undetermined first, inside and last",
       {{"a", ""}, {"v1", "'v1-a';"}, {"I_V1", ""}, {"vk_R22", "'vk_R22*2';"}, {"z", ""}}},
      {"several names",
       {{"v0", "'v0';"}, {"v12", "'v12-v0';"}, {"IB_Q1", "'IB_Q1';"}, {"w", "'w+1';"}}},
      {"a name and an equation longer than a piece",
       {{longName, longEquation}, {"v1", "'v1';"}, {"v2", ""}}},
      {"texts to escape",
       {{"v\"0", "'v0 \\ \"2\"\t\x01';"},
        {"v1", "'\xc3\xa9t\xc3\xa9 \xe6\x97 \xff';"},
        {"v2\r\n", "'v2\r\n';"},
        {"\xc3", ""}}},
  };
  for (const Case& c : cases) {
    for (const bool numeric : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (numeric ? ", numeric" : ""));
      const ScriptBody body{c.entries, numeric};
      std::string inMemory = "header\r\n";
      AppendScriptBody(inMemory, body);
      RecordingSink sink;
      WriteScriptBody(sink, body);
      EXPECT_EQ("header\r\n" + sink.text, inMemory);
      EXPECT_EQ(ScriptBodySize(body), sink.text.size());
      EXPECT_LE(sink.longest, kScriptPieceSize);
      EXPECT_EQ(sink.emptyPieces, 0);

      AnalysisResult result;
      result.code = "clear all\r\n% \xc3\xa9\"t\xc3\r\n";
      result.scriptBody = body;
      RecordingSink whole, escaped;
      JsonStringSink escaping(whole);
      WriteScript(escaping, result);
      escaping.Finish();
      WriteScriptJsonEscaped(escaped, result);
      EXPECT_EQ(escaped.text, whole.text);
      EXPECT_LE(escaped.longest, kScriptPieceSize);
    }
  }
}

AnalysisResult RunLadder(Session& ctx, std::uint64_t codeLimit, bool numeric) {
  ctx.Mode = AnalysisMode::SDomain;
  ctx.Options.NumericResults = numeric;
  AnalysisOptions options;
  options.codeLimit = codeLimit;
  return ExtractEquations(ctx, options);
}

// The whole script is the same text, kept in code or written out from its parts, and the limit
// decides which by the exact size.
TEST(MatlabScript, RunKeepsTheScriptInCodeUpToTheLimitAndApartBeyond) {
  for (const bool numeric : {false, true}) {
    SCOPED_TRACE(numeric ? "numeric" : "symbolic");
    auto ctx = std::make_unique<Session>();
    test::Ladder ladder(*ctx, 40);
    const AnalysisResult whole = RunLadder(*ctx, kScriptTextLimit, numeric);
    ASSERT_TRUE(whole.Completed());
    ASSERT_FALSE(whole.scriptBody);
    const std::uint64_t size = whole.code.size();

    const AnalysisResult atLimit = RunLadder(*ctx, size, numeric);
    EXPECT_FALSE(atLimit.scriptBody);
    EXPECT_EQ(atLimit.code, whole.code);

    const AnalysisResult apart = RunLadder(*ctx, size - 1, numeric);
    ASSERT_TRUE(apart.scriptBody);
    EXPECT_LT(apart.code.size(), 1000u) << "only the header stays in code";
    EXPECT_TRUE(whole.code.starts_with(apart.code));
    EXPECT_EQ(ScriptSize(apart), size);
    EXPECT_EQ(ScriptText(apart), whole.code);
    RecordingSink sink;
    WriteScript(sink, apart);
    EXPECT_EQ(sink.text, whole.code);
    EXPECT_EQ(apart.equations, whole.equations);
  }
}

// A chain whose script is past the limit holds no more than its header, and reaches a sink in
// bounded pieces only.
TEST(MatlabScript, LongScriptIsNeverHeldWhole) {
  auto ctx = std::make_unique<Session>();
  test::Ladder ladder(*ctx, 1100);
  const AnalysisResult result = RunLadder(*ctx, kScriptTextLimit, false);
  ASSERT_TRUE(result.Completed());
  ASSERT_TRUE(result.scriptBody);
  EXPECT_GT(ScriptSize(result), kScriptTextLimit);
  EXPECT_LT(result.code.size(), 64u * 1024u);
  RecordingSink sink(false);
  WriteScript(sink, result);
  EXPECT_EQ(sink.size, ScriptSize(result));
  EXPECT_EQ(sink.longest, kScriptPieceSize);
}

}  // namespace
}  // namespace kes
