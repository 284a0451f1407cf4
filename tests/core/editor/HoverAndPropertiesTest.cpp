/*
 * Checks what the editor shows for the thing under the pointer, and how the properties dialog
 * reads and stores what is typed. The hover tests move the pointer to exact canvas points and read
 * the status panels and overlays from the fake view. The properties tests mostly build a
 * PropertiesModel for a part, change its text fields and call Confirm, then look at the part and
 * the message boxes. The last test covers the key filter, which limits characters while typing and
 * leaves the judgement of the whole number to Confirm.
 */
#include "editor/EditorFixture.h"
#include "editor/PropKeyFilter.h"

namespace kes::test {
namespace {

using Hover = EditorTest;

// R0 sits at (104, 104) and R1 at (200, 200), so the wire runs from (120, 104) along y 104 to x
// 184 and then down to R1's pin at (184, 200).
TEST_F(Hover, DescribesPartsPinsWiresAndTheCanvas) {
  Drop("R", 100, 100);
  Drop("R", 200, 200);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  Move(120, 104);
  EXPECT_EQ(view.status[0], "<Component> R0, <pin> +");
  EXPECT_EQ(view.status[1], "<branch> 1, <node> v0");
  Move(100, 110);  // the body: panel 2 stays
  EXPECT_EQ(view.status[0], "<Component> R0");
  EXPECT_EQ(view.status[1], "<branch> 1, <node> v0");
  Move(88, 104);  // a free pin brings the authors line back
  EXPECT_EQ(view.status[1], "<MainForm_StatusAuthors>");
  EXPECT_TRUE(view.Shown(Overlay::PinDot));
  // The dot's left edge lies 3 pixels left of the pin at x 88.
  EXPECT_EQ(view.Shape(Overlay::PinDot).left, 85);
  // x 184 is the vertical leg, hence segment 2. The text names both end pins of the branch in the
  // order in which they were clicked.
  Move(184, 150);  // second segment of the branch
  EXPECT_EQ(view.status[0], "<Branch> 1, <Node> v0");
  EXPECT_EQ(view.status[1], "StartPin: R0.+; EndPin: R1.-; Segment 2");
  EXPECT_FALSE(view.Shown(Overlay::PinDot));
  EXPECT_FALSE(view.Shown(Overlay::PartBorder));
  Move(600, 600);
  EXPECT_EQ(view.status[0], "");
  EXPECT_EQ(view.status[1], "<MainForm_StatusAuthors>");
}

TEST_F(Hover, ErasingTheWholeSchematicLeavesNoMarkOfTheHoveredPart) {
  Drop("R", 100, 100);
  Move(88, 104);  // its free pin: border and pin dot shown
  ASSERT_TRUE(view.Shown(Overlay::PartBorder));
  ASSERT_TRUE(view.Shown(Overlay::PinDot));
  // The pointer does not move afterwards, so the erase itself has to hide both marks; no later
  // hover would do it.
  editor.Erase();
  EXPECT_EQ(ctx.Parts().Count(), 0);
  EXPECT_FALSE(view.Shown(Overlay::PartBorder));
  EXPECT_FALSE(view.Shown(Overlay::PinDot));
}

TEST_F(Hover, WhileDrawingOnlyDotPinsAreMarkedAndTheJoinFollowsThePointer) {
  Drop("R", 100, 100);
  Drop("R", 200, 200);
  Drop("R", 400, 100);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  // Starts a third wire and leaves it open, which puts the moves below into drawing mode.
  ClickPin("R2", "-");
  Move(200, 192);  // on R1, near no pin
  EXPECT_TRUE(view.Shown(Overlay::PartBorder));
  Move(216, 200);  // R1's free pin is not marked while drawing
  EXPECT_FALSE(view.Shown(Overlay::PinDot));
  Move(150, 106);  // horizontal wire: the dot follows x, not snapped
  EXPECT_TRUE(view.Shown(Overlay::TempDot));
  // The join dot reaches 4 pixels to each side of its centre: x 150 gives 146, and the wire's y
  // 104 gives a top of 100. The temporary wire ends on the wire at (150, 104), not at the
  // pointer's y 106.
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 146);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 100);
  EXPECT_EQ(view.Shape(Overlay::TempWire).x2, 150);
  EXPECT_EQ(view.Shape(Overlay::TempWire).y2, 104);
  // Now x is fixed by the wire at 184 and y follows the pointer: 151 - 4 = 147.
  Move(185, 151);  // vertical wire: the dot follows y
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 180);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 147);
  // The bend is at (184, 104), so the dot goes to (180, 100) whatever the exact pointer position
  // near it.
  Move(182, 106);  // near the bend it jumps to the corner point
  EXPECT_TRUE(std::holds_alternative<clsCorner>(ctx.Editor().ObjUnderMouse));
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 180);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 100);
  Move(600, 600);
  EXPECT_FALSE(view.Shown(Overlay::TempDot));
  // With nothing to join, the open end follows the pointer again.
  EXPECT_EQ(view.Shape(Overlay::TempWire).x2, 600);
}

