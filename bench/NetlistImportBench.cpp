#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "app/Session.h"
#include "fileformat/CircuitSource.h"
#include "fileformat/SpiceImport.h"
#include "fileformat/SpiceNetlist.h"

namespace {

// A ladder of resistors between ground and a source. Named "R<n>", the parts carry automatic-style
// names of their class, which the model files in ascending order; named "Rx<n>", they are
// simply appended.
std::string Ladder(int sections, const char* prefix) {
  std::string text = "ladder\nV1 n0 0 1\n";
  auto element = [&](int number, int a, int b) {
    text.append(prefix).append(std::to_string(number));
    text.append(" n").append(std::to_string(a));
    if (b < 0) {
      text.append(" 0 1k\n");
    } else {
      text.append(" n").append(std::to_string(b)).append(" 1k\n");
    }
  };
  for (int i = 0; i < sections; ++i) {
    element(2 * i, i, i + 1);
    element(2 * i + 1, i + 1, -1);
  }
  return text;
}

// Reading and laying out the netlist with its wires, without building the model.
void NetlistLayout(benchmark::State& state) {
  const std::string text = Ladder(static_cast<int>(state.range(0)), "R");
  for (auto _ : state) {
    auto parsed = kes::ParseSpiceNetlist(text);
    auto laid = kes::LayOutNetlist(std::get<kes::SpiceNetlist>(parsed));
    benchmark::DoNotOptimize(&laid);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(NetlistLayout)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The whole import into a model and its destruction, with automatic-style and with other names;
// drawn (wire geometry, checked as a circuit file) and for analysis only.
void NetlistImport(benchmark::State& state, const char* prefix, kes::LoadPurpose purpose) {
  const std::string text = Ladder(static_cast<int>(state.range(0)), prefix);
  for (auto _ : state) {
    auto loaded = kes::LoadCircuitFromText("ladder.cir", text, purpose);
    if (!std::holds_alternative<kes::LoadedCircuit>(loaded)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(&loaded);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(NetlistImport, automatic_names, "R", kes::LoadPurpose::Drawing)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(NetlistImport, other_names, "Rx", kes::LoadPurpose::Drawing)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(NetlistImport, analysis_only, "R", kes::LoadPurpose::AnalysisOnly)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
