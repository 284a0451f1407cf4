/*
 * Checks part labels in two ways: PartLabelText is called directly for the composed string, and
 * DrawPartLabels draws onto a RecordingCanvas whose call lines are compared as text. The builder
 * adds parts to the same session that the drawing reads, so a label reflects the options, stored
 * values and selection at the moment of the call. Expected positions follow from the canvas
 * measure of 6 x 13 pixels per character unless a test changes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Session.h"
#include "drawing/DrawPartLabels.h"
#include "drawing/RecordingCanvas.h"
#include "support/CircuitBuilder.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Labels : public ::testing::Test {
 protected:
  Labels() {
    texts.texts["ohms"] = "Ohm";
    ctx.SetTextSource(&texts);
  }
  std::string LabelOf(const clsPart& part, std::string_view sep = ".") {
    return PartLabelText(ctx.Scene(), part, sep);
  }

  // Declared before ctx, and so destroyed after it, because the session is given its address.
  test::FakeTexts texts;
  Session ctx;
  test::Builder b{ctx};
  test::RecordingCanvas canvas;
};

struct LabelCase {
  const char* cls;
  bool names, values;
  const char* text;
};

TEST_F(Labels, ComposeNameAndValuesByClass) {
  const LabelCase cases[] = {
      {"R", true, true, "R0\r1 kOhm"},
      {"L", true, true, "L0\r1 \u00b5H"},
      {"C", false, true, "1 \u00b5F"},
      {"D", true, true, "D0\rvk = 700 mV\r<active>"},
      {"VDC", true, true, "VDC0\r1 V"},
      {"VDIRAC", false, true, "1 V"},
      {"IDC", false, true, "1 A"},
      {"IDIRAC", false, true, "1 A"},
      {"VAC", true, true, "VAC0\r1 V\r60 Hz"},
      {"IAC", false, true, "1 A\r60 Hz"},
      {"DVS", false, true, "1"},
      {"DCS", false, true, "1"},
      {"NPN", true, true, "NPN0\r\u03b2 = 100 \rVA = 50\r<active>"},
      {"PNP", false, true, "\u03b2 = 100 \rVA = 50\r<active>"},
      {"R", true, false, "R0"},
      {"R", false, false, ""},
  };
  for (const LabelCase& c : cases) {
    // A new session for each case restarts the part numbering, so the expected names all end in 0,
    // and no option carries over.
    Session local;
    local.SetTextSource(&texts);
    local.Options.ShowPartNames = c.names;
    local.Options.ShowValues = c.values;
    test::Builder lb(local);
    EXPECT_EQ(PartLabelText(local.Scene(), lb.Add(c.cls, 100, 100), "."), c.text) << c.cls;
  }
}

TEST_F(Labels, ValuesAreFormattedAsStoredWithTheUsersSeparator) {
  clsPart& r = b.Add("R", 100, 100);
  r.Values.Item("resistance").Value = "4.7e3";
  EXPECT_EQ(LabelOf(r, ","), "R0\r4,7 kOhm");
  clsPart& q = b.Add("NPN", 200, 100);
  q.Values.Item("Beta").Value = "250.5";
  q.Values.Item("VA").Value = "75.0";  // written as stored
  q.Values.Item("Mode").Value = "saturated";
  EXPECT_EQ(LabelOf(q, ","), "NPN0\r\u03b2 = 250,5 \rVA = 75.0\r<saturated>");
}

TEST_F(Labels, HorizontalLabelIsCentredAboveTheSymbolLineByLine) {
  clsPart& r = b.Add("R", 100, 100);  // 39 x 25 at (81, 88)
  DrawPartLabels(ctx.Scene(), canvas, true);
  // Widest line "1 kOhm": 36 x 26; x0 = 81 + round(1.5) = 83, y0 = 88 - 26.
  EXPECT_EQ(r.TextWidth, 36);
  EXPECT_EQ(r.TextHeight, 26);
  // Each line is centred on its own: "R0" is 12 wide, so it starts (36 - 12) / 2 = 12 pixels right
  // of 83, at 95. The second line lies one line height, 13, below 62.
  EXPECT_THAT(canvas.calls, ElementsAre("Text 95,62 \"R0\" black", "Text 83,75 \"1 kOhm\" black"));
}

TEST_F(Labels, VerticalLabelStartsThreePixelsRightOfTheSymbol) {
  b.Add("VAC", 200, 200, 90);  // 25 x 39 at (188, 181)
  canvas.lineHeight = 10;      // 30 high: (39 - 30) / 2 = 4.5 below the top
  DrawPartLabels(ctx.Scene(), canvas, true);
  // x = 188 + 25 + 3 = 216. The top, 181 + 4.5, keeps its fraction, and the lines follow 10 apart.
  EXPECT_THAT(canvas.calls,
              ElementsAre("Text 216,185.5 \"VAC0\" black", "Text 216,195.5 \"1 V\" black",
                          "Text 216,205.5 \"60 Hz\" black"));
}

TEST_F(Labels, GroundsDotsAndHiddenPartsGetNone) {
  clsPart& g = b.Add("GND", 100, 100);
  clsPart& r = b.Add("R", 200, 100);
  r.Visible(false);
  DrawPartLabels(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.calls, IsEmpty());
  EXPECT_EQ(g.TextWidth, 0);
  EXPECT_EQ(g.TextHeight, 0);
  EXPECT_EQ(r.TextWidth, 0);
}

TEST_F(Labels, ACopyOfASelectionLabelsOnlySelectedParts) {
  b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 200, 100);
  r1.Selected = true;
  ctx.Editor().HasSelection = true;
  DrawPartLabels(ctx.Scene(), canvas, false);
  EXPECT_THAT(canvas.Calls("Text"),
              ElementsAre("Text 195,62 \"R1\" black", "Text 183,75 \"1 kOhm\" black"));
  canvas.calls.clear();
  DrawPartLabels(ctx.Scene(), canvas, true);
  // The flag now asks for the screen, where the selection no longer filters: two parts with two
  // lines each.
  EXPECT_EQ(canvas.calls.size(), 4u);
}

}  // namespace
}  // namespace kes
