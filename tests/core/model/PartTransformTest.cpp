/*
 * Turns and mirrors parts and compares the picture name, symbol size and pins with two references:
 * a hand-written table, and geometry worked out from the rotation 0 symbol. Pins and Expected
 * produce the same kind of tuple, so a part, the catalogue and the geometry compare directly. One
 * test drives parts along random paths and checks them after each step; another checks the
 * catalogue's pin lists without a part. Pin centres are relative to the symbol, not to the canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/Session.h"
#include "model/Catalogue.h"
#include "model/clsPart.h"

namespace kes {
namespace {

using PinState = std::tuple<std::string, int, int, int>;  // key, x, y, orientation

std::vector<PinState> Pins(const clsPart& p) {
  std::vector<PinState> out;
  for (const clsPin& pin : p.Pins) {
    out.emplace_back(pin.Key, pin.Center.X, pin.Center.Y, pin.Orientation());
  }
  return out;
}

std::unique_ptr<clsPart> NewPart(const std::string& cls) {
  auto p = std::make_unique<clsPart>();
  p->Class(cls);
  return p;
}

// `op` runs on a fresh part, and the other fields are the state expected afterwards. `rotation` is
// what the part reports, not the angle turned: R after two quarter turns reports 0, yet its pins
// have traded places.
struct TransformCase {
  std::string name;
  std::string cls;
  std::function<void(clsPart&)> op;
  int rotation;
  bool flipped;
  std::string picture;
  int width, height;
  std::vector<PinState> pins;
};

// A class without mirrored pictures shows a mirroring as a half turn or not at all. VDC has its
// pins left and right, so FlipH gives VDC180 and FlipV leaves VDC0; GND has its pin at the top, so
// it is the other way round. NPN has mirrored pictures, and its FlipV is a mirroring plus a half
// turn, NPN180F.
TEST(PartTransforms, KnownResults) {
  const TransformCase cases[] = {
      {"VDC to 90",
       "VDC",
       [](clsPart& p) { p.Rotation(90); },
       90,
       false,
       "VDC90",
       25,
       39,
       {{"-", 12, 35, 270}, {"+", 12, 3, 90}}},
      {"VDC to 180",
       "VDC",
       [](clsPart& p) { p.Rotation(180); },
       180,
       false,
       "VDC180",
       39,
       25,
       {{"-", 35, 12, 0}, {"+", 3, 12, 180}}},
      {"VDC to 270",
       "VDC",
       [](clsPart& p) { p.Rotation(270); },
       270,
       false,
       "VDC270",
       25,
       39,
       {{"-", 12, 3, 90}, {"+", 12, 35, 270}}},
      {"R turned twice",
       "R",
       [](clsPart& p) { p.Rotate90(), p.Rotate90(); },
       0,
       false,
       "R0",
       39,
       25,
       {{"-", 35, 12, 0}, {"+", 3, 12, 180}}},
      {"NPN FlipH",
       "NPN",
       [](clsPart& p) { p.FlipH(); },
       0,
       true,
       "NPN0F",
       39,
       25,
       {{"E", 35, 20, 0}, {"B", 19, 4, 90}, {"C", 3, 20, 180}}},
      {"NPN FlipV",
       "NPN",
       [](clsPart& p) { p.FlipV(); },
       180,
       true,
       "NPN180F",
       39,
       25,
       {{"E", 3, 4, 180}, {"B", 19, 20, 270}, {"C", 35, 4, 0}}},
      {"NPN flipped then 90",
       "NPN",
       [](clsPart& p) { p.Flipped(true), p.Rotation(90); },
       90,
       true,
       "NPN90F",
       25,
       39,
       {{"E", 20, 3, 90}, {"B", 4, 19, 180}, {"C", 20, 35, 270}}},
      {"VDC FlipH",
       "VDC",
       [](clsPart& p) { p.FlipH(); },
       180,
       false,
       "VDC180",
       39,
       25,
       {{"-", 35, 12, 0}, {"+", 3, 12, 180}}},
      {"VDC FlipV",
       "VDC",
       [](clsPart& p) { p.FlipV(); },
       0,
       false,
       "VDC0",
       39,
       25,
       {{"-", 3, 12, 180}, {"+", 35, 12, 0}}},
      {"D FlipH",
       "D",
       [](clsPart& p) { p.FlipH(); },
       180,
       false,
       "D180",
       39,
       25,
       {{"+", 35, 12, 0}, {"-", 3, 12, 180}}},
      {"GND to 90",
       "GND",
       [](clsPart& p) { p.Rotation(90); },
       90,
       false,
       "GND90",
       24,
       25,
       {{"G", 4, 12, 180}}},
      {"GND FlipV is a half turn",
       "GND",
       [](clsPart& p) { p.FlipV(); },
       180,
       false,
       "GND180",
       25,
       24,
       {{"G", 12, 19, 270}}},
      {"GND FlipH changes nothing",
       "GND",
       [](clsPart& p) { p.FlipH(); },
       0,
       false,
       "GND0",
       25,
       24,
       {{"G", 12, 4, 90}}},
      {"R FlipV changes nothing",
       "R",
       [](clsPart& p) { p.FlipV(); },
       0,
       false,
       "R0",
       39,
       25,
       {{"-", 3, 12, 180}, {"+", 35, 12, 0}}},
      {"DOT ignores everything",
       "DOT",
       [](clsPart& p) { p.Rotate90(), p.FlipH(), p.FlipV(), p.Rotation(90), p.Flipped(true); },
       0,
       false,
       "DOT0",
       25,
       25,
       {{"1", 18, 12, 0}, {"2", 12, 6, 90}, {"3", 6, 12, 180}, {"4", 12, 18, 270}}},
  };
  for (const TransformCase& c : cases) {
    auto p = NewPart(c.cls);
    c.op(*p);
    EXPECT_EQ(p->Rotation(), c.rotation) << c.name;
    EXPECT_EQ(p->Flipped(), c.flipped) << c.name;
    EXPECT_EQ(p->Picture, c.picture) << c.name;
    EXPECT_EQ(p->Width, c.width) << c.name;
    EXPECT_EQ(p->Height, c.height) << c.name;
    EXPECT_EQ(Pins(*p), c.pins) << c.name;
  }
}

// The pins of a symbol drawn at a rotation and mirroring, derived from rotation 0 by geometry
// alone: mirror left-right, then quarter turns counter-clockwise.
std::vector<PinState> Expected(const std::string& cls, int rotation, bool flipped) {
  SymbolSize s = *Catalogue::SizeOf(cls, 0);
  std::vector<PinState> out;
  for (const PinSpec& p : Catalogue::Pins(cls)) {
    int x = p.X, y = p.Y, o = p.Orientation, w = s.Width, h = s.Height;
    // Pixels run from 0 to w - 1, so with w = 39 a pin at x = 3 moves to 35. The mirrored angle is
    // 180 - o; starting from 540 keeps it from going negative: 0 and 180 trade places, while 90
    // and 270 stay.
    if (flipped) x = w - 1 - x, o = (540 - o) % 360;
    for (int i = 0; i < rotation / 90; ++i) {
      // make_tuple reads the old x and y before tie overwrites them, which two plain assignments
      // would not do. The - pin of VDC, at (3, 12) facing 180 with w = 39, goes to (12, 38 - 3) =
      // (12, 35) facing 270, as in the table above.
      std::tie(x, y) = std::make_tuple(y, w - 1 - x);
      // A quarter turn exchanges the sides, so the next turn must subtract from the new width, 25
      // instead of 39.
      std::swap(w, h);
      o = (o + 90) % 360;
    }
    out.emplace_back(std::string(p.Key), x, y, o);
  }
  return out;
}

// Resistors, inductors and capacitors look the same after a half turn, so their pins may trade
// places; compare them as places only.
std::vector<std::tuple<int, int, int>> Places(std::vector<PinState> pins) {
  std::vector<std::tuple<int, int, int>> out;
  for (auto& [k, x, y, o] : pins) out.emplace_back(x, y, o);
  // R turned twice has - at (35, 12, 0) and + at (3, 12, 180), the reverse of its rotation 0
  // symbol; sorted without keys, both give the same list.
  std::sort(out.begin(), out.end());
  return out;
}

// Whatever sequence of turns and mirrors a part went through, its pins sit where its bitmap
// (class, rotation, mirroring) has them, inside the symbol.
TEST(PartTransforms, PinsAlwaysMatchTheBitmapWhateverThePath) {
  // A fixed seed with plain remainders gives the same steps on every platform, as the standard
  // fixes this generator's output but not that of its distributions.
  std::mt19937 rng(20261221);
  for (std::string_view cls : Catalogue::Classes()) {
    for (int run = 0; run < 30; ++run) {
      auto p = NewPart(std::string(cls));
      for (int step = 0; step < 8; ++step) {
        switch (rng() % 5) {
          case 0:
            p->Rotate90();
            break;
          case 1:
            p->FlipH();
            break;
          case 2:
            p->FlipV();
            break;
          case 3: {
            auto rotations = Catalogue::Rotations(cls);
            p->Rotation(rotations[rng() % rotations.size()]);
            break;
          }
          default:
            if (Catalogue::HasMirroredSymbols(cls)) p->Flipped(!p->Flipped());
            break;
        }
        auto size = Catalogue::SizeOf(cls, p->Rotation(), p->Flipped());
        // This must be an ASSERT, because the lines below dereference `size`.
        ASSERT_TRUE(size) << cls << " has no bitmap " << p->Picture;
        EXPECT_EQ(p->Picture, Catalogue::SymbolName(cls, p->Rotation(), p->Flipped()));
        EXPECT_EQ(p->Width, size->Width);
        EXPECT_EQ(p->Height, size->Height);
        auto expected = Expected(std::string(cls), p->Rotation(), p->Flipped());
        bool passive = cls == "R" || cls == "L" || cls == "C";
        if (passive) {
          ASSERT_EQ(Places(Pins(*p)), Places(expected)) << cls << " step " << step;
        } else {
          ASSERT_EQ(Pins(*p), expected) << cls << " at " << p->Picture << " step " << step;
        }
        for (const clsPin& pin : p->Pins) {
          EXPECT_TRUE(pin.Center.X >= 0 && pin.Center.X < p->Width && pin.Center.Y >= 0 &&
                      pin.Center.Y < p->Height);
        }
      }
    }
  }
}

// Even R, L and C must match by pin name here: a catalogue entry has no history of turns that
// could make pins trade places.
TEST(PartTransforms, CatalogueGivesThePinsOfEveryBitmap) {
  for (std::string_view cls : Catalogue::Classes()) {
    for (int r : Catalogue::Rotations(cls)) {
      for (bool f : {false, true}) {
        if (f && !Catalogue::HasMirroredSymbols(cls)) continue;
        std::vector<PinState> got;
        for (const PinSpec& p : Catalogue::PinsAt(cls, r, f)) {
          got.emplace_back(std::string(p.Key), p.X, p.Y, p.Orientation);
        }
        EXPECT_EQ(got, Expected(std::string(cls), r, f)) << cls << r << f;
      }
    }
  }
}

// 135 becomes 90 and -135 becomes -90, where rounding down would give -180. The sign is kept, so
// -90 is not folded to 270.
TEST(PartTransforms, OrientationKeepsMultiplesOfNinetyTowardZero) {
  clsPin pin;
  pin.Orientation(135);
  EXPECT_EQ(pin.Orientation(), 90);
  pin.Orientation(-135);
  EXPECT_EQ(pin.Orientation(), -90);
  pin.Orientation(270);
  EXPECT_EQ(pin.Orientation(), 270);
}

// The order matters because mirroring and turning do not commute: mirroring after a turn of 270
// would give the layout of PNP90F.
TEST(PartTransforms, AddNewAppliesFlipThenRotation) {
  Session ctx;
  clsPart* p = ctx.Parts().AddNew("PNP", true, 270, 40, 80);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Picture, "PNP270F");
  EXPECT_EQ(Pins(*p), Expected("PNP", 270, true));
  EXPECT_EQ(p->Left, 40);
  EXPECT_EQ(p->Top, 80);
  // The explicit width and height take the place of the symbol's own 39 by 25.
  clsPart* sized = ctx.Parts().AddNew("R", false, 0, 0, 0, "", 50, 60);
  EXPECT_EQ(sized->Width, 50);
  EXPECT_EQ(sized->Height, 60);
}

}  // namespace
}  // namespace kes
