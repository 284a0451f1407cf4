#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kes {

// One element of a netlist, understood completely: every value is already a plain number text.
struct SpiceElement {
  int line = 0;          // first physical line of the element (1-based)
  char kind = 0;         // 'R', 'L', 'C', 'V', 'I', 'E', 'G', 'D' or 'Q' (upper case)
  bool sine = false;     // V I given as SIN(0 amplitude frequency)
  bool impulse = false;  // V I given as DIRAC(weight)
  bool ac = false;       // V I given an AC value, which only marks the small-signal input
  bool npn = true;       // Q: the type of its .model
  std::string name;      // as written
  // Nets in the element's terminal order, lower case; ground is always "0". R, L, C, V, I, D:
  // n+ n-; E, G: n+ n- nc+ nc-; Q: collector, base, emitter.
  std::vector<std::string> nets;
  std::string value;      // R L C: the value; V I: the DC value; E G: the gain
  std::string amplitude;  // SIN
  std::string frequency;  // SIN
  std::string weight;     // DIRAC
  // D and Q instance parameters in the order written; keys lower case ("mode", "vk", "beta",
  // "vbe", "va"), mode values lower case, numbers as plain number texts.
  std::vector<std::pair<std::string, std::string>> params;
};

struct SpiceNetlist {
  std::string title;
  std::vector<SpiceElement> elements;
  // Things accepted but left out of the analysis, one sentence each with its line.
  std::vector<std::string> notes;
};

struct SpiceError {
  int line = 0;
  std::string lineText;
  std::string what;
  // "line 7: a resistor needs a value: R1 a b"
  std::string Describe() const;
};

// Beyond these a netlist is refused before it is laid out: the schematic built from it takes
// some kilobytes per element.
inline constexpr std::size_t kMaxNetlistBytes = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxNetlistElements = 250000;

// Reads the SPICE subset this program understands. Anything outside it is an error naming the
// line, so nothing is analysed from a netlist that was only half understood.
std::variant<SpiceNetlist, SpiceError> ParseSpiceNetlist(
    std::string_view text, std::size_t maxElements = kMaxNetlistElements);

}  // namespace kes
