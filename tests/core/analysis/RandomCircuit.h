#pragma once

#include <random>
#include <string>
#include <vector>

#include "AnalysisFixture.h"

namespace kes::test {

// A random circuit built through the model: parts of the given classes, each pin on one of a few
// nets (or left free), nets joined with wires and junction dots, one or more ground symbols.
// Returns false when the circuit could not be drawn (a part refused its wire).
inline bool BuildRandomCircuit(AnalysisBench& b, std::mt19937& random,
                               const std::vector<const char*>& classes, int parts, int nets,
                               bool freePins = false, int maxGrounds = 2) {
  std::vector<std::vector<clsPin*>> net(static_cast<std::size_t>(nets));
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int k = 0; k < parts; ++k) {
    clsPart& part =
        b.Add(classes[static_cast<std::size_t>(pick(static_cast<int>(classes.size())))]);
    if (part.IsClass("D")) b.SetValue(part, "Mode", pick(4) == 0 ? "cutoff" : "active");
    if (part.IsClass("NPN") || part.IsClass("PNP")) {
      static const char* modes[] = {"active", "saturated", "cutoff"};
      b.SetValue(part, "Mode", modes[pick(3)]);
    }
    for (clsPin& pin : part.Pins) {
      if (freePins && pick(12) == 0) continue;
      net[static_cast<std::size_t>(pick(nets))].push_back(&pin);
    }
  }
  const int grounds = 1 + pick(maxGrounds);
  for (int g = 0; g < grounds; ++g) {
    clsPart& gnd = b.Add("GND");
    net[static_cast<std::size_t>(g == 0 ? 0 : pick(nets))].push_back(&gnd.Pins.Item(1));
  }
  try {
    for (auto& pins : net) {
      // A part with two pins on one net is wired like any other pair.
      b.Net(pins);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace kes::test