TEST_F(Hover, NoJoinNearACrossingOfTwoNodes) {
  Drop("R", 100, 100);
  Drop("R", 300, 100);
  Drop("R", 200, 40);
  Drop("R", 200, 200);
  // R0-R1 runs along y 104; R2-R3 crosses it on x 216 after a detour.
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  ClickPin("R2", "+");
  ClickPin("R3", "+");
  ASSERT_EQ(ctx.Nodes().Count(), 2);
  Drop("R", 100, 300);
  // A join is only offered while a wire is being drawn, so R4 serves as the start of one.
  ClickPin("R4", "+");
  // Both nodes pass through (216, 104), so a join here would be ambiguous and no dot is offered.
  // At x 240, clear of the crossing, the same wire can be joined.
  Move(216, 105);
  EXPECT_FALSE(view.Shown(Overlay::TempDot));
  Move(240, 105);
  EXPECT_TRUE(view.Shown(Overlay::TempDot));
}

using Properties = EditorTest;

TEST_F(Properties, RowsAndSizesFollowTheValues) {
  clsPart* r = Drop("R", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *r);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->rows.size(), 1u);
  EXPECT_EQ(m->rows[0].caption, "<resistance> :");
  EXPECT_EQ(m->rows[0].text, "1000");
  EXPECT_EQ(m->rows[0].unit, "Ohms");
  // Rows are 29 pixels apart: the first is at 38, the fourth at 38 + 3 * 29 = 125. The height
  // grows alike, from 108 with one row to 195 with four, and the buttons of a single row start at
  // 38 + 29 = 67.
  EXPECT_EQ(m->rows[0].top, 38);
  EXPECT_EQ(m->InnerHeight(), 108);
  EXPECT_EQ(m->ButtonTop(), 67);
  EXPECT_EQ(m->nameCaption, "<PropForm_NameLabel> :");

  auto t = PropertiesModel::ForPart(ctx.Editing(), *Drop("NPN", 300, 100));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->rows.size(), 4u);
  EXPECT_EQ(t->rows[3].top, 125);
  EXPECT_EQ(t->InnerHeight(), 195);
  EXPECT_TRUE(t->rows[3].combo);
  // The list holds the displayed captions, while the part stores its own word for the mode, such
  // as "cutoff".
  EXPECT_EQ(t->rows[3].items, (std::vector<std::string>{"<Active>", "<Cutoff>", "<Saturated>"}));
  EXPECT_EQ(t->rows[3].selected, 0);

  auto d = PropertiesModel::ForPart(ctx.Editing(), *Drop("D", 100, 300));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rows[0].text, "0.7");
  EXPECT_EQ(d->rows[1].items.size(), 2u);
}

TEST_F(Properties, OpensOnlyForAPartWithValuesAndNotWhileDrawing) {
  Drop("GND", 100, 100);
  Drop("DOT", 200, 100);
  Drop("R", 300, 100);
  Move(100, 100);
  editor.DoubleClick();
  Move(200, 100);
  editor.DoubleClick();
  Move(500, 500);
  editor.DoubleClick();
  // Covers three double clicks: on the ground, on the dot and on empty canvas.
  EXPECT_EQ(view.dialogs, 0);
  ClickPin("R0", "+");
  Move(300, 100);
  editor.DoubleClick();
  EXPECT_EQ(view.dialogs, 0);
  // Ends the wire, after which the same double click on R0 does open the dialog.
  editor.WindowKeyDown(kKeyEscape, 0);
  Move(300, 100);
  editor.DoubleClick();
  EXPECT_EQ(view.dialogs, 1);
}

TEST_F(Properties, TheModeIsMappedFromItsCaption) {
  clsPart* q = Drop("NPN", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *q);
  m->rows[3].text = "<Cutoff>";
  EXPECT_TRUE(m->Confirm());
  EXPECT_EQ(q->Values.Item("Mode").Value, "cutoff");
  // An empty mode is accepted but changes nothing; the earlier "cutoff" stays.
  m->rows[3].text = "";
  EXPECT_TRUE(m->Confirm());
  EXPECT_EQ(q->Values.Item("Mode").Value, "cutoff");
}

struct ValueCase {
  const char* name;
  const char* typed;
  const char* stored;   // the resistance afterwards; for a refusal, what it was
  const char* message;  // the refusal shown, empty when accepted
  const char* boxText;  // what the box shows after a refusal
};

class ValueBox : public EditorTest, public ::testing::WithParamInterface<ValueCase> {};

