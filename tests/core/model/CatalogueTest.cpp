/*
 * Compares the part catalogue with literal tables: which symbols exist, how large they are, and
 * which pins and values a new part of a class receives. Parts are made either through a session or
 * on their own, by setting the class. The last test builds parts from a class name and from the
 * entry found for that name, puts both through the same turns and mirrorings, and requires equal
 * results.
 */
#include "model/Catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "ModelFixture.h"

namespace kes::test {
namespace {

using Catalogue::SizeOf;

TEST(Catalogue, HasSixteenClassesAndSixtyThreeDistinctSymbols) {
  EXPECT_EQ(Catalogue::Classes().size(), 16u);
  auto names = Catalogue::AllSymbolNames();
  EXPECT_EQ(names.size(), 63u);
  // The set drops duplicates, so it has 63 members only if no name is repeated.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 63u);
  for (const std::string& n : names) EXPECT_TRUE(Catalogue::SizeOfSymbol(n)) << n;
  // The names look plausible but have no symbol: a rotation or mirroring the class does not offer,
  // a missing rotation, or one padded with a zero as in "R090".
  for (const char* missing : {"R180", "R270", "VDC0F", "DOT90", "GND0F", "X0", "R", "R090", ""}) {
    EXPECT_FALSE(Catalogue::SizeOfSymbol(missing)) << missing;
  }
}

TEST(Catalogue, SymbolSizes) {
  EXPECT_EQ(SizeOf("R", 0), (SymbolSize{39, 25}));
  // A quarter turn swaps the sides: 39 by 25 at 0 degrees becomes 25 by 39 at 90.
  EXPECT_EQ(SizeOf("c", 90), (SymbolSize{25, 39}));
  EXPECT_EQ(SizeOf("VDIRAC", 270), (SymbolSize{25, 39}));
  EXPECT_EQ(SizeOf("D", 180), (SymbolSize{39, 25}));
  EXPECT_EQ(SizeOf("PNP", 90, true), (SymbolSize{25, 39}));
  EXPECT_EQ(SizeOf("GND", 0), (SymbolSize{25, 24}));
  EXPECT_EQ(SizeOf("GND", 270), (SymbolSize{24, 25}));
  EXPECT_EQ(SizeOf("DOT", 0), (SymbolSize{25, 25}));
  // A rotation or mirroring without a symbol gives an empty result, not the size of a neighbouring
  // one.
  EXPECT_FALSE(SizeOf("L", 180));
  EXPECT_FALSE(SizeOf("IAC", 0, true));
}

struct NewPartCase {
  const char* cls;
  std::vector<std::tuple<std::string, int, int, int>> pins;  // key, x, y, orientation
  std::vector<std::tuple<std::string, std::string, std::string>> values;
};

TEST(Catalogue, NewPartGetsPinsAndValuesInCatalogueOrder) {
  // The usual two-pin layout, negative pin first. Orientation 180 goes with the left end and 0
  // with the right; in the table below, 90 goes with the top and 270 with the bottom. The diode
  // has the same positions with the signs exchanged, so it spells out its own pins.
  const std::tuple<std::string, int, int, int> minus{"-", 3, 12, 180}, plus{"+", 35, 12, 0};
  // Pins and values are compared as ordered lists, so changing the order in the catalogue fails
  // here even if the contents stay the same.
  const NewPartCase cases[] = {
      {"R", {minus, plus}, {{"resistance", "1000", "Ohms"}}},
      {"L", {minus, plus}, {{"Inductance", "0.000001", "Henrys"}}},
      {"C", {minus, plus}, {{"Capacitance", "0.000001", "Farads"}}},
      {"VDC", {minus, plus}, {{"voltage", "1", "Volts"}}},
      {"VDIRAC", {minus, plus}, {{"voltage", "1", "Volts"}}},
      {"IDC", {minus, plus}, {{"current", "1", "amperes"}}},
      {"IDIRAC", {minus, plus}, {{"current", "1", "amperes"}}},
      {"VAC", {minus, plus}, {{"voltage", "1", "Volts"}, {"frequency", "60", "Hertz"}}},
      {"IAC", {minus, plus}, {{"current", "1", "amperes"}, {"frequency", "60", "Hertz"}}},
      {"DVS", {minus, plus}, {{"formula", "1", "Volts"}}},
      {"DCS", {minus, plus}, {{"formula", "1", "amperes"}}},
      {"D",
       {{"+", 3, 12, 180}, {"-", 35, 12, 0}},
       {{"VK", "0.7", "Volts"}, {"Mode", "active", ""}}},
      {"NPN",
       {{"E", 3, 20, 180}, {"B", 19, 4, 90}, {"C", 35, 20, 0}},
       {{"Beta", "100", ""},
        {"VA", "50", "Volts"},
        {"Vbe", "0.7", "Volts"},
        {"Mode", "active", ""}}},
      {"PNP",
       {{"E", 3, 20, 180}, {"B", 19, 4, 90}, {"C", 35, 20, 0}},
       {{"Beta", "100", ""},
        {"VA", "50", "Volts"},
        {"Vbe", "0.7", "Volts"},
        {"Mode", "active", ""}}},
      {"GND", {{"G", 12, 4, 90}}, {}},
      {"DOT", {{"1", 18, 12, 0}, {"2", 12, 6, 90}, {"3", 6, 12, 180}, {"4", 12, 18, 270}}, {}},
  };
  for (const NewPartCase& c : cases) {
    // A new session for each class keeps parts made for earlier rows from touching this one.
    Session ctx;
    clsPart* part = ctx.Parts().AddNew(c.cls, false, 0, 0, 0);
    ASSERT_NE(part, nullptr) << c.cls;
    auto size = SizeOf(c.cls, 0);
    EXPECT_EQ(part->Width, size->Width) << c.cls;
    EXPECT_EQ(part->Height, size->Height) << c.cls;
    EXPECT_EQ(part->Picture, std::string(c.cls) + "0");
    std::vector<std::tuple<std::string, int, int, int>> pins;
    for (const clsPin& p : part->Pins) {
      pins.emplace_back(p.Key, p.Center.X, p.Center.Y, p.Orientation());
      // Each pin points back to the part that owns it, so that address has to be the one AddNew
      // returned.
      EXPECT_EQ(p.Part, part);
      EXPECT_FALSE(p.Connected());
    }
    EXPECT_EQ(pins, c.pins) << c.cls;
    std::vector<std::tuple<std::string, std::string, std::string>> values;
    for (const clsValue& v : part->Values) values.emplace_back(v.Key, v.Value, v.Unit);
    EXPECT_EQ(values, c.values) << c.cls;
  }
}

TEST(Catalogue, ClassIsComparedWithoutCaseAndUnknownClassesGetNothing) {
  Session ctx;
  clsPart* npn = ctx.Parts().AddNew("npn", false, 0, 0, 0);
  EXPECT_TRUE(npn->IsClass("NPN"));
  EXPECT_EQ(npn->Pins.Count(), 3);
  // Value keys ignore case as well: the catalogue spells this one "Beta".
  EXPECT_EQ(npn->Values.Item("beta").Value, "100");
  clsPart* odd = ctx.Parts().AddNew("XYZ", false, 0, 0, 0);
  // An unknown class still yields a part, just one without pins or values.
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->Pins.Count(), 0);
  EXPECT_EQ(odd->Values.Count(), 0);
  // With no pins there is none left unconnected, so the answer is true.
  EXPECT_TRUE(odd->AllPinsConnected());
}

TEST(Catalogue, SettingTheClassAgainKeepsPinsAndValues) {
  clsPart r;
  r.Class("R");
  // Replaces the default of 1000; if setting the same class rebuilt the values, the 47 would be
  // lost.
  r.Values.Item("resistance").Value = "47";
  r.Class("R");
  EXPECT_EQ(r.Pins.Count(), 2);
  EXPECT_EQ(r.Values.Item("resistance").Value, "47");
}

// The entry found once must give a part exactly what the class's name gives it, at every
// rotation and mirroring, whatever the case the name was written in.
TEST(Catalogue, PartFromItsEntryMatchesPartFromItsName) {
  EXPECT_EQ(Catalogue::FindClass("XYZ"), nullptr);
  EXPECT_EQ(Catalogue::FindClass(""), nullptr);
  for (std::string_view name : Catalogue::Classes()) {
    std::string folded(name);
    // Goes through unsigned char because tolower is undefined for negative values other than EOF,
    // and plain char may be signed.
    for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Catalogue::ClassEntry* entry = Catalogue::FindClass(folded);
    ASSERT_NE(entry, nullptr) << name;
    // The search ignores case, but the entry keeps the catalogue's own spelling.
    EXPECT_EQ(entry->Name, name);
    for (int rotation : {0, 90, 180, 270}) {
      for (bool flipped : {false, true}) {
        // Some combinations have no symbol, such as "L" at 180; the two results then agree by both
        // being empty.
        EXPECT_EQ(SizeOf(*entry, rotation, flipped), SizeOf(folded, rotation, flipped))
            << name << rotation << flipped;
        clsPart byEntry, byName;
        byEntry.Class(*entry);
        byName.Class(folded);
        // Both parts take the same steps in the same order. The extra flip and quarter turn at the
        // end show that a part made from an entry also follows later changes, not just the first
        // setting.
        for (clsPart* p : {&byEntry, &byName}) {
          p->Flipped(flipped);
          p->Rotation(rotation);
          p->FlipV();
          p->Rotate90();
        }
        EXPECT_EQ(byEntry.Class(), byName.Class());
        EXPECT_EQ(byEntry.Picture, byName.Picture) << name << rotation << flipped;
        // Checks the picture against a name worked out separately, since two parts that were wrong
        // in the same way would still equal each other.
        EXPECT_EQ(byEntry.Picture,
                  Catalogue::SymbolName(folded, byName.Rotation(), byName.Flipped()));
        EXPECT_EQ(byEntry.Width, byName.Width);
        EXPECT_EQ(byEntry.Height, byName.Height);
        ASSERT_EQ(byEntry.Pins.Count(), byName.Pins.Count());
        // Item counts from 1, so the loop runs up to and including Count; the check above makes
        // the index valid for both parts.
        for (int i = 1; i <= byName.Pins.Count(); ++i) {
          EXPECT_EQ(byEntry.Pins.Item(i).Center, byName.Pins.Item(i).Center) << name << i;
          EXPECT_EQ(byEntry.Pins.Item(i).Orientation(), byName.Pins.Item(i).Orientation());
        }
      }
    }
  }
}

}  // namespace
}  // namespace kes::test
