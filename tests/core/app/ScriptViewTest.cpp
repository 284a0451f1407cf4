/*
 * Checks when a script is shown as text and when a message with its size takes its place. The
 * first test fixes the limit and the rounding, the second counts a script body stored apart, and
 * the third runs the message through the shipped translations. The texts come from the source set
 * on the session, so it is set before a view is asked for.
 */
#include "app/ScriptView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "localisation/LangList.h"
#include "localisation/LangTexts.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

AnalysisResult ResultOfSize(std::size_t bytes) {
  AnalysisResult result;
  result.code.assign(bytes, 'x');
  result.copyEnabled = true;
  return result;
}

TEST(ScriptView, ScriptPastTheLimitGivesItsSizeInsteadOfTheText) {
  test::FakeTexts texts;
  texts.texts["ScriptTooLong_MsgBox_Prompt"] = "%1 MB, over %2 MB (%1)";
  texts.texts["SoftWare_Limitation_MsgBox_Title"] = "Limit";
  Session ctx;
  ctx.SetTextSource(&texts);
  struct Case {
    std::size_t size, limit;
    bool shown;
    const char* text;
  };
  // A size equal to the limit is still shown. Sizes count in millions of bytes and round up: one
  // byte over 2,000,000 reads 3 MB, where rounding to nearest would claim "2 MB, over 2 MB".
  const std::vector<Case> cases = {
      {0, 2'000'000, true, ""},
      {2'000'000, 2'000'000, true, ""},
      {2'000'001, 2'000'000, false, "3 MB, over 2 MB (3)"},
      {4'000'000, 2'000'000, false, "4 MB, over 2 MB (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const ScriptView view = ScriptViewFor(ctx, ResultOfSize(c.size), c.limit);
    EXPECT_EQ(view.shown, c.shown);
    ASSERT_EQ(view.message.has_value(), !c.shown);
    // A shown script has no message, so there is nothing more to compare.
    if (!view.message) continue;
    EXPECT_EQ(view.message->promptKey, "ScriptTooLong_MsgBox_Prompt");
    EXPECT_EQ(view.message->text, c.text);
    EXPECT_EQ(view.message->title, "Limit");
  }
}

// The body kept apart counts: the decision is on the size of the whole script.
TEST(ScriptView, CountsTheBodyKeptApart) {
  Session ctx;
  AnalysisResult result = ResultOfSize(10);
  result.scriptBody = ScriptBody{{{"v0", "'v0';"}}, false};
  // The limit is set to the exact whole size and then one below. If the 10 bytes of code alone
  // were counted, the second view would still be shown.
  EXPECT_TRUE(ScriptViewFor(ctx, result, ScriptSize(result)).shown);
  EXPECT_FALSE(ScriptViewFor(ctx, result, ScriptSize(result) - 1).shown);
}

// Every translation names both sizes.
TEST(ScriptView, EveryShippedLanguageFillsInTheSizes) {
  const std::string resources = std::string(KES_SOURCE_DIR) + "/resources/";
  test::RecordingMessages messages;
  const LangList list = LoadLangList(resources, messages);
  ASSERT_FALSE(list.Items.empty());
  for (const LangListItem& language : list.Items) {
    SCOPED_TRACE(language.ID);
    LangTexts texts;
    ASSERT_EQ(texts.LoadLangTexts(resources, language.ID, messages), LangLoadStatus::Loaded);
    Session ctx;
    ctx.SetTextSource(&texts);
    const ScriptView view = ScriptViewFor(ctx, ResultOfSize(1'234'567'890), kScriptTextLimit);
    ASSERT_TRUE(view.message);
    // The size must appear as plain digits: 1,234,567,890 bytes round up to 1235, without a
    // thousands separator.
    EXPECT_NE(view.message->text.find("1235"), std::string::npos) << view.message->text;
    EXPECT_NE(view.message->text.find("50"), std::string::npos) << view.message->text;
    // A percent sign left over would mean that a translation has a mark which was not filled.
    EXPECT_EQ(view.message->text.find('%'), std::string::npos) << view.message->text;
    EXPECT_NE(view.message->text.find("kestrelion-cli"), std::string::npos);
  }
}

}  // namespace
}  // namespace kes