// One resistor holding "1000": each text is confirmed once. A refusal stores nothing (not even
// a new name typed with it), keeps the dialog open on the value box and names the field.
TEST_P(ValueBox, ReadsWhatTheNetlistReaderReads) {
  const ValueCase& c = GetParam();
  clsPart* r = Drop("R", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *r);
  m->name = "Rload";
  m->rows[0].text = c.typed;
  // A row without a message is one that must be accepted.
  const bool accepted = *c.message == 0;
  EXPECT_EQ(m->Confirm(), accepted);
  EXPECT_EQ(r->Values.Item("resistance").Value, c.stored);
  // Name and value are stored together or not at all, so a refused value also leaves the name R0.
  EXPECT_EQ(r->Key, accepted ? "Rload" : "R0");
  if (accepted) {
    EXPECT_TRUE(messages.shown.empty());
    return;
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, c.message);
  // Box 0 is the name, so the first value row is box 1.
  EXPECT_EQ(m->RefusedBox(), 1);
  EXPECT_EQ(m->rows[0].text, c.boxText);
}

// The pieces are joined as adjacent string literals, so the argument must itself be a literal.
#define UNREADABLE(typed) "<resistance> \"" typed "\": <PropForm_ValueUnreadable>"
#define CLAMPED(typed) "<resistance> \"" typed "\": <PropForm_ValueClamped>"
// Unreadable text stays in the box, while a number out of range is replaced there by the nearest
// limit, 1e+15 or 1e-12. Accepted numbers are stored in the shorter of plain and exponent form:
// 1meg becomes 1e+06, but 2.2E+6 stays plain because 2200000 is no longer than 2.2e+06. Text equal
// in value to the stored number leaves it alone, so 1000.0 keeps 1000. Letters after the scale are
// ignored, even a unit that does not fit a resistance.
const ValueCase kValues[] = {
    {"Plain", "470", "470", "", ""},
    {"Decimals", "1.5", "1.5", "", ""},
    {"SameNumberKeepsItsText", "1000.0", "1000", "", ""},
    {"ScaleLetter", "4.7k", "4700", "", ""},
    {"ScaleLetterAnyCase", "4.7K", "4700", "", ""},
    {"Nano", "100n", "1e-07", "", ""},
    {"ScaleAndUnit", "22uF", "2.2e-05", "", ""},
    {"Meg", "1meg", "1e+06", "", ""},
    {"Exponent", "1e-3", "0.001", "", ""},
    {"SignedExponent", "2.2E+6", "2200000", "", ""},
    {"PlusSign", "+5", "5", "", ""},
    {"SpacesAround", " 47 ", "47", "", ""},
    {"Empty", "", "1000", UNREADABLE(""), ""},
    {"Letters", "abc", "1000", UNREADABLE("abc"), "abc"},
    {"TwoPoints", "1..2", "1000", UNREADABLE("1..2"), "1..2"},
    {"ExponentWithoutDigits", "1e", "1000", UNREADABLE("1e"), "1e"},
    {"TwoSigns", "--1", "1000", UNREADABLE("--1"), "--1"},
    {"AboveTheLimit", "5e15", "1000", CLAMPED("5e15"), "1e+15"},
    {"Zero", "0", "1000", CLAMPED("0"), "1e-12"},
    {"Negative", "-2k", "1000", CLAMPED("-2k"), "1e-12"},
};
#undef UNREADABLE
#undef CLAMPED
INSTANTIATE_TEST_SUITE_P(Values, ValueBox, ::testing::ValuesIn(kValues),
                         [](const auto& row) { return std::string(row.param.name); });

// "1M" is milli for the netlist reader, though a hand may mean mega: said once, then kept.
TEST_F(Properties, ACapitalMIsAnnouncedAsMilliOnce) {
  clsPart* r = Drop("R", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *r);
  m->rows[0].text = "2.2M";
  EXPECT_FALSE(m->Confirm());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "<resistance> \"2.2M\": <PropForm_ValueMilli>");
  EXPECT_EQ(r->Values.Item("resistance").Value, "1000");
  EXPECT_EQ(m->rows[0].text, "2.2M");
  // The same text passes the second time and is read as milli: 2.2 * 0.001 = 0.0022.
  EXPECT_TRUE(m->Confirm());
  EXPECT_EQ(r->Values.Item("resistance").Value, "0.0022");
  // None of these has a bare capital M as its scale, so the count of messages stays at one.
  for (const char* plain : {"2.2m", "1Meg", "1MEG", "5"}) {
    m->rows[0].text = plain;
    EXPECT_TRUE(m->Confirm()) << plain;
  }
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Properties, AClampedValueIsStoredOnTheSecondOk) {
  clsPart* r = Drop("R", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *r);
  m->rows[0].text = "1e20";
  EXPECT_FALSE(m->Confirm());
  // The first call has put the limit 1e+15 into the box, and that is in range, so the second
  // stores it without another message.
  EXPECT_TRUE(m->Confirm());
  EXPECT_EQ(r->Values.Item("resistance").Value, "1e+15");
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Properties, FormulaIsStoredAsTyped) {
  clsPart* s = Drop("DVS", 100, 100);
  auto m = PropertiesModel::ForPart(ctx.Editing(), *s);
  EXPECT_TRUE(m->FormulaPart());
  // In a formula part a space is taken in both boxes; the name box of other parts refuses it, as
  // the filter test shows.
  EXPECT_TRUE(m->AcceptKey(1, U' '));
  EXPECT_TRUE(m->AcceptKey(0, U' '));
  // There is no R0 in this circuit, so the text is stored without its names being looked up.
  m->rows[0].text = "2 * v(R0) - sin(t)";
  EXPECT_TRUE(m->Confirm());
  EXPECT_EQ(s->Values.Item("formula").Value, "2 * v(R0) - sin(t)");
}

