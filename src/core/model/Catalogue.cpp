/*
 * Holds the fixed table of part classes and answers questions about their pins, values, rotations
 * and symbol bitmaps. Lookups by class name go through one case-insensitive search, and the family
 * of the entry found then decides which rotations and mirrored forms exist and how large the
 * symbol is. Symbol names are composed from class, rotation and mirroring, and can be taken apart
 * again to find a size. The tables are compile-time constants, so entries and the spans in them
 * stay valid for the whole run.
 */
#include "model/Catalogue.h"

#include <array>
#include <charconv>

#include "base/TextCase.h"
#include "model/clsPart.h"

namespace kes::Catalogue {
namespace {

constexpr std::array<PinSpec, 2> kTwoPin{{{"-", 3, 12, 180}, {"+", 35, 12, 0}}};
// Same places as the two-pin table with the keys exchanged: here "+" is the pin at x 3.
constexpr std::array<PinSpec, 2> kDiodePins{{{"+", 3, 12, 180}, {"-", 35, 12, 0}}};
constexpr std::array<PinSpec, 3> kTransistorPins{
    {{"E", 3, 20, 180}, {"B", 19, 4, 90}, {"C", 35, 20, 0}}};
constexpr std::array<PinSpec, 1> kGroundPins{{{"G", 12, 4, 90}}};
constexpr std::array<PinSpec, 4> kDotPins{
    {{"1", 18, 12, 0}, {"2", 12, 6, 90}, {"3", 6, 12, 180}, {"4", 12, 18, 270}}};

constexpr std::array<ValueSpec, 1> kR{{{"resistance", "1000", "Ohms"}}};
constexpr std::array<ValueSpec, 1> kL{{{"Inductance", "0.000001", "Henrys"}}};
constexpr std::array<ValueSpec, 1> kC{{{"Capacitance", "0.000001", "Farads"}}};
constexpr std::array<ValueSpec, 1> kVoltage{{{"voltage", "1", "Volts"}}};
constexpr std::array<ValueSpec, 1> kCurrent{{{"current", "1", "amperes"}}};
constexpr std::array<ValueSpec, 2> kVac{{{"voltage", "1", "Volts"}, {"frequency", "60", "Hertz"}}};
constexpr std::array<ValueSpec, 2> kIac{
    {{"current", "1", "amperes"}, {"frequency", "60", "Hertz"}}};
constexpr std::array<ValueSpec, 1> kDvs{{{"formula", "1", "Volts"}}};
constexpr std::array<ValueSpec, 1> kDcs{{{"formula", "1", "amperes"}}};
constexpr std::array<ValueSpec, 2> kDiode{{{"VK", "0.7", "Volts"}, {"Mode", "active", ""}}};
constexpr std::array<ValueSpec, 4> kTransistor{
    {{"Beta", "100", ""}, {"VA", "50", "Volts"}, {"Vbe", "0.7", "Volts"}, {"Mode", "active", ""}}};

// The order matters to callers: the class list and the list of symbol names both follow it. "D"
// belongs to the Source family, which gives it all four rotations.
constexpr std::array<ClassEntry, 16> kSpecs{{
    {"VDC", Family::Source, kTwoPin, kVoltage},
    {"IDC", Family::Source, kTwoPin, kCurrent},
    {"VAC", Family::Source, kTwoPin, kVac},
    {"IAC", Family::Source, kTwoPin, kIac},
    {"VDIRAC", Family::Source, kTwoPin, kVoltage},
    {"IDIRAC", Family::Source, kTwoPin, kCurrent},
    {"DVS", Family::Source, kTwoPin, kDvs},
    {"DCS", Family::Source, kTwoPin, kDcs},
    {"R", Family::Passive, kTwoPin, kR},
    {"L", Family::Passive, kTwoPin, kL},
    {"C", Family::Passive, kTwoPin, kC},
    {"D", Family::Source, kDiodePins, kDiode},
    {"NPN", Family::Transistor, kTransistorPins, kTransistor},
    {"PNP", Family::Transistor, kTransistorPins, kTransistor},
    {"GND", Family::Ground, kGroundPins, {}},
    {"DOT", Family::Dot, kDotPins, {}},
}};

const std::array<ClassEntry, 16>& Specs() {
  return kSpecs;
}

// Every part asks for its class several times as it is made: the classes are looked up by their
// folded first letter, which leaves at most four to compare.
using Candidates = std::array<signed char, 4>;
// Each row holds indexes into kSpecs, filled from the left, with -1 marking a free slot. The
// letter d uses all four slots (DVS, DCS, D, DOT). A fifth class with one first letter would run
// past the row, which stops compilation because the table is a constant expression.
constexpr std::array<Candidates, 26> kByFirstLetter = [] {
  std::array<Candidates, 26> table{};
  for (auto& c : table) c.fill(-1);
  for (std::size_t i = 0; i < kSpecs.size(); ++i) {
    Candidates& c = table[static_cast<std::size_t>(FoldChar(kSpecs[i].Name[0]) - 'a')];
    std::size_t k = 0;
    while (c[k] >= 0) ++k;
    c[k] = static_cast<signed char>(i);
  }
  return table;
}();

const ClassEntry* Find(std::string_view cls) {
  if (cls.empty()) return nullptr;
  const char first = FoldChar(cls[0]);
  // Only a to z have a row; any other first character would give an index outside the table.
  if (first < 'a' || first > 'z') return nullptr;
  for (signed char i : kByFirstLetter[static_cast<std::size_t>(first - 'a')]) {
    // Rows are filled from the left, so the first free slot ends the candidates.
    if (i < 0) break;
    const ClassEntry& s = kSpecs[static_cast<std::size_t>(i)];
    if (EqualsNoCase(s.Name, cls)) return &s;
  }
  return nullptr;
}

// Sizes are for rotation 0; SizeOf exchanges width and height for a quarter turn.
SymbolSize BaseSize(Family f) {
  switch (f) {
    case Family::Ground:
      return {25, 24};
    case Family::Dot:
      return {25, 25};
    default:
      return {39, 25};
  }
}

}  // namespace

const std::vector<std::string_view>& Classes() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const ClassEntry& s : Specs()) v.push_back(s.Name);
    return v;
  }();
  return names;
}

