#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kes {

// Pin of a class at rotation 0, not mirrored.
struct PinSpec {
  std::string_view Key;
  int X;
  int Y;
  int Orientation;
};

struct ValueSpec {
  std::string_view Key;
  std::string_view Value;
  std::string_view Unit;
};

struct SymbolSize {
  int Width;
  int Height;
  bool operator==(const SymbolSize&) const = default;
};

// The sixteen part classes: their symbols, pins and default values. Class names are compared
// without regard to case; an unknown class has no pins, no values and no symbol.
namespace Catalogue {

enum class Family : unsigned char { Passive, Source, Transistor, Ground, Dot };

// One class of the catalogue. A caller that asks several things of a class looks it up once with
// FindClass and keeps the entry: the entries live as long as the program.
struct ClassEntry {
  std::string_view Name;  // the catalogue's spelling
  Family Kind;
  std::span<const PinSpec> Pins;
  std::span<const ValueSpec> Values;
};

// The entry of a class, compared without regard to case; nullptr when unknown.
const ClassEntry* FindClass(std::string_view cls);

// The sixteen classes in catalogue order ("VDC" ... "DOT").
const std::vector<std::string_view>& Classes();
bool IsKnownClass(std::string_view cls);
// The catalogue's spelling of a class ("npn" gives "NPN"); the text itself when unknown.
std::string CanonicalClass(std::string_view cls);

std::span<const PinSpec> Pins(std::string_view cls);
std::span<const ValueSpec> Values(std::string_view cls);

// The pins of a part of the class after its mirroring and then its rotation are set, as AddNew
// sets them: where the pins lie on that class's bitmap.
std::vector<PinSpec> PinsAt(std::string_view cls, int rotation, bool flipped);

// Rotations that have a bitmap (0 and 90 for "R", "L", "C"; 0 for "DOT"; else all four).
std::vector<int> Rotations(std::string_view cls);
// Only the transistors have mirrored bitmaps.
bool HasMirroredSymbols(std::string_view cls);

// The bitmap name: class, rotation in decimal and "F" when mirrored ("NPN90F").
std::string SymbolName(std::string_view cls, int rotation, bool flipped);
// Size of a named bitmap; nothing when no such bitmap exists.
std::optional<SymbolSize> SizeOfSymbol(std::string_view symbolName);
// Size of the bitmap of a class at a rotation; nothing when there is none.
std::optional<SymbolSize> SizeOf(std::string_view cls, int rotation, bool flipped = false);
// The same for a class already looked up.
std::optional<SymbolSize> SizeOf(const ClassEntry& cls, int rotation, bool flipped = false);
// Writes the bitmap name of a class spelled `name` into `out`, reusing its storage.
void AssignSymbolName(std::string& out, std::string_view name, int rotation, bool flipped);
// All 63 bitmap names.
std::vector<std::string> AllSymbolNames();

}  // namespace Catalogue
}  // namespace kes
