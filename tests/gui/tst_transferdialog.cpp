// The transfer dialog offscreen: each plot's axes cover its data, the pole-zero map holds the
// origin and labels every point, the CSV export holds H evaluated at its frequencies, and the
// symbolic values table feeds the numbers.
#include <QComboBox>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <cmath>
#include <complex>
#include <numbers>

#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "support/RecordingMessages.h"
#include "transfer/TransferDialog.h"

using kes::gui::TransferDialog;

namespace {

// A series RLC from V1 with a load: two complex poles; v(a), between R1 and L1, has zeros too.
const char* kNetlist =
    "rlc\nV1 in 0 DC 0 AC 1\nR1 in a 100\nL1 a out 10m\nC1 out 0 1u\nR2 out 0 1k\n.end\n";

struct Fixture {
  kes::LoadedCircuit loaded;
  kes::test::RecordingMessages messages;

  Fixture() {
    auto read = kes::LoadCircuitFromText("rlc.cir", kNetlist, kes::LoadPurpose::AnalysisOnly);
    loaded = std::move(std::get<kes::LoadedCircuit>(read));
  }
  std::string Node(const std::string& net) const {
    for (const auto& [name, key] : loaded.import->nodeNames)
      if (name == net) return key;
    return net;
  }
};

bool Run(TransferDialog& dialog) {
  dialog.Compute();
  return QTest::qWaitFor([&] { return !dialog.Working(); }, 30000) && dialog.Report();
}

// H(j 2 pi f) from the exact coefficients, by Horner in long double.
std::complex<long double> Exact(const kes::TransferFunction& h, double f) {
  const std::complex<long double> s(0, 2 * std::numbers::pi_v<long double> * f);
  auto Horner = [&](const std::vector<kes::Integer>& c) {
    std::complex<long double> v = 0;
    for (auto it = c.rbegin(); it != c.rend(); ++it)
      v = v * s + static_cast<long double>(fmpz_get_d(it->get()));
    return v;
  };
  return Horner(h.numeratorCoefficients) / Horner(h.denominatorCoefficients);
}

template <class Axis>
Axis* AxisOf(QChart* chart, Qt::Orientation orientation) {
  const auto axes = chart->axes(orientation);
  return axes.isEmpty() ? nullptr : qobject_cast<Axis*>(axes.front());
}

QList<QStringList> ReadCsv(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly | QIODevice::Text);
  QList<QStringList> rows;
  while (!file.atEnd()) rows << QString::fromUtf8(file.readLine()).trimmed().split(',');
  return rows;
}

}  // namespace

class TestTransferDialog : public QObject {
  Q_OBJECT
 private slots:
  void plotsCoverTheirData() {
    Fixture f;
    TransferDialog dialog(*f.loaded.circuit, false, nullptr, f.messages);
    dialog.NodeBox()->setCurrentText(QString::fromStdString(f.Node("a")));
    QVERIFY(Run(dialog));
    const kes::gui::TransferReport& report = *dialog.Report();
    QVERIFY(report.haveNumbers);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(report.form.poles.size(), size_t(2));

    // Bode: a log axis over the suggested range, the magnitude and phase axes around the data.
    for (int plot : {0, 1}) {
      QChart* chart = dialog.Plot(plot)->Chart();
      auto* x = AxisOf<QLogValueAxis>(chart, Qt::Horizontal);
      auto* y = AxisOf<QValueAxis>(chart, Qt::Vertical);
      QVERIFY(x && y);
      QCOMPARE(x->min(), report.low);
      QCOMPARE(x->max(), report.high);
      for (const kes::ResponsePoint& p : report.bode) {
        const double v = plot == 0 ? p.db : p.phase;
        QVERIFY(y->min() <= v && v <= y->max());
      }
    }
    // A decade beyond the outermost pole or zero.
    double lowest = 1e300, highest = 0;
    for (const auto* roots : {&report.form.poles, &report.form.zeros})
      for (const kes::Root& r : *roots) {
        const double hz = std::abs(r.value) / (2 * std::numbers::pi);
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
      }
    QVERIFY(std::abs(report.low - lowest / 10) < 1e-9 * lowest);
    QVERIFY(std::abs(report.high - highest * 10) < 1e-9 * highest);

    // The pole-zero map: the origin inside both ranges, the two axes drawn through it, and one
    // labelled series per pole or zero.
    QChart* map = dialog.Plot(2)->Chart();
    auto* re = AxisOf<QValueAxis>(map, Qt::Horizontal);
    auto* im = AxisOf<QValueAxis>(map, Qt::Vertical);
    QVERIFY(re && im);
    QVERIFY(re->min() < 0 && re->max() > 0 && im->min() < 0 && im->max() > 0);
    int lines = 0, labelled = 0;
    for (QAbstractSeries* s : map->series()) {
      if (auto* line = qobject_cast<QLineSeries*>(s); line && !qobject_cast<QScatterSeries*>(s)) {
        const auto points = line->points();
        QVERIFY(points.front().x() == 0 || points.front().y() == 0);
        ++lines;
      } else if (auto* point = qobject_cast<QScatterSeries*>(s)) {
        QVERIFY(point->pointLabelsVisible());
        QVERIFY(!point->pointLabelsFormat().isEmpty());
        const QPointF at = point->points().front();
        QVERIFY(re->min() <= at.x() && at.x() <= re->max());
        QVERIFY(im->min() <= at.y() && at.y() <= im->max());
        ++labelled;
      }
    }
    QCOMPARE(lines, 2);
    QCOMPARE(labelled, static_cast<int>(report.form.poles.size() + report.form.zeros.size()));

    // Step and impulse: time from 0 to five time constants of the slowest pole.
    for (int plot : {3, 4}) {
      auto* t = AxisOf<QValueAxis>(dialog.Plot(plot)->Chart(), Qt::Horizontal);
      QVERIFY(t);
      QCOMPARE(t->min(), 0.0);
      QCOMPARE(t->max(), report.stop);
    }
  }