const ClassEntry* FindClass(std::string_view cls) {
  return Find(cls);
}

bool IsKnownClass(std::string_view cls) {
  return Find(cls) != nullptr;
}

std::string CanonicalClass(std::string_view cls) {
  const ClassEntry* s = Find(cls);
  return std::string(s ? s->Name : cls);
}

std::span<const PinSpec> Pins(std::string_view cls) {
  const ClassEntry* s = Find(cls);
  return s ? s->Pins : std::span<const PinSpec>{};
}

std::span<const ValueSpec> Values(std::string_view cls) {
  const ClassEntry* s = Find(cls);
  return s ? s->Values : std::span<const ValueSpec>{};
}

// Sets up a temporary part and reads back where its pins ended up, so the positions come from the
// same code that turns real parts. The mirroring is set before the rotation. An unknown class has
// no base pins and gives an empty list.
std::vector<PinSpec> PinsAt(std::string_view cls, int rotation, bool flipped) {
  clsPart part;
  part.Class(cls);
  part.Flipped(flipped);
  part.Rotation(rotation);
  std::vector<PinSpec> out;
  std::span<const PinSpec> base = Pins(cls);
  for (std::size_t i = 0; i < base.size(); ++i) {
    // Item counts from 1 while the catalogue span counts from 0; the two must list the pins in the
    // same order for each key to match its position.
    const clsPin& pin = part.Pins.Item(static_cast<int>(i) + 1);
    out.push_back({base[i].Key, pin.Center.X, pin.Center.Y, pin.Orientation()});
  }
  return out;
}

