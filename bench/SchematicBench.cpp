// The editor's hot paths on a canvas crowded with parts: the full redraw after every change and
// the collision test of one drag step. The redraws here go to a canvas that does nothing, so only
// the schematic's own work is measured; what the window's user waits for, on the real Qt canvas,
// is in canvas/CanvasBench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "CrowdedCanvas.h"
#include "ImportedLadder.h"
#include "app/Session.h"
#include "drawing/RedrawSchematic.h"
#include "editor/Occupancy.h"
#include "fileformat/CircuitSource.h"

namespace {

class NoOpCanvas final : public kes::ICanvas {
 public:
  int Width() const override { return 1153; }
  int Height() const override { return 865; }
  void Clear() override {}
  void SetPixel(int, int, kes::Rgb) override {}
  void CopyBlock(int, int, int, int, int, int) override {}
  void KeepAsBackground() override {}
  void RemoveBackground() override {}
  void Line(int, int, int, int, kes::Rgb) override { ++calls; }
  void FillRect(int, int, int, int, kes::Rgb) override {}
  void OutlineRect(int, int, int, int, kes::Rgb) override {}
  void Disc(int, int, int, kes::Rgb, kes::Rgb) override {}
  void Text(double, double, std::string_view, kes::Rgb) override { ++calls; }
  double TextWidth(std::string_view text) const override { return 7.0 * text.size(); }
  double TextHeight(std::string_view) const override { return 13.0; }
  void Symbol(std::string_view, int, int) override { ++calls; }
  long calls = 0;
};

void RedrawCrowdedNoOpCanvas(benchmark::State& state) {
  auto ctx = CrowdedCanvas();
  NoOpCanvas canvas;
  for (auto _ : state) {
    kes::DrawingExtent extent = kes::RedrawSchematic(ctx->Scene(), canvas, true);
    benchmark::DoNotOptimize(extent);
  }
  state.counters["parts"] = ctx->Parts().Count();
  state.counters["draw_calls"] = static_cast<double>(canvas.calls) / state.iterations();
}
BENCHMARK(RedrawCrowdedNoOpCanvas)->Unit(benchmark::kMicrosecond);

void RedrawWiredLadderNoOpCanvas(benchmark::State& state) {
  auto ctx = ImportedLadder(static_cast<int>(state.range(0)));
  if (!ctx) {
    state.SkipWithError("the ladder did not import");
    return;
  }
  NoOpCanvas canvas;
  for (auto _ : state) {
    kes::DrawingExtent extent = kes::RedrawSchematic(ctx->Scene(), canvas, true);
    benchmark::DoNotOptimize(extent);
  }
  state.counters["parts"] = ctx->Parts().Count();
}
BENCHMARK(RedrawWiredLadderNoOpCanvas)->Arg(500)->Unit(benchmark::kMicrosecond);

// One drag step: whether a resistor's rectangle at the pointer collides with anything.
void DragStepAreaOccupied(benchmark::State& state) {
  auto ctx = state.range(0) == 0 ? CrowdedCanvas() : ImportedLadder(500);
  if (!ctx) {
    state.SkipWithError("the ladder did not import");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    const double x = 40 + (step * 8) % 1060, y = 40 + (step * 24) % 780;
    ++step;
    bool occupied = kes::AreaOccupied(ctx->Editing(), kes::MakeRect(x, y, 45, 23));
    benchmark::DoNotOptimize(occupied);
  }
  state.counters["parts"] = ctx->Parts().Count();
}
BENCHMARK(DragStepAreaOccupied)->ArgName("wired")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Reading and laying out a netlist, then building the model: what the command line does before
// its analysis.
void ImportLadderNetlist(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int i = 1; i <= elements / 2; ++i) {
    netlist += "R" + std::to_string(i) + " n" + std::to_string(i - 1) + " n" + std::to_string(i) +
               " 1k\nC" + std::to_string(i) + " n" + std::to_string(i) + " 0 1n\n";
  }
  for (auto _ : state) {
    auto loaded = kes::LoadCircuitFromText("ladder.cir", netlist);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(ImportLadderNetlist)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
