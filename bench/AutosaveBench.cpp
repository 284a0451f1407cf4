// An autosave of a full canvas: what the window thread spends (the snapshot and its hand-over,
// target under 5 ms in a release build), and the whole write that the autosave's own thread does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ImportedLadder.h"
#include "app/Autosave.h"
#include "app/Session.h"
#include "fileformat/CircuitModelIO.h"

namespace {

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() /
         ("kes-autosave-bench-" + std::to_string(::getpid()));
}

void AutosaveWindowThreadOnFullCanvas(benchmark::State& state) {
  auto ctx = ImportedLadder(430);
  if (!ctx) return state.SkipWithError("the ladder did not load");
  {
    kes::Autosaver saver(BenchFolder());
    for (auto _ : state) {
      saver.Submit(kes::DescribeCircuit(ctx->Schematic()), "/bench/ladder.kcir");
      // The write runs beside the window; it is waited for outside the timing so that each
      // iteration hands over to an idle writer, as one autosave every 30 s does.
      state.PauseTiming();
      saver.Wait();
      state.ResumeTiming();
    }
    state.counters["parts"] = ctx->Parts().Count();
  }
  std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(AutosaveWindowThreadOnFullCanvas)->Unit(benchmark::kMillisecond);

void AutosaveWholeWriteOnFullCanvas(benchmark::State& state) {
  auto ctx = ImportedLadder(430);
  if (!ctx) return state.SkipWithError("the ladder did not load");
  {
    kes::Autosaver saver(BenchFolder());
    for (auto _ : state) {
      saver.Submit(kes::DescribeCircuit(ctx->Schematic()), "/bench/ladder.kcir");
      saver.Wait();
    }
  }
  std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(AutosaveWholeWriteOnFullCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