std::vector<int> Rotations(std::string_view cls) {
  const ClassEntry* s = Find(cls);
  if (!s) return {};
  switch (s->Kind) {
    case Family::Passive:
      return {0, 90};
    case Family::Dot:
      return {0};
    default:
      return {0, 90, 180, 270};
  }
}

bool HasMirroredSymbols(std::string_view cls) {
  const ClassEntry* s = Find(cls);
  return s && s->Kind == Family::Transistor;
}

void AssignSymbolName(std::string& out, std::string_view name, int rotation, bool flipped) {
  // Sixteen characters hold any int in decimal, sign included, so the conversion cannot run out of
  // room.
  std::array<char, 16> digits{};
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), rotation);
  out.assign(name);
  out.append(digits.data(), end);
  if (flipped) out += 'F';
}

std::string SymbolName(std::string_view cls, int rotation, bool flipped) {
  std::string name;
  const ClassEntry* s = Find(cls);
  AssignSymbolName(name, s ? s->Name : cls, rotation, flipped);
  return name;
}

// Accepts exactly the rotations that Rotations lists for the family, and mirroring only for
// transistors; a change to one function must be repeated in the other. An angle such as 45 gives
// nothing.
std::optional<SymbolSize> SizeOf(const ClassEntry& cls, int rotation, bool flipped) {
  if (flipped && cls.Kind != Family::Transistor) return std::nullopt;
  bool available = rotation == 0 || (cls.Kind != Family::Dot && rotation == 90) ||
                   (cls.Kind != Family::Dot && cls.Kind != Family::Passive &&
                    (rotation == 180 || rotation == 270));
  if (!available) return std::nullopt;
  SymbolSize base = BaseSize(cls.Kind);
  // A quarter turn exchanges the sides: "R" is 39 by 25 at 0 and 25 by 39 at 90.
  if (rotation % 180 == 90) return SymbolSize{base.Height, base.Width};
  return base;
}

std::optional<SymbolSize> SizeOf(std::string_view cls, int rotation, bool flipped) {
  const ClassEntry* s = Find(cls);
  if (!s) return std::nullopt;
  return SizeOf(*s, rotation, flipped);
}

// Takes the name apart from the end: an optional F, then the digits, and what remains is the
// class. "NPN90F" gives NPN, 90 and mirrored, so its size is 25 by 39.
std::optional<SymbolSize> SizeOfSymbol(std::string_view symbolName) {
  std::string_view name = symbolName;
  bool flipped = false;
  if (!name.empty() && (name.back() == 'F' || name.back() == 'f')) {
    flipped = true;
    name.remove_suffix(1);
  }
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  // At least one digit is required, and the limit of three also keeps the number within what stoi
  // can convert.
  if (digits == name.size() || name.size() - digits > 3) return std::nullopt;
  std::string_view cls = name.substr(0, digits);
  int rotation = std::stoi(std::string(name.substr(digits)));
  // Rejects leading zeros by composing the name again and comparing lengths: "R090" reads as 90,
  // which composes to "R90", one character shorter.
  if (SymbolName(cls, rotation, flipped).size() != symbolName.size()) return std::nullopt;
  return SizeOf(cls, rotation, flipped);
}

// The 63 names are 6 for the passive classes, 36 for the nine of the Source family, 16 for the
// transistors with their mirrored forms, 4 for ground and 1 for the dot.
std::vector<std::string> AllSymbolNames() {
  std::vector<std::string> names;
  for (const ClassEntry& s : Specs()) {
    for (int r : Rotations(s.Name)) {
      names.push_back(SymbolName(s.Name, r, false));
      if (s.Kind == Family::Transistor) names.push_back(SymbolName(s.Name, r, true));
    }
  }
  return names;
}

}  // namespace kes::Catalogue
