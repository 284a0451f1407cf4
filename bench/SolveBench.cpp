#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"

namespace {

// A circuit's equations, analysed once with their trees kept: what the solver starts from.
struct Prepared {
  kes::LoadedCircuit circuit;
  kes::AnalysisResult result;
  kes::AnalysisMode mode;
  bool numeric;

  Prepared(const std::string& netlist, kes::AnalysisMode m, bool n) : mode(m), numeric(n) {
    auto loaded = kes::LoadCircuitFromText("bench.cir", netlist, kes::LoadPurpose::AnalysisOnly);
    circuit = std::move(std::get<kes::LoadedCircuit>(loaded));
    kes::AnalysisOptions options;
    options.writeScript = false;
    options.keepParsed = true;
    result = kes::ExtractEquations(Input(), options);
  }
  kes::AnalysisInput Input() const {
    return {circuit.circuit->Parts, circuit.circuit->Nodes, mode, numeric, nullptr};
  }
};

std::string Ladder(int sections) {
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int i = 1; i <= sections; ++i) {
    const std::string k = std::to_string(i), before = std::to_string(i - 1);
    netlist += "R" + k + " n" + before + " n" + k + " 1k\nC" + k + " n" + k + " 0 1n\n";
  }
  return netlist + ".end\n";
}

// A square grid of resistors between neighbouring nodes, fed at one corner and grounded at the
// opposite one.
std::string Grid(int side) {
  std::string netlist = "grid\nV1 g0_0 0 DC 1\n";
  int r = 0;
  auto name = [](int x, int y) { return "g" + std::to_string(x) + "_" + std::to_string(y); };
  for (int x = 0; x < side; ++x) {
    for (int y = 0; y < side; ++y) {
      if (x + 1 < side)
        netlist += "R" + std::to_string(++r) + " " + name(x, y) + " " + name(x + 1, y) + " 1k\n";
      if (y + 1 < side)
        netlist += "R" + std::to_string(++r) + " " + name(x, y) + " " + name(x, y + 1) + " 1k\n";
    }
  }
  netlist += "R" + std::to_string(++r) + " " + name(side - 1, side - 1) + " 0 1k\n";
  return netlist + ".end\n";
}

void Solve(benchmark::State& state, const Prepared& p, const kes::SolveOptions& options = {}) {
  std::size_t terms = 0;
  for (auto _ : state) {
    const kes::ExactSolution s = kes::SolveExactly(p.Input(), p.result, options);
    if (s.refused || s.solutions.empty()) {
      state.SkipWithError("not solved");
      return;
    }
    terms = s.solutions.back().denominatorTerms;
    benchmark::DoNotOptimize(s.solutions.data());
  }
  state.counters["denominator_terms"] = static_cast<double>(terms);
}

// Every part a symbol: the answer's size grows like the Fibonacci numbers.
void SymbolicLadder(benchmark::State& state) {
  const Prepared p(Ladder(static_cast<int>(state.range(0))), kes::AnalysisMode::SDomain, false);
  Solve(state, p);
}
BENCHMARK(SymbolicLadder)->Arg(8)->Arg(10)->Arg(14)->Unit(benchmark::kMillisecond);

void SymbolicGrid(benchmark::State& state) {
  const Prepared p(Grid(static_cast<int>(state.range(0))), kes::AnalysisMode::DC, false);
  Solve(state, p);
}
BENCHMARK(SymbolicGrid)->Arg(3)->Unit(benchmark::kMillisecond);

// Numeric values, s symbolic: univariate polynomials of degree up to the sections.
void NumericLadder(benchmark::State& state) {
  const Prepared p(Ladder(static_cast<int>(state.range(0))), kes::AnalysisMode::SDomain, true);
  Solve(state, p);
}
BENCHMARK(NumericLadder)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Every value of a long numeric ladder, found and checked; their texts, which run to 10.8 GB at
// 1,000 sections, are not written.
void NumericLadderAllValues(benchmark::State& state) {
  const Prepared p(Ladder(static_cast<int>(state.range(0))), kes::AnalysisMode::SDomain, true);
  kes::SolveOptions options;
  options.texts = false;
  Solve(state, p, options);
}
BENCHMARK(NumericLadderAllValues)->Arg(1000)->Unit(benchmark::kMillisecond);

// One unknown of a long numeric ladder, as a user asks for when the whole answer is too large to
// read (every value of 1,000 sections runs to gigabytes of text).
void NumericLadderOneUnknown(benchmark::State& state) {
  const Prepared p(Ladder(static_cast<int>(state.range(0))), kes::AnalysisMode::SDomain, true);
  kes::SolveOptions options;
  options.only = {p.result.equations[p.result.equations.size() / 2].unknown};
  Solve(state, p, options);
}
BENCHMARK(NumericLadderOneUnknown)->Arg(1000)->Unit(benchmark::kMillisecond);

// The partial fractions of the last node of a numeric ladder, whose denominator has the degree
// of the sections and one more (the step), with the solution of that node alone.
void PartialFractionsOfLadder(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const Prepared p(Ladder(sections), kes::AnalysisMode::SDomain, true);
  kes::SolveOptions options;
  options.partialFractions = true;
  options.only = {p.result.equations.back().unknown};
  for (auto _ : state) {
    const kes::ExactSolution s = kes::SolveExactly(p.Input(), p.result, options);
    if (s.solutions.empty() || !s.solutions[0].expanded) {
      state.SkipWithError("not expanded");
      return;
    }
    benchmark::DoNotOptimize(s.solutions.data());
  }
}
BENCHMARK(PartialFractionsOfLadder)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
