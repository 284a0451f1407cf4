/*
 * Pure functions that compute which analysis buttons are enabled around a run and list clicks, and
 * which result view a tab shows.
 */
#include "app/AnalysisButtons.h"

namespace kes {

AnalysisButtons ButtonsDuringRun() {
  return {false, false, false, false};
}

AnalysisButtons ButtonsAfterRun(bool succeeded) {
  return {true, true, succeeded, false};
}

AnalysisButtons ButtonsAfterListPress(AnalysisButtons buttons) {
  buttons.CopyGraphEQ = false;
  return buttons;
}

AnalysisButtons ButtonsAfterItemClick(AnalysisButtons buttons, bool hasSelectedItem,
                                      bool itemSelected) {
  if (!hasSelectedItem)
    buttons.CopyGraphEQ = false;
  else if (itemSelected)
    buttons.CopyGraphEQ = true;
  return buttons;
}

// An index other than 1 or 2, a negative one included, gives the equation list.
ResultView ViewForTab(int tabIndex) {
  if (tabIndex == 2) return ResultView::Solution;
  return tabIndex == 1 ? ResultView::Code : ResultView::EquationList;
}

}  // namespace kes
