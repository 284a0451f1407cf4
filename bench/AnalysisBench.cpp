/*
 * Times equation extraction on ladder circuits in s-domain mode: the equations alone over growing
 * sizes, and the script as well at a single size. Both benchmarks build the session and its ladder
 * and set the mode before the timed loop, so the extraction is what gets measured. Every iteration
 * analyses the same session again.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/LadderCircuit.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"

namespace {

// Equations only: gathering, attachment, reduction and the solvability check, no script.
void LadderEquations(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  auto ctx = std::make_unique<kes::Session>();
  kes::test::Ladder ladder(*ctx, sections);
  ctx->Mode = kes::AnalysisMode::SDomain;
  for (auto _ : state) {
    kes::AnalysisResult r = kes::ExtractEquations(*ctx, kes::AnalysisOptions{false});
    benchmark::DoNotOptimize(r.equations.data());
    if (r.equations.size() != static_cast<std::size_t>(sections + 1)) {
      state.SkipWithError("wrong number of equations");
    }
  }
  // The N that Complexity() fits the times against: the sections, one less than the equations
  // expected above.
  state.SetComplexityN(sections);
}
BENCHMARK(LadderEquations)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The whole script: its length is quadratic in the unknowns by design.
void LadderScript(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  auto ctx = std::make_unique<kes::Session>();
  kes::test::Ladder ladder(*ctx, sections);
  ctx->Mode = kes::AnalysisMode::SDomain;
  std::size_t bytes = 0;
  for (auto _ : state) {
    kes::AnalysisResult r = kes::ExtractEquations(*ctx);
    bytes = r.code.size();
    benchmark::DoNotOptimize(r.code.data());
  }
  state.counters["script_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LadderScript)->Arg(299)->Unit(benchmark::kMillisecond);  // 300 unknowns

}  // namespace
