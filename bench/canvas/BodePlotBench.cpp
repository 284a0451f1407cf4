// A Bode plot of 1,000 points as the transfer dialog draws it: magnitude and phase drawn again into
// the dialog's two existing charts and rendered, on Qt Charts offscreen (target: under 50 ms).
#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include "transfer/FrequencyResponse.h"
#include "transfer/TransferPlots.h"

namespace {

void BM_BodePlot(benchmark::State& state) {
  // A fourth-order low-pass with a complex pair: 1e12 / ((s + 1000)^2 (s^2 + 1000 s + 1e6)).
  std::vector<kes::Integer> top(1), bottom(5);
  fmpz_set_d(top[0].get(), 1e12);
  const double d[] = {1e12, 3e9, 4e6, 3e3, 1};
  for (int k = 0; k < 5; ++k) fmpz_set_d(bottom[k].get(), d[k]);
  const kes::PoleZeroForm h = kes::FactoredForm(top, bottom);
  const std::vector<kes::ResponsePoint> response =
      kes::FrequencyResponse(h, kes::LogGrid(1, 1e6, static_cast<int>(state.range(0))));
  QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
  QChartView magnitude(new QChart), phase(new QChart);
  for (QChartView* view : {&magnitude, &phase}) view->resize(800, 500);
  for (auto _ : state) {
    kes::gui::DrawBodeMagnitude(*magnitude.chart(), response, {});
    kes::gui::DrawBodePhase(*phase.chart(), response, {});
    for (QChartView* view : {&magnitude, &phase}) {
      QPainter painter(&image);
      view->render(&painter);
    }
  }
}
BENCHMARK(BM_BodePlot)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