struct NameCase {
  const char* name;
  const char* typed;
  bool accepted;
  const char* key;        // the part's key afterwards
  int messages;           // message boxes shown
  const char* firstText;  // text of the first one, when any
};

class Renaming : public EditorTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Renaming, ChecksInOrder) {
  const NameCase& c = GetParam();
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  // The wire creates node v0, which one of the rows tries to use as a part name.
  ClickPin("R0", "+");
  ClickPin("R1", "-");  // node v0
  // Held by reference because a lookup by "R0" would no longer find the part once it is renamed.
  clsPart& r = PartNamed("R0");
  auto m = PropertiesModel::ForPart(ctx.Editing(), r);
  m->name = c.typed;
  EXPECT_EQ(m->Confirm(), c.accepted);
  EXPECT_EQ(r.Key, c.key);
  ASSERT_EQ(static_cast<int>(messages.shown.size()), c.messages);
  if (c.messages > 0) {
    EXPECT_EQ(messages.shown[0].text, c.firstText);
  }
}

// Spaces around the name are trimmed first, so a blank name fails the check of the first
// character. "r0" differs from the part's own name only in case, which counts as no change: it is
// accepted, and the key stays R0.
const NameCase kNames[] = {
    {"TrimmedOwnClass", "  R5 ", true, "R5", 0, ""},
    {"CaseOnlyIsNoChange", "r0", true, "R0", 0, ""},
    {"FreeName", "Rload", true, "Rload", 0, ""},
    {"NodeNameIsForbiddenFirst", "v0", false, "R0", 1,
     "v0: <NameForbiddenForObject_MsgBox_Prompt>"},
    {"TakenName", "R1", false, "R0", 1, "R1: <NameExists_MsgBox_Prompt>"},
    {"BadFirstCharacter", "2abc", false, "R0", 1, "<Name_FirstChar_InValid_MsgBox_Prompt>"},
    {"Empty", "   ", false, "R0", 1, "<Name_FirstChar_InValid_MsgBox_Prompt>"},
};
INSTANTIATE_TEST_SUITE_P(Names, Renaming, ::testing::ValuesIn(kNames),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PropKeyFilter, ValueBoxesTakeTheCharactersOfANumberWithItsUnit) {
  std::string text;
  for (char32_t k :
       {U'-', U'1', U'.', U'.', U'2', U'E', U'+', U'3', U',', U' ', U'(', U'k', U'F', U'*', U'_'}) {
    // Each key is judged against the text accepted so far. Comma, space, bracket, star and
    // underscore are dropped, but the second point gets through: "1..2" is refused only later, by
    // Confirm.
    if (AcceptPropertyKey(false, 1, text, k)) text += static_cast<char>(k);
  }
  EXPECT_EQ(text, "-1..2E+3kF");
  EXPECT_TRUE(AcceptPropertyKey(false, 1, text, 8));
  // The name box has its own rules: a space is refused there and a minus sign taken.
  EXPECT_FALSE(AcceptPropertyKey(false, 0, "R", U' '));
  EXPECT_TRUE(AcceptPropertyKey(false, 0, "R", U'-'));
  EXPECT_TRUE(AcceptPropertyKey(true, 1, "a.b", U'('));
  // An edit is judged by the text it would leave, so a longer or shorter number passes while one
  // with a star and brackets does not.
  EXPECT_TRUE(AcceptPropertyEdit(false, 1, "1", "1.5e3k"));
  EXPECT_FALSE(AcceptPropertyEdit(false, 1, "1", "1+0*x()"));
  EXPECT_TRUE(AcceptPropertyEdit(false, 1, "1.5k", "1k"));
}

}  // namespace
}  // namespace kes::test
