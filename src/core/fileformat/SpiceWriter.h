#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/Circuit.h"

namespace kes {

struct SpiceWriting {
  std::string text;  // the netlist; empty when anything was refused
  // One sentence per refused part or fault, naming it; empty on success.
  std::vector<std::string> refusals;
  // Each part's element name, where SPICE's first letter made it differ from the part's name
  // ("NPN0" is written "QNPN0"); the reader names the part after its element.
  std::vector<std::pair<std::string, std::string>> renamed;
};

// The circuit as a netlist the SPICE reader reads back into the same parts: R, L, C with their
// values; the DC, sine (SIN(0 amplitude frequency)) and impulse (DIRAC(weight)) sources; formula
// sources as E and G elements when the formula is a gain of a node-voltage difference; diodes
// and transistors with mode, vk, beta, vbe and va on the element and a .model line each kind.
// Nets are named after the nodes' voltages, ground is 0. A value must be a constant; a formula
// of another shape, an unconnected pin or a value that is no number refuses the part.
SpiceWriting WriteSpiceNetlist(const Circuit& circuit, const std::string& title);

}  // namespace kes
