#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace kes {
class Context;
class IMessageService;
}  // namespace kes

namespace kes::gui {

// The call the main window makes into the analysis, in one
// place so that the window's handlers read the same whatever sits behind them.

struct AnalysisOutcome {
  std::string code;  // CR LF line ends
  std::vector<std::string> equations;
  bool copyEnabled = false;
};

// Runs the analysis in the context's mode; the engine shows its messages itself.
AnalysisOutcome RunAnalysisEngine(Context& ctx);

}  // namespace kes::gui
