/*
 * Checks that the option flags decide the preview's label texts, node names and grid, and that a
 * label is centred on its symbol.
 */
#include "app/OptionsPreview.h"

#include <gtest/gtest.h>

namespace kes {
namespace {

TEST(OptionsPreview, LabelsFollowTheCheckBoxes) {
  struct Case {
    bool names, values, nodeNames, grid;
    const char* source;
    const char* resistor;
  };
  const Case cases[] = {
      {true, true, true, true, "vdc1\n120 V\n60 Hz", "R1\n220 ohms"},
      {false, true, true, true, "120 V\n60 Hz", "220 ohms"},
      {true, false, false, true, "vdc1", "R1"},
      {false, false, true, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Names and values are joined by a line break only when both are on; with both off the label
    // is empty.
    PreviewContent p = PreviewFor(c.names, c.values, c.nodeNames, c.grid);
    EXPECT_EQ(p.SourceLabel, c.source);
    EXPECT_EQ(p.ResistorLabel, c.resistor);
    EXPECT_EQ(p.NodeNamesVisible, c.nodeNames);
    EXPECT_EQ(p.GridVisible, c.grid);
  }
}

TEST(OptionsPreview, LabelIsCentredOnItsSymbol) {
  EXPECT_EQ(CentredLabelTop(64, 39, 39), 64);
  EXPECT_EQ(CentredLabelTop(64, 39, 13), 77);
  EXPECT_EQ(CentredLabelTop(64, 39, 26), 70);  // 6.5 rounds to even
  // Half of 25 - 52 is -13.5, which rounds to the even -14, so the label starts above its symbol.
  EXPECT_EQ(CentredLabelTop(64, 25, 52), 50);  // a label taller than its symbol
}

}  // namespace
}  // namespace kes
