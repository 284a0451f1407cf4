#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kes {

class EditTarget;
class clsPart;

// One value row of the properties dialog.
struct PropertyRow {
  std::string key;      // the value's key, kept in the caption label's tag
  std::string caption;  // translated key followed by " :"
  std::string unit;     // as stored, not translated
  bool combo = false;   // the operating mode of a diode or transistor
  std::vector<std::string> items;
  int selected = -1;  // combo item, -1 when none matches
  std::string text;   // text box contents, or the chosen combo item's text
  int top = 0;        // y of the text box or combo; labels sit 3 pixels lower
};

// What the properties dialog shows and how its OK button decides; the Qt dialog only mirrors
// the user's typing into `name` and the rows and then calls Confirm.
class PropertiesModel {
 public:
  // Layout constants of the dialog, in pixels.
  static constexpr int kFirstRowTop = 38;
  static constexpr int kBoxHeight = 21;
  static constexpr int kRowGap = 8;
  static constexpr int kButtonHeight = 33;
  // The range of a value box; beyond it a value is clamped, and the dialog says so.
  static constexpr double kSmallestValue = 1e-12;
  static constexpr double kLargestValue = 1e15;

  // The model for the part under the pointer, or nothing when the dialog must not open.
  static std::optional<PropertiesModel> ForObjectUnderMouse(EditTarget& target);
  static std::optional<PropertiesModel> ForPart(EditTarget& target, clsPart& part);

  bool FormulaPart() const { return formula_; }
  int InnerHeight() const { return innerHeight_; }
  int ButtonTop() const { return buttonTop_; }
  const clsPart& Part() const { return *part_; }

  std::string title, okCaption, cancelCaption, nameCaption, cautionCaption, cautionText;
  std::string name;  // the name box
  std::vector<PropertyRow> rows;

  bool AcceptKey(int box, char32_t key) const;

  // The OK button. True when everything was stored and the dialog closes. False when a box was
  // refused or a value clamped to its limits: its message has been shown, nothing was stored,
  // the rows hold what the dialog shows now and box `RefusedBox()` (0 the name) gets the focus.
  bool Confirm();
  int RefusedBox() const { return refusedBox_; }

 private:
  PropertiesModel(EditTarget& target, clsPart& part);
  bool ReadValues(std::vector<std::string>& stored);

  EditTarget* target_;
  clsPart* part_;
  bool formula_ = false;
  int innerHeight_ = 0;
  int buttonTop_ = 0;
  int refusedBox_ = 0;
  std::vector<std::string> milliConfirmed_;  // per row, the text whose milli was announced
};

}  // namespace kes
