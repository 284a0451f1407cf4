// One step of the document's history on a full canvas: recording a finished action, and
// restoring a neighbouring step. The target is 5 ms for each in a release build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "document/SchematicDocument.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"
#include "shell/Context.h"

namespace {

// An RC ladder of 430 sections laid out by the import: about 1,500 parts with their wires, junction
// dots and node names.
std::unique_ptr<kes::Context> FullCanvas() {
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int i = 1; i <= 430; ++i) {
    netlist += "R" + std::to_string(i) + " n" + std::to_string(i - 1) + " n" + std::to_string(i) +
               " 1k\nC" + std::to_string(i) + " n" + std::to_string(i) + " 0 1n\n";
  }
  netlist += ".end\n";
  auto loaded = kes::LoadCircuitFromText("ladder.cir", netlist);
  if (!std::holds_alternative<kes::LoadedCircuit>(loaded)) return nullptr;
  return std::move(std::get<kes::LoadedCircuit>(loaded).context);
}

void Sizes(benchmark::State& state, const kes::Context& ctx) {
  const kes::CircuitDescription d = kes::DescribeCircuit(ctx.Schematic);
  state.counters["parts"] = ctx.Parts.Count();
  state.counters["snapshot_kB"] = static_cast<double>(kes::DescriptionBytes(d)) / 1024;
  state.counters["json_kB"] = static_cast<double>(kes::WriteCircuitJson(d).size()) / 1024;
}

// A part moved back and forth, each move a step.
void CommitOnFullCanvas(benchmark::State& state) {
  auto ctx = FullCanvas();
  if (!ctx) return state.SkipWithError("the ladder did not load");
  kes::SchematicDocument doc(ctx->Schematic);
  kes::clsPart& part = ctx->Parts.Item(1);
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
  kes::SchematicDocument doc(ctx->Schematic);
  ctx->Parts.Item(1).Left += 8;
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
