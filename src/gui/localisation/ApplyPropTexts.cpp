/*
 * Pairs each text key of the properties dialog with a setter for its control and has ApplyTexts
 * work through the pairs.
 */
#include "localisation/ApplyPropTexts.h"

#include "app/TextApplication.h"
#include "localisation/TextSetters.h"

namespace kes::gui {

void ApplyPropTexts(const ITextSource& texts, const PropFormControls& c) {
  // SetCaption skips null controls, so the caution labels may stay unset.
  const TextTarget targets[] = {
      {"PropForm_Title", CaptionSetter(c.Dialog)},
      {"PropForm_btnOK", CaptionSetter(c.BtnOK)},
      {"PropForm_btnCancel", CaptionSetter(c.BtnCancel)},
      {"PropForm_NameLabel",
       [&c](const std::string& t) { SetCaption(c.PropertyName0, DisplayCaption(t + " :")); }},
      {"PropForm_lblCaution", CaptionSetter(c.LblCaution)},
      {"PropForm_lblCautionText", CaptionSetter(c.LblCautionText)},
  };
  ApplyTexts(texts, targets);
}

}  // namespace kes::gui
