/*
 * Builds the contents of the properties dialog from a part's values and writes them back when OK
 * is pressed. The constructor makes one row per value; the dialog then edits the name and the
 * rows, and Confirm checks everything before it changes the part. Values are read first, then the
 * name is checked and the part renamed, and only then are the values stored, so a refusal at any
 * stage leaves the part as it was. The model keeps plain pointers to the target and the part,
 * which must both outlive it.
 */
#include "editor/PropertiesModel.h"

#include <cmath>
#include <cstdlib>

#include "base/TextCase.h"
#include "editor/EditTarget.h"
#include "editor/PropKeyFilter.h"
#include "fileformat/SpiceValue.h"
#include "model/Names.h"

namespace kes {

namespace {

// In other classes a value called "Mode" gets an ordinary text box and is read as a number.
bool IsModeRow(const clsPart& part, std::string_view key) {
  return EqualsNoCase(key, "Mode") &&
         (part.IsClass("NPN") || part.IsClass("PNP") || part.IsClass("D"));
}

std::string TrimSpaces(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// "1M", "4.7MOhm": the scale letter is a capital M that does not begin "meg".
bool MeansMilliWithCapitalM(std::string_view typed) {
  // The letters e and E are skipped as exponents, so in "1E3M" the search stops at the M. "1MEG"
  // is not reported because "EG" follows, and "2m" is not because its letter is small.
  const size_t letter = typed.find_first_not_of("0123456789.+-eE");
  if (letter == std::string_view::npos || typed[letter] != 'M') return false;
  const std::string_view rest = typed.substr(letter);
  return !(rest.size() >= 3 && FoldChar(rest[1]) == 'e' && FoldChar(rest[2]) == 'g');
}

}  // namespace

std::optional<PropertiesModel> PropertiesModel::ForObjectUnderMouse(EditTarget& target) {
  if (target.Editor().DrawingWire) return std::nullopt;
  auto p = std::get_if<clsPart*>(&target.Editor().ObjUnderMouse);
  if (!p || !*p) return std::nullopt;
  return ForPart(target, **p);
}

std::optional<PropertiesModel> PropertiesModel::ForPart(EditTarget& target, clsPart& part) {
  if (part.IsClass("GND") || part.IsClass("DOT")) return std::nullopt;
  return PropertiesModel(target, part);
}

PropertiesModel::PropertiesModel(EditTarget& target, clsPart& part)
    : target_(&target), part_(&part) {
  // For these classes any text is accepted: Confirm bypasses ReadValues and stores the first row
  // as the formula.
  formula_ = part.IsClass("DVS") || part.IsClass("DCS");
  title = target.Text("PropForm_Title");
  okCaption = target.Text("PropForm_btnOK");
  cancelCaption = target.Text("PropForm_btnCancel");
  nameCaption = target.Text("PropForm_NameLabel") + " :";
  cautionCaption = target.Text("PropForm_lblCaution");
  cautionText = target.Text("PropForm_lblCautionText");
  name = part.Key;
  int y = kFirstRowTop;
  for (const clsValue& v : part.Values) {
    PropertyRow row;
    row.key = v.Key;
    row.caption = target.Text(v.Key) + " :";
    row.unit = v.Unit;
    row.top = y;
    if (IsModeRow(part, v.Key)) {
      row.combo = true;
      row.items = {target.Text("Active"), target.Text("Cutoff")};
      if (!part.IsClass("D")) row.items.push_back(target.Text("Saturated"));
      // Must stay in the order of row.items, since the index links the stored word to its
      // translation. Class D has two items, so a stored "saturated" matches nothing there and
      // leaves selected at -1 and the text empty.
      const char* modes[] = {"active", "cutoff", "saturated"};
      for (size_t i = 0; i < row.items.size(); ++i) {
        if (EqualsNoCase(v.Value, modes[i])) row.selected = static_cast<int>(i);
      }
      if (row.selected >= 0) row.text = row.items[static_cast<size_t>(row.selected)];
    } else {
      row.text = v.Value;
    }
    rows.push_back(std::move(row));
    y += kBoxHeight + kRowGap;
  }
  // Rows are 29 pixels apart. Two rows start at 38 and 67 and leave y at 96, which gives an inner
  // height of 96 + 8 + 33 = 137 and a button top of 96.
  innerHeight_ = y + 8 + kButtonHeight;
  buttonTop_ = innerHeight_ - 8 - kButtonHeight;
}

bool PropertiesModel::AcceptKey(int box, char32_t key) const {
  std::string text;
  if (box == 0) {
    text = name;
  } else if (box >= 1 && static_cast<size_t>(box) <= rows.size()) {
    // Box 0 is the name, so box n belongs to row n - 1.
    text = rows[static_cast<size_t>(box - 1)].text;
  }
  return AcceptPropertyKey(formula_, box, text, key);
}

// Every value box is read before anything is stored, so that a refusal loses nothing.
bool PropertiesModel::ReadValues(std::vector<std::string>& stored) {
  const clsPart& part = *part_;
  stored.assign(rows.size(), std::string());
  // Unlike the assign above, resize keeps the texts already announced in an earlier OK; clearing
  // them would repeat the milli message forever.
  milliConfirmed_.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    PropertyRow& row = rows[i];
    const clsValue* v = part.Values.Find(row.key);
    // Skipped rows leave an empty string in stored; Confirm skips the same rows before it reaches
    // stored, so that blank is never written.
    if (!v || row.combo) continue;
    const std::string typed = TrimSpaces(row.text);
    std::optional<std::string> plain = SpiceValueText(typed);
    const int box = static_cast<int>(i) + 1;
    if (!plain) {
      refusedBox_ = box;
      target_->ShowRefused(
          RuleRefusal{"PropForm_ValueUnreadable", "PropForm_Title", RuleRefusal::Icon::Exclamation,
                      target_->Text(row.key) + " \"" + typed + "\"", RuleRefusal::NameLead::Colon});
      return false;
    }
    // A capital M means milli, as in a netlist, though a hand may have meant mega: the first OK
    // says so, and a second OK on the same text keeps it.
    if (MeansMilliWithCapitalM(typed) && milliConfirmed_[i] != typed) {
      refusedBox_ = box;
      // The text itself is remembered, so changing a confirmed "4.7M" to "5M" brings the message
      // again.
      milliConfirmed_[i] = typed;
      target_->ShowRefused(
          RuleRefusal{"PropForm_ValueMilli", "PropForm_Title", RuleRefusal::Icon::Information,
                      target_->Text(row.key) + " \"" + typed + "\"", RuleRefusal::NameLead::Colon});
      return false;
    }
    const double n = std::strtod(plain->c_str(), nullptr);
    const char* limit = nullptr;
    if (n > kLargestValue) limit = "1e+15";
    // Zero also falls below the lower limit and turns into 1e-12.
    if (n < kSmallestValue) limit = "1e-12";
    if (limit) {
      refusedBox_ = box;
      // The limit replaces the typed text but the OK is still refused; the next OK finds a value
      // within range and goes through.
      row.text = limit;
      target_->ShowRefused(
          RuleRefusal{"PropForm_ValueClamped", "PropForm_Title", RuleRefusal::Icon::Information,
                      target_->Text(row.key) + " \"" + typed + "\"", RuleRefusal::NameLead::Colon});
      return false;
    }
    // The same number keeps the text it was stored with: an OK on what was there changes nothing.
    std::optional<std::string> before = SpiceValueText(TrimSpaces(v->Value));
    stored[i] = before && *before == *plain ? v->Value : *plain;
  }
  return true;
}

bool PropertiesModel::Confirm() {
  EditTarget& target = *target_;
  clsPart& part = *part_;
  // 0 stands for the name box, so the name refusals below need not set it.
  refusedBox_ = 0;
  std::vector<std::string> stored;
  if (!formula_ && !ReadValues(stored)) return false;
  name = TrimSpaces(name);
  // A name differing only in case counts as unchanged. This also keeps NameExists from being asked
  // about the part's own name.
  if (!EqualsNoCase(name, part.Key)) {
    if (target.ShowRefused(InvalidName(name)) ||
        target.ShowRefused(ForbiddenNameRefusals(part, name)) ||
        target.ShowRefused(NameExists(target.Parts(), target.Nodes(), name)))
      return false;
    // The last step that can fail; it must stay ahead of the first value stored.
    Outcome renamed = target.Parts().Rename(part, name);
    if (!renamed) {
      target.ShowRefused(renamed.refused);
      return false;
    }
  }
  if (formula_) {
    if (clsValue* v = part.Values.Find("formula"); v && !rows.empty()) v->Value = rows[0].text;
  } else {
    for (size_t i = 0; i < rows.size(); ++i) {
      PropertyRow& row = rows[i];
      clsValue* v = part.Values.Find(row.key);
      if (!v) continue;
      if (row.combo) {
        // The translated choice is turned back into the untranslated word kept in the part. Text
        // that matches none of the three leaves the stored mode alone.
        if (EqualsNoCase(row.text, target.Text("cutoff"))) {
          v->Value = "cutoff";
        } else if (EqualsNoCase(row.text, target.Text("active"))) {
          v->Value = "active";
        } else if (EqualsNoCase(row.text, target.Text("saturated"))) {
          v->Value = "saturated";
        }
        continue;
      }
      v->Value = stored[i];
      row.text = stored[i];
    }
  }
  target.RedrawSchematic();
  return true;
}

}  // namespace kes
