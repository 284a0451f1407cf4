#pragma once

#include <memory>
#include <string>
#include <variant>

#include "app/Session.h"
#include "fileformat/CircuitSource.h"

// An RC ladder of the given sections laid out by the netlist import: a resistor and a capacitor
// per section with their wires, junction dots and node names; nullptr when the import refuses.
inline std::unique_ptr<kes::Session> ImportedLadder(int sections) {
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int i = 1; i <= sections; ++i) {
    netlist += "R" + std::to_string(i) + " n" + std::to_string(i - 1) + " n" + std::to_string(i) +
               " 1k\nC" + std::to_string(i) + " n" + std::to_string(i) + " 0 1n\n";
  }
  netlist += ".end\n";
  auto loaded = kes::LoadCircuitFromText("ladder.cir", netlist);
  if (!std::holds_alternative<kes::LoadedCircuit>(loaded)) return nullptr;
  return std::make_unique<kes::Session>(std::move(std::get<kes::LoadedCircuit>(loaded).circuit));
}
