/*
 * Turns frequency responses, pole-zero forms and time responses into Qt charts, and wraps such a
 * chart in a widget that saves it as PNG, SVG or CSV. The Draw functions add their own axes and
 * series to the chart they are given and return the plotted numbers as a table, without touching
 * the widget. A redraw therefore runs in a fixed order: Reset, a Draw function on Chart(),
 * SetTable with its result, then ConnectHover for the new series. PNG and SVG are taken from the
 * view, while CSV is written from the stored table alone.
 */
#include "transfer/TransferPlots.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kes::gui {

namespace {

// A little room around the data, and a span for data that is flat.
std::pair<double, double> Padded(double low, double high) {
  // Callers that found no finite value pass low = +infinity and high = -infinity, which end here
  // as -1 to 1.
  if (!std::isfinite(low) || !std::isfinite(high)) return {-1, 1};
  double span = high - low;
  // Flat data gets a span from its own size, but at least 1: a constant 5 gives 4.75 to 5.25, a
  // constant 0 gives -0.05 to 0.05.
  if (span <= 0) span = std::max(1.0, std::abs(high));
  return {low - 0.05 * span, high + 0.05 * span};
}

// Adds a linear axis to the chart, which takes ownership of it. The range is the padded one, so a
// caller that needs exact ends must set the range again on the returned axis.
QValueAxis* ValueAxis(QChart& chart, Qt::Alignment where, const QString& title, double low,
                      double high) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%g"));
  const auto [a, b] = Padded(low, high);
  axis->setRange(a, b);
  chart.addAxis(axis, where);
  return axis;
}

QLogValueAxis* FrequencyAxis(QChart& chart, const std::vector<ResponsePoint>& response,
                             const PlotTexts& texts) {
  auto* axis = new QLogValueAxis;
  axis->setBase(10);
  axis->setLabelFormat(QStringLiteral("%g"));
  axis->setTitleText(texts.frequency);
  axis->setMinorTickCount(8);
  // Takes the first and last points as the ends, so the response must be sorted by rising
  // frequency, and a logarithmic axis needs both to be positive. An empty response leaves the axis
  // at its default range.
  if (!response.empty()) axis->setRange(response.front().frequency, response.back().frequency);
  chart.addAxis(axis, Qt::AlignBottom);
  return axis;
}

// The series has to be in the chart before it can be attached, and both axes must have been added
// already. The chart owns the series afterwards.
void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart.addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

