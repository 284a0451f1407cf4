/*
 * Checks the rules that decide which analysis buttons are enabled through a run and the choice of
 * an equation, and which result view a tab opens. The button state is a plain value: the click and
 * press functions take the current one and return the next.
 */
#include "app/AnalysisButtons.h"

#include <gtest/gtest.h>

namespace kes {
namespace {

TEST(AnalysisButtons, FollowTheRunPhases) {
  const AnalysisButtons startUp;
  // The fourth flag is CopyGraphEQ, the only one still off after a successful run.
  EXPECT_EQ(startUp, (AnalysisButtons{true, true, false, false}));
  EXPECT_EQ(ButtonsDuringRun(), (AnalysisButtons{false, false, false, false}));
  EXPECT_EQ(ButtonsAfterRun(true), (AnalysisButtons{true, true, true, false}));
  EXPECT_EQ(ButtonsAfterRun(false), (AnalysisButtons{true, true, false, false}));
}

TEST(AnalysisButtons, EquationChoiceSwitchesOnlyTheGraphicCopy) {
  struct Case {
    const char* name;
    bool before, hasSelected, selected, after;
  };
  // With nothing selected the button goes off, and a click on a selected item turns it on. If
  // something else is selected, the state from before is kept, which is why the last case appears
  // with both starting values.
  const Case clicks[] = {
      {"click on an item enables", false, true, true, true},
      {"click with nothing selected disables", true, false, false, false},
      {"current item not selected leaves it off", false, true, false, false},
      {"current item not selected leaves it on", true, true, false, true},
  };
  const AnalysisButtons afterRun = ButtonsAfterRun(true);
  for (const Case& c : clicks) {
    SCOPED_TRACE(c.name);
    AnalysisButtons b = afterRun;
    b.CopyGraphEQ = c.before;
    AnalysisButtons out = ButtonsAfterItemClick(b, c.hasSelected, c.selected);
    EXPECT_EQ(out.CopyGraphEQ, c.after);
    EXPECT_TRUE(out.CopyEQ && out.SDomain && out.DCAnalysis);
  }
  AnalysisButtons chosen = ButtonsAfterItemClick(afterRun, true, true);
  // A press in the list takes back the graphic copy even after an item was chosen, but leaves the
  // plain copy enabled.
  EXPECT_FALSE(ButtonsAfterListPress(chosen).CopyGraphEQ);
  EXPECT_TRUE(ButtonsAfterListPress(chosen).CopyEQ);
  // A new run forgets the choice made in the list of the last one.
  EXPECT_FALSE(ButtonsDuringRun().CopyGraphEQ);
  EXPECT_FALSE(ButtonsAfterRun(true).CopyGraphEQ);
}

TEST(AnalysisButtons, TabsChooseTheView) {
  EXPECT_EQ(ViewForTab(0), ResultView::EquationList);
  EXPECT_EQ(ViewForTab(1), ResultView::Code);
  EXPECT_EQ(ViewForTab(2), ResultView::Solution);
}

}  // namespace
}  // namespace kes
