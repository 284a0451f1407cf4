#pragma once

#include <map>
#include <string>
#include <vector>

#include "analysis/AnalysisInput.h"
#include "solve/ExactSolution.h"

namespace kes {

// The checks of every connected diode and transistor against its chosen mode, given the values of
// a numeric DC solution by unknown name (node keys and "IB_" + part; ground nodes are 0). The
// currents that no part law gives (through voltage sources, inductors, active diodes and
// saturated junctions) follow from the current law, leaf by leaf of the forest those branches
// form. A part whose quantities cannot be found (a value missing or unreadable) gets no check.
//   diode active: ID >= 0; cutoff: VD <= VK;
//   transistor active: IB >= 0 and VCE >= 0.2; saturated: IB >= 0 and beta*IB - IC >= 0;
//   cutoff: VBE <= Vbe; for a PNP the voltages are mirrored (VEB, VEC) and its currents leave
//   the base and the collector.
// The first quantity that breaks its limit is given, or the first one when all hold. A value
// within rounding (1e-9 of the circuit's largest voltage or current) of its limit holds: the
// borders belong to both modes.
std::vector<ModeCheck> CheckModes(const AnalysisInput& input,
                                  const std::map<std::string, double>& values);

// Whether the circuit has a diode or a transistor.
bool HasSemiconductors(const AnalysisInput& input);

}  // namespace kes
