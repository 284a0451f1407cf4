/*
 * Checks how caption lengths become button column widths and how looked-up texts reach their
 * captions. A fake measure of 7 pixels a character stands in for a font, so the expected widths
 * follow from the string lengths.
 */
#include "app/ButtonWidths.h"

#include <gtest/gtest.h>

#include <vector>

#include "../support/RecordingMessages.h"
#include "app/TextApplication.h"

namespace kes {
namespace {

int CharWidth7(const std::string& text) {
  return 7 * static_cast<int>(text.size());
}

MainButtonCaptions Captions() {
  MainButtonCaptions c;
  c.SDomain = "S domain";        // 8
  c.DCAnalysis = "DC analysis";  // 11
  c.CopyEQ = "Copy code";        // 9
  c.CopyGraphEQ = "Copy";        // 4
  c.ScreenShot = "Copy all";     // 8
  c.Delete = "Erase all";        // 9
  c.Options = "Options...";      // 10
  c.Help = "Help";               // 4
  return c;
}

// In the left column "DC analysis" wins with 11 characters, 77 + 16 = 93; in the right
// "Options..." wins with 10, 70 + 16 = 86.
TEST(ButtonWidths, EachColumnTakesItsWidestCaption) {
  EXPECT_EQ(ComputeMainButtonWidths(Captions(), CharWidth7),
            (MainButtonWidths{11 * 7 + 16, 10 * 7 + 16}));
}

TEST(ButtonWidths, SchematicButtonsFitTheirSelectionTexts) {
  MainButtonCaptions c = Captions();
  c.CopySelected = "Copy the selected objects";  // 25
  EXPECT_EQ(ComputeMainButtonWidths(c, CharWidth7).RightColumn, 25 * 7 + 16);
  // Without this reset the 25 characters would still outweigh the 19 of the next text, and the
  // right column would stay at 191 instead of 149.
  c.CopySelected.reset();
  c.EraseSelected = "Erase the selection";  // 19
  EXPECT_EQ(ComputeMainButtonWidths(c, CharWidth7).RightColumn, 19 * 7 + 16);
  EXPECT_EQ(ComputeMainButtonWidths(c, CharWidth7).LeftColumn, 11 * 7 + 16);
}

TEST(ButtonWidths, EqualizeWidthsSetsTheLargest) {
  std::vector<int> widths = {40, 95, 12};
  // The vector is changed in place as well as measured; an empty one gives 0.
  EXPECT_EQ(EqualizeWidths(widths), 95);
  EXPECT_EQ(widths, (std::vector<int>{95, 95, 95}));
  std::vector<int> none;
  EXPECT_EQ(EqualizeWidths(none), 0);
}

TEST(TextApplication, MissingTextsLeaveTheCaption) {
  test::FakeTexts texts;
  texts.missingIsNone = true;
  texts.texts["A"] = "first";
  texts.texts["C"] = "";
  std::string a = "built-in a", b = "built-in b", c = "built-in c";
  const TextTarget targets[] = {{"A", [&](const std::string& t) { a = t; }},
                                {"B", [&](const std::string& t) { b = t; }},
                                {"C", [&](const std::string& t) { c = t; }}};
  // "B" has no entry, so its setter must not run.
  ApplyTexts(texts, targets);
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "built-in b");
  EXPECT_EQ(c, "");  // an empty text is a text
}

}  // namespace
}  // namespace kes
