#pragma once

namespace kes {

// Which of the four analysis buttons of the main window can be pressed.
struct AnalysisButtons {
  bool SDomain = true;
  bool DCAnalysis = true;
  bool CopyEQ = false;
  bool CopyGraphEQ = false;
  bool operator==(const AnalysisButtons&) const = default;
};

// While a run is under way nothing can be pressed, so no second run starts inside the first.
AnalysisButtons ButtonsDuringRun();

// The code can be copied only after a run that ended without a message; an equation picture only
// once an equation has been chosen again.
AnalysisButtons ButtonsAfterRun(bool succeeded);

// A press anywhere in the equation list forgets the choice until an item click confirms one.
AnalysisButtons ButtonsAfterListPress(AnalysisButtons buttons);
// `hasSelectedItem`: the list names a selected (current) item; `itemSelected`: that item is
// really selected. A current item that is not selected leaves the button as it is.
AnalysisButtons ButtonsAfterItemClick(AnalysisButtons buttons, bool hasSelectedItem,
                                      bool itemSelected);

// The views under the tab strip: the equation list (first tab), the code (second tab) and the
// solution (third tab).
enum class ResultView { EquationList, Code, Solution };
ResultView ViewForTab(int tabIndex);

}  // namespace kes