PlotTable DrawResponse(QChart& chart, const std::vector<ResponsePoint>& response,
                       const PlotTexts& texts, bool magnitude) {
  auto* series = new QLineSeries;
  series->setName(magnitude ? texts.magnitude : texts.phase);
  // An inverted range, so that the first finite value sets both ends. If none comes, Padded
  // recognises the infinities.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  PlotTable table;
  table.header = {QStringLiteral("frequency_hz"),
                  magnitude ? QStringLiteral("magnitude_db") : QStringLiteral("phase_deg")};
  for (const ResponsePoint& p : response) {
    const double y = magnitude ? p.db : p.phase;
    // Stored before the finite check, so the table and its CSV keep every point, including those
    // the series and the axis range leave out.
    table.rows.push_back({p.frequency, y});
    // A zero on the frequency axis is minus infinity in dB: a gap in the line, not a floor.
    if (!std::isfinite(y)) continue;
    series->append(p.frequency, y);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  auto* x = FrequencyAxis(chart, response, texts);
  auto* y = ValueAxis(chart, Qt::AlignLeft, magnitude ? texts.magnitude : texts.phase, low, high);
  Attach(chart, series, x, y);
  chart.legend()->hide();
  return table;
}

// Four significant digits, with the sign of the imaginary part written as the operator: -3+4j
// becomes "-3 + 4j" and -1000-6283.19j becomes "-1000 - 6283j". A real root shows no imaginary
// part.
QString RootLabel(std::complex<double> z) {
  QString text = QString::number(z.real(), 'g', 4);
  if (z.imag() != 0)
    text += (z.imag() < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
            QString::number(std::abs(z.imag()), 'g', 4) + QStringLiteral("j");
  return text;
}

}  // namespace

PlotTable DrawBodeMagnitude(QChart& chart, const std::vector<ResponsePoint>& response,
                            const PlotTexts& texts) {
  return DrawResponse(chart, response, texts, true);
}

PlotTable DrawBodePhase(QChart& chart, const std::vector<ResponsePoint>& response,
                        const PlotTexts& texts) {
  return DrawResponse(chart, response, texts, false);
}

PlotTable DrawPoleZeroMap(QChart& chart, const PoleZeroForm& h, const PlotTexts& texts) {
  PlotTable table;
  table.header = {QStringLiteral("kind"), QStringLiteral("real"), QStringLiteral("imag"),
                  QStringLiteral("multiplicity")};
  // The largest absolute coordinate of any root, real or imaginary. Using one extent for both axes
  // keeps the origin in the centre and gives them equal ranges.
  double extent = 0;
  for (const auto* roots : {&h.poles, &h.zeros})
    for (const Root& r : *roots)
      extent = std::max({extent, std::abs(r.value.real()), std::abs(r.value.imag())});
  // No roots, or roots only at the origin, would leave an empty range.
  if (extent == 0) extent = 1;
  const double reach = 1.15 * extent;
  auto* x = ValueAxis(chart, Qt::AlignBottom, texts.real, -reach, reach);
  auto* y = ValueAxis(chart, Qt::AlignLeft, texts.imaginary, -reach, reach);
  // Undoes the padding of ValueAxis, so that the lines through the origin run from edge to edge.
  // With a farthest coordinate of 1000, reach is 1150, and the padded range would have been -1265
  // to 1265.
  x->setRange(-reach, reach);
  y->setRange(-reach, reach);
  // The two axes through the origin.
  for (bool horizontal : {true, false}) {
    auto* line = new QLineSeries;
    line->setName(horizontal ? QStringLiteral("Re") : QStringLiteral("Im"));
    line->setColor(Qt::darkGray);
    if (horizontal) {
      line->append(-reach, 0);
      line->append(reach, 0);
    } else {
      line->append(0, -reach);
      line->append(0, reach);
    }
    Attach(chart, line, x, y);
  }
  // 0 for poles and 1 for zeros, following the order of the loop below. The number chooses the
  // name, marker and colour, and is also the first column of the table.
  int kind = 0;
  for (const auto* roots : {&h.poles, &h.zeros}) {
    // One series per point, so that each carries its own label.
    for (const Root& r : *roots) {
      auto* point = new QScatterSeries;
      point->setName(kind == 0 ? texts.pole : texts.zero);
      point->setMarkerShape(kind == 0 ? QScatterSeries::MarkerShapeRectangle
                                      : QScatterSeries::MarkerShapeCircle);
      point->setMarkerSize(9);
      point->setColor(kind == 0 ? Qt::red : Qt::blue);
      point->append(r.value.real(), r.value.imag());
      QString label = RootLabel(r.value);
      // A double root at -2 reads "-2 (x2)"; it is drawn once, however high its multiplicity.
      if (r.multiplicity > 1) label += QStringLiteral(" (x%1)").arg(r.multiplicity);
      point->setPointLabelsFormat(label);
      point->setPointLabelsVisible(true);
      point->setPointLabelsClipping(false);
      Attach(chart, point, x, y);
      table.rows.push_back({static_cast<double>(kind), r.value.real(), r.value.imag(),
                            static_cast<double>(r.multiplicity)});
    }
    ++kind;
  }
  chart.legend()->hide();
  return table;
}

PlotTable DrawTimeResponse(QChart& chart, const TimeResponse& response, const QString& name,
                           const PlotTexts& texts) {
  PlotTable table;
  table.header = {QStringLiteral("time_s"), QStringLiteral("value")};
  auto* series = new QLineSeries;
  series->setName(name);
  // Starting from 0 keeps the zero line within the value axis, even when all samples lie on one
  // side of it.
  double low = 0, high = 0;
  for (const TimeSample& s : response.samples) {
    series->append(s.time, s.value);
    table.rows.push_back({s.time, s.value});
    low = std::min(low, s.value);
    high = std::max(high, s.value);
  }
  const double stop = response.samples.empty() ? 1 : response.samples.back().time;
  auto* x = ValueAxis(chart, Qt::AlignBottom, texts.time, 0, stop);
  // Time starts exactly at 0 and ends at the last sample, without the padding ValueAxis added; no
  // samples give 0 to 1.
  x->setRange(0, stop);
  auto* y = ValueAxis(chart, Qt::AlignLeft, name, low, high);
  Attach(chart, series, x, y);
  chart.legend()->hide();
  return table;
}

TransferPlot::TransferPlot(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  // The view takes ownership of the chart, and the view is a child of this widget, so neither
  // needs deleting here.
  view_ = new QChartView(new QChart, this);
  view_->setObjectName(objectName + QStringLiteral("View"));
  view_->setRenderHint(QPainter::Antialiasing);
  readout_ = new QLabel(this);
  readout_->setObjectName(objectName + QStringLiteral("Readout"));
  png_ = new QPushButton(QStringLiteral("PNG"), this);
  svg_ = new QPushButton(QStringLiteral("SVG"), this);
  csv_ = new QPushButton(QStringLiteral("CSV"), this);
  // The numbers are the kinds Export understands: 0 PNG, 1 SVG, 2 CSV.
  connect(png_, &QPushButton::clicked, this, [this] { Export(0); });
  connect(svg_, &QPushButton::clicked, this, [this] { Export(1); });
  connect(csv_, &QPushButton::clicked, this, [this] { Export(2); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(readout_, 1);
  buttons->addWidget(png_);
  buttons->addWidget(svg_);
  buttons->addWidget(csv_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
}

QChart* TransferPlot::Chart() const {
  return view_->chart();
}

void TransferPlot::Reset() {
  QChart* chart = view_->chart();
  // Deletes the series too, which also ends their hover connections. Series go before the axes
  // they are attached to.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    // removeAxis hands ownership back to the caller, so the axis would leak without this.
    delete axis;
  }
  table_ = {};
  readout_->clear();
}

// Connects the series in the chart at this moment, so it must follow the drawing and be called
// once for each; a second call would connect the same series twice.
void TransferPlot::ConnectHover() {
  for (QAbstractSeries* series : view_->chart()->series()) {
    auto* xy = qobject_cast<QXYSeries*>(series);
    if (!xy) continue;
    connect(xy, &QXYSeries::hovered, this, [this, xy](const QPointF& at, bool state) {
      // Leaving a series keeps the last values in the read-out.
      if (!state) return;
      readout_->setText(xy->name() + QStringLiteral(": ") + QString::number(at.x(), 'g', 6) +
                        QStringLiteral(", ") + QString::number(at.y(), 'g', 6));
    });
  }
}

bool TransferPlot::ExportPng(const QString& path) const {
  return view_->grab().save(path, "PNG");
}

bool TransferPlot::ExportSvg(const QString& path) const {
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(view_->size());
  // A view box equal to the size makes one SVG unit one pixel of the view.
  generator.setViewBox(QRect(QPoint(0, 0), view_->size()));
  generator.setTitle(objectName());
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  view_->render(&painter);
  // The file counts as written only once the painter has closed the drawing and the file is there.
  return painter.end() && QFile::exists(path);
}

bool TransferPlot::ExportCsv(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&file);
  out << table_.header.join(QLatin1Char(',')) << '\n';
  for (const auto& row : table_.rows) {
    QStringList cells;
    // Seventeen significant digits bring a double back exactly when read. QString::number writes a
    // decimal point in every locale, so the commas only separate cells.
    for (double v : row) cells << QString::number(v, 'g', 17);
    out << cells.join(QLatin1Char(',')) << '\n';
  }
  // The stream buffers its text, so a write error may show up in the file only after the flush.
  out.flush();
  return file.error() == QFile::NoError;
}

void TransferPlot::SetButtonTexts(const QString& png, const QString& svg, const QString& csv,
                                  const QString& failed) {
  failed_ = failed;
  png_->setText(png);
  svg_->setText(svg);
  csv_->setText(csv);
}

// kind indexes filters, so it must be 0, 1 or 2. An empty path means the dialog was cancelled and
// leaves the read-out as it was; a failed export shows its message there.
void TransferPlot::Export(int kind) {
  static const char* filters[] = {"PNG (*.png)", "SVG (*.svg)", "CSV (*.csv)"};
  const QString path = QFileDialog::getSaveFileName(this, QString(), objectName(),
                                                    QString::fromLatin1(filters[kind]));
  if (path.isEmpty()) return;
  const bool done = kind == 0 ? ExportPng(path) : kind == 1 ? ExportSvg(path) : ExportCsv(path);
  if (!done) readout_->setText(failed_.arg(path));
}

}  // namespace kes::gui
