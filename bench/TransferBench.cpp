// The transfer function of a 100-section numeric RC ladder: H(s) exactly, then its poles and
// zeros (target: under 1 s together).
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "transfer/FrequencyResponse.h"
#include "transfer/TransferFunction.h"

namespace {

// Section i puts a resistor from node i-1 to node i and a capacitor from node i to ground. Two
// sections give R1 n0 n1, C1 n1 0, R2 n1 n2, C2 n2 0, so the far end is n2.
std::string RcLadder(int sections) {
  std::string netlist = "ladder\nV1 n0 0 DC 0 AC 1\n";
  for (int i = 1; i <= sections; ++i) {
    const std::string k = std::to_string(i), before = std::to_string(i - 1);
    netlist += "R" + k + " n" + before + " n" + k + " 1k\nC" + k + " n" + k + " 0 1n\n";
  }
  return netlist + ".end\n";
}

// roots: the poles and zeros as well as H(s).
void TransferRcLadder(benchmark::State& state, bool roots) {
  const int sections = static_cast<int>(state.range(0));
  auto loaded =
      kes::LoadCircuitFromText("ladder.cir", RcLadder(sections), kes::LoadPurpose::AnalysisOnly);
  kes::LoadedCircuit circuit = std::move(std::get<kes::LoadedCircuit>(loaded));
  const kes::ImportedCircuit& import = circuit.import.value();
  kes::TransferRequest request;
  // The request takes the model's keys, so the netlist's names are looked up first: V1 is the
  // input and the last node, n100 for 100 sections, the output.
  for (const auto& [name, key] : import.partNames)
    if (name == "V1") request.input = key;
  for (const auto& [name, key] : import.nodeNames)
    if (name == "n" + std::to_string(sections)) request.node = key;
  request.numeric = true;
  for (auto _ : state) {
    const kes::TransferFunction h = kes::ComputeTransfer(*circuit.circuit, request);
    if (!h.Numeric()) state.SkipWithError("H(s)");
    // Without roots the iteration ends at H(s), so the two benchmarks differ at equal sections by
    // the cost of the factoring.
    if (!roots) continue;
    const kes::PoleZeroForm form =
        kes::FactoredForm(h.numeratorCoefficients, h.denominatorCoefficients);
    // Each section's capacitor adds one pole, so 100 sections must give 100; another count marks
    // the run as failed.
    if (form.poles.size() != static_cast<std::size_t>(sections)) state.SkipWithError("poles");
    benchmark::DoNotOptimize(form.gain);
  }
}
void BM_TransferRcLadder(benchmark::State& state) {
  TransferRcLadder(state, false);
}
void BM_TransferRcLadderPoles(benchmark::State& state) {
  TransferRcLadder(state, true);
}
BENCHMARK(BM_TransferRcLadder)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferRcLadderPoles)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
