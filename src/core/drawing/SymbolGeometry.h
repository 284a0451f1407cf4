#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Canvas.h"

namespace kes {

// The one description of every part symbol: the pixel pictures the program shows and the vector
// drawings of the exports are both made from it, so the two cannot drift apart. Coordinates are
// whole pixels of the picture (x right, y down); a point names the pixel whose centre it is.
struct SymbolPoint {
  int x = 0, y = 0;
  bool operator==(const SymbolPoint&) const = default;
};

enum class SymbolShapeKind {
  Line,      // points[0] to points[1], both end pixels drawn
  Polyline,  // open, through every point
  Circle,    // centre points[0], radius; a disc when fill is the stroke colour, else filled inside
  Polygon,   // closed through the corners; solid when fill is the stroke colour
  Pixel,     // the one pixel points[0]
  PinMark,   // the 3 x 3 blue square around points[0]
  // Marks inside the sources, centred on points[0], that keep reading upright when turned.
  Plus,
  Minus,
  Wave,   // one period of a sine, 8 pixels long and 2 high each side
  Delta,  // the letter of the impulse, 5 x 7 pixels
};

struct SymbolShape {
  SymbolShapeKind kind = SymbolShapeKind::Line;
  std::vector<SymbolPoint> points;
  int radius = 0;
  Rgb stroke = colours::Black;
  std::optional<Rgb> fill;
};

struct SymbolArt {
  int width = 0, height = 0;
  std::vector<SymbolShape> shapes;  // in drawing order
};

// A class of parts: its art at rotation 0 and the pictures derived from it.
struct SymbolClassArt {
  std::string cls;
  SymbolArt body;                         // pin marks included
  std::vector<SymbolShape> uprightMarks;  // drawn after the turn at the turned centre
  std::vector<int> rotations;
  bool mirrored = false;    // transistors: also the "F" pictures, mirrored before the turn
  bool mirrorAt90 = false;  // the coil keeps its turns on the right when upright
};

const std::vector<SymbolClassArt>& SymbolCatalogue();

// The wave mark's curve: its offset downwards from the centre line at dx = -4..4.
double WaveOffsetY(double dx);
// The delta mark's pixels, rows of 5 where '#' is ink, top to bottom.
const std::vector<std::string_view>& DeltaRows();

// Where the pixel p of a picture width x height lands after `degrees` counter-clockwise.
SymbolPoint TurnPointCcw(SymbolPoint p, int width, int height, int degrees);

// The class, rotation and mirroring a picture's name ("NPN90F") stands for.
struct SymbolVariant {
  const SymbolClassArt* art = nullptr;
  int rotation = 0;
  bool mirrored = false;
};
std::optional<SymbolVariant> FindSymbolVariant(std::string_view name);

// The finished art of a named picture ("R0", "NPN90F"), every turn and mirror applied to the
// geometry; nothing for a name the program has no picture for.
std::optional<SymbolArt> SymbolArtFor(std::string_view name);

// Every picture the program ships, by name, in catalogue order.
std::vector<std::string> SymbolNames();

}  // namespace kes
