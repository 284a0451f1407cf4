// One step of the document's history on a full canvas: recording a finished action, and
// restoring a neighbouring step. The target is 5 ms for each in a release build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "ImportedLadder.h"
#include "app/Session.h"
#include "document/SchematicDocument.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"

namespace {

// About 1,500 parts: a full canvas.
std::unique_ptr<kes::Session> FullCanvas() {
  return ImportedLadder(430);
}

void Sizes(benchmark::State& state, const kes::Session& ctx) {
  const kes::CircuitDescription d = kes::DescribeCircuit(ctx.Schematic());
  state.counters["parts"] = ctx.Parts().Count();
  state.counters["snapshot_kB"] = static_cast<double>(kes::DescriptionBytes(d)) / 1024;
  state.counters["json_kB"] = static_cast<double>(kes::WriteCircuitJson(d).size()) / 1024;
}

// A part moved back and forth, each move a step.
void CommitOnFullCanvas(benchmark::State& state) {
  auto ctx = FullCanvas();
  if (!ctx) return state.SkipWithError("the ladder did not load");
  kes::SchematicDocument doc(ctx->Schematic());
  kes::clsPart& part = ctx->Parts().Item(1);
  int step = 8;
  for (auto _ : state) {
    part.Left += step;
    step = -step;
    benchmark::DoNotOptimize(doc.Commit("Move"));
  }
  Sizes(state, *ctx);
}
BENCHMARK(CommitOnFullCanvas)->Unit(benchmark::kMillisecond);

// Undo and redo in turn between two steps: each iteration is one restore.
void RestoreOnFullCanvas(benchmark::State& state) {
  auto ctx = FullCanvas();
  if (!ctx) return state.SkipWithError("the ladder did not load");
  kes::SchematicDocument doc(ctx->Schematic());
  ctx->Parts().Item(1).Left += 8;
  doc.Commit("Move");
  bool undo = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(undo ? doc.Undo() : doc.Redo());
    undo = !undo;
  }
  Sizes(state, *ctx);
}
BENCHMARK(RestoreOnFullCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
