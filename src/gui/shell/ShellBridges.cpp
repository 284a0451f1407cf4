#include "shell/ShellBridges.h"

#include "shell/Context.h"

namespace kes::gui {

// Stand-ins until the analysis engine and the equation picture land: the analysis finds nothing
// to copy and no equation is drawn.
AnalysisOutcome RunAnalysisEngine(Context&) {
  return {};
}

QImage TypesetPicture(const std::string&, IMessageService&) {
  return {};
}

}  // namespace kes::gui
