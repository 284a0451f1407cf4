#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "transfer/FrequencyResponse.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace kes::gui {

// The numbers behind a plot, as its CSV export writes them.
struct PlotTable {
  QStringList header;
  std::vector<std::vector<double>> rows;
};

// The axis titles and series names of the plots, in the user's language.
struct PlotTexts {
  QString frequency = QStringLiteral("Frequency (Hz)");
  QString magnitude = QStringLiteral("Magnitude (dB)");
  QString phase = QStringLiteral("Phase (degrees)");
  QString real = QStringLiteral("Real part (rad/s)");
  QString imaginary = QStringLiteral("Imaginary part (rad/s)");
  QString time = QStringLiteral("Time (s)");
  QString step = QStringLiteral("Step response");
  QString impulse = QStringLiteral("Impulse response");
  QString pole = QStringLiteral("Pole");
  QString zero = QStringLiteral("Zero");
};

// Each fills an empty chart and returns the numbers it drew.
// Magnitude in dB and unwrapped phase over a logarithmic frequency axis spanning the points;
// the magnitude axis reaches the lowest finite value, with no floor.
PlotTable DrawBodeMagnitude(QChart& chart, const std::vector<ResponsePoint>& response,
                            const PlotTexts& texts);
PlotTable DrawBodePhase(QChart& chart, const std::vector<ResponsePoint>& response,
                        const PlotTexts& texts);
// Both axes through the origin, which the ranges always hold, and each pole (x) and zero (o)
// labelled with its value.
PlotTable DrawPoleZeroMap(QChart& chart, const PoleZeroForm& h, const PlotTexts& texts);
PlotTable DrawTimeResponse(QChart& chart, const TimeResponse& response, const QString& name,
                           const PlotTexts& texts);

// One plot with its hover read-out and its three exports.
class TransferPlot : public QWidget {
  Q_OBJECT
 public:
  TransferPlot(const QString& objectName, QWidget* parent = nullptr);

  QChart* Chart() const;
  QChartView* View() const { return view_; }
  // Clears the chart for a new drawing; the table comes from the Draw function.
  void Reset();
  void SetTable(PlotTable table) { table_ = std::move(table); }
  const PlotTable& Table() const { return table_; }
  // Shows a point's values where the pointer rests on a series.
  void ConnectHover();

  bool ExportPng(const QString& path) const;
  bool ExportSvg(const QString& path) const;
  bool ExportCsv(const QString& path) const;
  // failed: the text shown when an export cannot be written, %1 the file.
  void SetButtonTexts(const QString& png, const QString& svg, const QString& csv,
                      const QString& failed);

 private:
  void Export(int kind);

  QChartView* view_ = nullptr;
  QLabel* readout_ = nullptr;
  QPushButton* png_ = nullptr;
  QPushButton* svg_ = nullptr;
  QPushButton* csv_ = nullptr;
  PlotTable table_;
  QString failed_ = QStringLiteral("%1: ?");
};

}  // namespace kes::gui
