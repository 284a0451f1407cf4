/*
 * Checks how the parts collection orders, names, finds, renames and removes parts, and what a
 * removal does to wires, buttons and redraws. Each test starts with its own empty session from the
 * fixture, whose recording view and message service show what the model asked for. Parts enter
 * through AddNew, Add or AddUnique, and the resulting key order is compared as a whole, since a
 * part's place matters as much as its name. Refusals come back as values, and a message appears
 * only once a test hands one to ShowRefused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "ModelFixture.h"

namespace kes::test {
namespace {

using Keys = std::vector<std::string>;

class Parts : public ModelTest {};

TEST_F(Parts, AutomaticNamesFillGapsInOrder) {
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1"}));
  ctx.Parts().Remove("R0");
  // The class is given in lower case, yet the key comes out as R0: the lowest free number is used
  // and the part goes back in front of R1.
  ctx.Parts().AddNew("r", false, 0, 0, 0);
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1"}));
  ctx.Parts().AddNew("C", false, 0, 0, 0);
  // R2 continues the run of resistors, so it is placed before C0 rather than at the end.
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  ctx.Parts().AddNew("C", false, 0, 0, 0);
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "R2", "C0", "C1"}));
}

TEST_F(Parts, GivenKeysTakeTheirPlaceInTheirClassRunOrGoLast) {
  AddKeyed({{"R", "R0"}, {"R", "R1"}, {"R", "R3"}, {"C", "C0"}});
  AddKeyed({{"R", "R2"}});
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "R2", "R3", "C0"}));
  // R2 above went before R3, the first higher number of its class. R7 finds no higher one and so
  // goes last, behind C0, as does x, which has no number.
  AddKeyed({{"R", "R7"}, {"R", "x"}, {"C", "r9"}});
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "R2", "R3", "C0", "R7", "x", "r9"}))
      << "an R-style name on a capacitor is no automatic name of its class";
  EXPECT_TRUE(messages.shown.empty());
}

// An import adds its unique names unchecked into an unindexed collection: they must take the
// places Add gives them, and be found afterwards in any case, past the size that a scan covers.
TEST_F(Parts, UniqueKeysAddedUncheckedTakeAddsPlacesAndAreFound) {
  // The order is mixed on purpose: R0 comes late and must still end up before R1, while x, y1 and
  // z fit no class run.
  const Keys keys{"R3", "x", "R1", "C0", "R2", "r9", "y1", "R10", "C2", "R0", "z"};
  clsParts& parts = ctx.Parts();
  parts.ReserveUnindexed(static_cast<int>(keys.size()));
  for (const std::string& key : keys) {
    auto part = std::make_unique<clsPart>();
    part->Key = key;
    part->Class(key == "C0" || key == "C2" ? "C" : "R");
    parts.AddUnique(std::move(part));
  }
  // A second session filled through the checked path supplies the expected order, so the two ways
  // of adding are held to each other and not to a fixed list.
  Session checked;
  Keys added;
  for (const std::string& key : keys)
    checked.Parts().AddNew(key == "C0" || key == "C2" ? "C" : "R", false, 0, 0, 0, key);
  for (const clsPart& part : checked.Parts()) added.push_back(part.Key);
  EXPECT_EQ(PartKeys(), added);
  for (const std::string& key : keys) {
    std::string folded = key;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(parts.Find(folded), nullptr) << key;
    EXPECT_EQ(parts.Find(folded)->Key, key);
  }
  EXPECT_EQ(parts.Find("R4"), nullptr);
}

// Plain digits are read on a shorter path than the other number forms; both must order alike.
TEST_F(Parts, EveryNumberFormAfterTheClassTakesItsPlaceByValue) {
  AddKeyed({{"R", "R0"},
            {"R", "R5"},
            {"R", "R1e0"},
            {"R", "R0000000000000002"},
            {"R", "R004"},
            {"R", "R3a"},
            {"R", "R 7"},
            {"R", "R6"}});
  // R6 shows how its neighbours were read: it passes R3a, which counts as no number, and stops
  // before "R 7", which counts as 7 despite the blank.
  EXPECT_EQ(PartKeys(),
            (Keys{"R0", "R1e0", "R0000000000000002", "R004", "R5", "R3a", "R6", "R 7"}));
}

TEST_F(Parts, DuplicateKeyInAnyCaseIsRefusedWithItsMessage) {
  AddKeyed({{"R", "R0"}});
  // Adding R0 switched this on; it is cleared so that a later notification from the refused add
  // would show.
  view.deleteEnabled = false;
  auto part = std::make_unique<clsPart>();
  part->Key = "r0";
  part->Class("R");
  // Add must not take ownership until the key is accepted, so the pointer is still usable after
  // the move when the part is refused.
  Added<clsPart> refused = ctx.Parts().Add(std::move(part));
  EXPECT_EQ(refused, nullptr);
  ASSERT_NE(part, nullptr) << "the refused part stays with the caller";
  ctx.ShowRefused(refused.refused);
  EXPECT_EQ(part->Key, "");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], (Message{"<clsParts_Add_DuplicatedName_MsgBox_Prompt>",
                                        "<clsParts_Add_DuplicatedName_MsgBox_Title>",
                                        MsgIcon::Information, MsgButtons::Ok}));
  EXPECT_FALSE(view.deleteEnabled) << "buttons untouched by a refused part";
  // Keys are unique over all classes, so a capacitor cannot take a resistor's name either.
  EXPECT_EQ(ctx.Parts().AddNew("C", false, 0, 0, 0, "R0"), nullptr);
  EXPECT_EQ(ctx.Parts().Count(), 1);
}

TEST_F(Parts, TheFirstPartEnablesTheButtonsAndRemovingTheLastDisablesThem) {
  EXPECT_FALSE(ctx.DeleteEnabled());
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  ctx.Parts().AddNew("L", false, 0, 0, 0);
  EXPECT_TRUE(ctx.DeleteEnabled() && ctx.ScreenShotEnabled());
  EXPECT_TRUE(view.deleteEnabled && view.screenShotEnabled);
  // Positions count from 1, so this removes R0 and leaves L0, which keeps the buttons enabled.
  ctx.Parts().Remove(1);
  EXPECT_TRUE(ctx.DeleteEnabled() && ctx.ScreenShotEnabled());
  ctx.Parts().Remove(ctx.Parts().Item("L0"));
  EXPECT_FALSE(ctx.DeleteEnabled());
  EXPECT_FALSE(ctx.ScreenShotEnabled());
  EXPECT_FALSE(view.screenShotEnabled);
}

TEST_F(Parts, RemovingAWiredPartRemovesItsBranchesAndRedrawsOnce) {
  clsPart& r0 = b.Add("R", 100, 100);
  clsPart& r1 = b.Add("R", 200, 100);
  clsPart& r2 = b.Add("R", 300, 100);
  b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  b.Wire(r1.Pins.Item("+"), r2.Pins.Item("-"));
  ASSERT_EQ(NodeKeys(), (Keys{"v0", "v1"}));
  // Building the circuit may have asked for redraws; only those of the removal are to be counted.
  view.redraws = 0;
  // R1 is an end of both branches, so v0 and v1 lose their only branch and disappear, with one
  // redraw for the whole removal.
  ctx.Parts().Remove("R1");
  EXPECT_EQ(view.redraws, 1);
  EXPECT_EQ(ctx.Nodes().Count(), 0);
  EXPECT_FALSE(r0.Pins.Item("+").Connected());
  EXPECT_FALSE(r2.Pins.Item("-").Connected());
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R2"}));
  EXPECT_FALSE(ctx.Editor().BulkDelete);
}

TEST_F(Parts, RemovalDuringABulkDeleteLeavesTheFlagAndDoesNotRedraw) {
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  // With the flag already up, the removal belongs to a larger deletion: it must neither redraw nor
  // lower the flag.
  ctx.Editor().BulkDelete = true;
  view.redraws = 0;
  ctx.Parts().Remove("R0");
  EXPECT_TRUE(ctx.Editor().BulkDelete);
  EXPECT_EQ(view.redraws, 0);
}

TEST_F(Parts, RenameMovesThePartToTheNewNamesPlace) {
  AddKeyed({{"R", "R0"}, {"R", "R1"}, {"C", "C0"}});
  clsPart& r1 = ctx.Parts().Item("R1");
  EXPECT_TRUE(ctx.Parts().Rename(r1, "Rload"));
  EXPECT_EQ(PartKeys(), (Keys{"R0", "C0", "Rload"}));
  // Renaming moves the same object, so references to the part stay valid, and the new name is
  // found in any case.
  EXPECT_EQ(&ctx.Parts().Item("rload"), &r1);
  EXPECT_TRUE(ctx.Parts().Rename(r1, "R1"));
  EXPECT_EQ(PartKeys(), (Keys{"R0", "C0", "R1"})) << "the highest number of a class goes last";
  EXPECT_FALSE(ctx.Parts().Find("Rload"));
}

TEST_F(Parts, RenameToANameAnotherPartHoldsChangesNothing) {
  AddKeyed({{"R", "R0"}, {"R", "R1"}});
  Outcome renamed = ctx.Parts().Rename(ctx.Parts().Item("R1"), "r0");
  EXPECT_FALSE(renamed);
  ctx.ShowRefused(renamed.refused);
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1"}));
  EXPECT_EQ(messages.shown.size(), 1u);
  // The duplicate check must leave out the part being renamed, or a mere change of case would be
  // refused.
  EXPECT_TRUE(ctx.Parts().Rename(ctx.Parts().Item("R1"), "r1")) << "its own name in another case";
  EXPECT_EQ(PartKeys(), (Keys{"R0", "r1"}));
}

// A renamed resistor standing after another class splits its class's run; the scan of the first
// run then proposes a name in use.
TEST_F(Parts, ASplitRunNeverGivesANameTwice) {
  AddKeyed({{"R", "R0"}, {"R", "R1"}, {"C", "C0"}});
  AddKeyed({{"R", "R3"}});
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "C0", "R3"}));
  ctx.Parts().AddNew("R", false, 0, 0, 0);
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "R2", "C0", "R3"}));
  // The first run is now R0, R1, R2, so its scan proposes R3, which stands behind C0. The name has
  // to move on to R4.
  clsPart* next = ctx.Parts().AddNew("R", false, 0, 0, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Key, "R4");
  EXPECT_EQ(PartKeys(), (Keys{"R0", "R1", "R2", "C0", "R3", "R4"}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Parts, VisibleRedrawsOnlyOnAChange) {
  clsPart* r = ctx.Parts().AddNew("R", false, 0, 0, 0);
  view.redraws = 0;
  // A new part is already visible, so setting the same value again asks for nothing.
  r->Visible(true);
  EXPECT_EQ(view.redraws, 0);
  r->Visible(false);
  EXPECT_EQ(view.redraws, 1);
  EXPECT_FALSE(r->Visible());
}

TEST_F(Parts, CenterTruncatesAndAllPinsConnectedStopsAtAFreePin) {
  clsPart* r = ctx.Parts().AddNew("R", false, 0, 10, 20);
  EXPECT_EQ(r->Center(), (Point{10 + 19, 20 + 12}));
  clsPart* gnd = ctx.Parts().AddNew("GND", false, 0, 100, 100);
  EXPECT_FALSE(r->AllPinsConnected());
  b.Wire(r->Pins.Item("-"), gnd->Pins.Item("G"));
  // One wired pin is not enough while the resistor's "+" is free; the ground's single pin is.
  EXPECT_FALSE(r->AllPinsConnected());
  EXPECT_TRUE(gnd->AllPinsConnected());
}

TEST_F(Parts, PinNodeOfAFreeDotPinIsTheDotsNode) {
  clsPart& dot = b.Add("DOT", 200, 200);
  clsPart& r = b.Add("R", 100, 200);
  ASSERT_NE(b.Wire(r.Pins.Item("+"), dot.Pins.Item("3")), nullptr);
  // Pin 1 has no wire of its own and answers with the node reached through pin 3, whereas a
  // resistor's free pin has no node.
  EXPECT_EQ(dot.Pins.Item("1").Node(), &ctx.Nodes().Item(1));
  EXPECT_EQ(r.Pins.Item("-").Node(), nullptr);
}

}  // namespace
}  // namespace kes::test
