// Typesetting one long equation, as the copy of an equation picture does: parsing, layout and
// drawing on a surface that measures text but draws nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/MessageService.h"
#include "typeset/TypesetEquation.h"

namespace {

class MeasuringSurface final : public kes::IEqSurface {
 public:
  float TextWidth(std::string_view text) const override { return 9.0f * text.size(); }
  float TextHeight(std::string_view) const override { return 19.0f; }
  float ExponentTextWidth(std::string_view text) const override { return 6.0f * text.size(); }
  float ExponentTextHeight(std::string_view) const override { return 13.0f; }
  void Reset(int, int) override {}
  void PrintText(std::string_view, int, int) override { ++items; }
  void PrintExponentText(std::string_view, int, int) override { ++items; }
  void Line(double, double, double, double) override { ++items; }
  void Arc(double, double, double, double, double) override { ++items; }
  long items = 0;
};

// The equation of a node joined to `terms` others through resistors and capacitors, in the
// form the analysis writes: v5 = (v1/R1 + v2*s*C2 + ...)/(1/R1 + s*C2 + ...).
std::string LongEquation(int terms) {
  std::string num, den;
  for (int i = 1; i <= terms; ++i) {
    const std::string k = std::to_string(i);
    num += (i > 1 ? " + " : "") + (i % 2 ? "v" + k + "/R" + k : "v" + k + "*s*C" + k);
    den += (i > 1 ? " + " : "") + (i % 2 ? "1/R" + k : "s*C" + k);
  }
  return "v0 = (" + num + ")/(" + den + ")";
}

void TypesetLongEquation(benchmark::State& state) {
  const std::string text = LongEquation(static_cast<int>(state.range(0)));
  kes::SilentMessageService messages;
  MeasuringSurface surface;
  for (auto _ : state) {
    kes::EqPictureSize size = kes::TypesetEquation(text, surface, messages);
    benchmark::DoNotOptimize(size);
  }
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(TypesetLongEquation)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