  void exportsHoldTheNumbers() {
    Fixture f;
    TransferDialog dialog(*f.loaded.circuit, true, nullptr, f.messages);
    dialog.NodeBox()->setCurrentText(QString::fromStdString(f.Node("out")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(Run(dialog));
    const kes::TransferFunction& h = dialog.Report()->numeric;
    // The chosen frequencies, "10, 100, 1k, 10k", in the table with their gains.
    const std::vector<kes::ResponsePoint>& chosen = dialog.Report()->chosen;
    QCOMPARE(chosen.size(), size_t(4));
    QCOMPARE(chosen[2].frequency, 1000.0);
    QCOMPARE(dialog.ChosenTable()->rowCount(), 4);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("bode.csv"));
    QVERIFY(dialog.Plot(0)->ExportCsv(csv));
    const QList<QStringList> rows = ReadCsv(csv);
    QCOMPARE(rows.front(), (QStringList{"frequency_hz", "magnitude_db"}));
    QCOMPARE(rows.size(), 401);
    for (int k = 1; k < rows.size(); k += 20) {
      const double hz = rows[k][0].toDouble();
      const double db = 20 * std::log10(static_cast<double>(std::abs(Exact(h, hz))));
      QVERIFY2(std::abs(rows[k][1].toDouble() - db) < 1e-9, qPrintable(rows[k].join(',')));
    }
    const QString png = dir.filePath(QStringLiteral("bode.png"));
    const QString svg = dir.filePath(QStringLiteral("map.svg"));
    QVERIFY(dialog.Plot(0)->ExportPng(png));
    QVERIFY(!QImage(png).isNull());
    QVERIFY(dialog.Plot(2)->ExportSvg(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<svg"));
    // Read back by Qt's SVG renderer, at the size of the view it drew.
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox().size(), dialog.Plot(2)->View()->size());
  }

  void symbolicValuesAreAskedFor() {
    Fixture f;
    TransferDialog dialog(*f.loaded.circuit, false, nullptr, f.messages);
    dialog.NodeBox()->setCurrentText(QString::fromStdString(f.Node("out")));
    // Prefilled from the parts; a value given there replaces the part's for the numbers.
    QTableWidget* values = dialog.ValuesTable();
    int r2 = -1;
    for (int row = 0; row < values->rowCount(); ++row)
      if (values->item(row, 0)->text() == QStringLiteral("R2")) r2 = row;
    QVERIFY(r2 >= 0);
    QCOMPARE(values->item(r2, 1)->text(), QStringLiteral("1000"));
    values->item(r2, 1)->setText(QStringLiteral("100"));
    QVERIFY(Run(dialog));
    const kes::gui::TransferReport& report = *dialog.Report();
    QVERIFY(!report.shown.Numeric());
    // With R2 = 100: the DC gain of the divider is 100 / 200.
    QCOMPARE(report.numeric.dcGain, std::string("1/2"));
    QCOMPARE(report.shown.dcGain, std::string("R2/(R1 + R2)"));
  }

  void refusalIsShown() {
    Fixture f;
    TransferDialog dialog(*f.loaded.circuit, true, nullptr, f.messages);
    dialog.KindBox()->setCurrentIndex(3);  // an impedance
    dialog.NodeBox()->setCurrentText(QString::fromStdString(f.Node("out")));
    dialog.ReferenceBox()->setCurrentText(QString::fromStdString(f.Node("out")));
    dialog.Compute();
    QVERIFY(QTest::qWaitFor([&] { return !dialog.Working(); }, 30000));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown.front().text.starts_with("Transfer_SameNodes"));
  }
};

QTEST_MAIN(TestTransferDialog)
#include "tst_transferdialog.moc"
