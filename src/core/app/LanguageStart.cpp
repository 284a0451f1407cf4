/*
 * Bases both the start of the program and the effect of cancelling the chooser on whether a
 * language ID is empty.
 */
#include "app/LanguageStart.h"

namespace kes {

LanguageStartStep DecideLanguageStart(std::string_view storedLanguageID) {
  return storedLanguageID.empty() ? LanguageStartStep::ShowChooser : LanguageStartStep::ApplyStored;
}

ChooserCancel DecideChooserCancel(std::string_view currentLanguageID) {
  return currentLanguageID.empty() ? ChooserCancel::EndProgram : ChooserCancel::CloseDialog;
}

}  // namespace kes
