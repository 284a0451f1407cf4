#pragma once

class QWidget;

namespace kes {
class ITextSource;
}

namespace kes::gui {

// The controls of the part properties dialog that take their captions from the language.
struct PropFormControls {
  QWidget* Dialog = nullptr;
  QWidget* BtnOK = nullptr;
  QWidget* BtnCancel = nullptr;
  QWidget* PropertyName0 = nullptr;  // the name's label; the text gets " :" appended
  QWidget* LblCaution = nullptr;
  QWidget* LblCautionText = nullptr;
};

// Called each time the dialog opens, so that it follows a language change made earlier. Texts
// the language lacks leave the built-in captions.
void ApplyPropTexts(const ITextSource& texts, const PropFormControls& controls);

}  // namespace kes::gui
