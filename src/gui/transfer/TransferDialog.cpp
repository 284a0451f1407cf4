/*
 * Computes a circuit's transfer function on a worker thread and shows it as an equation, gains,
 * tables and five plots. Compute gathers the choices from the widgets into a TransferAsk, the
 * worker turns that into a TransferReport, and the thread's finished signal brings the report back
 * to the dialog's thread for Show or Failed. The worker touches no widget: it gets a copy of the
 * request, pointers to the circuit and texts, and shares the stop flag and the result. One worker
 * runs at a time, and worker_ stays set until its finished signal has been handled.
 */
#include "transfer/TransferDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

#include "fileformat/SpiceValue.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsPart.h"
#include "platform/QtMessageService.h"
#include "typeset/EquationPicture.h"

namespace kes::gui {

// Returns early, with the later fields left at their defaults, when the transfer function fails,
// when no numeric form can be had, or when the run is cancelled before the time responses. Callers
// therefore check shown.Ok() first and haveNumbers before using the form or the curves.
TransferReport ComputeTransferReport(const Circuit& circuit, const TransferAsk& ask,
                                     const ITextSource* texts, const std::atomic<bool>* cancel) {
  TransferReport report;
  report.shown = ComputeTransfer(circuit, ask.request, texts, cancel);
  if (!report.shown.Ok()) return report;
  report.numeric = report.shown;
  // Poles, zeros and curves need numbers, so a symbolic result is followed by a second run that
  // asks for them; a numeric one serves for both.
  if (!report.shown.Numeric()) {
    TransferRequest numbers = ask.request;
    numbers.numeric = true;
    report.numeric = ComputeTransfer(circuit, numbers, texts, cancel);
  }
  report.haveNumbers = report.numeric.Numeric();
  if (!report.haveNumbers) return report;
  report.form =
      FactoredForm(report.numeric.numeratorCoefficients, report.numeric.denominatorCoefficients);
  const auto [low, high] = SuggestedFrequencyRange(report.form);
  // The lower bound is settled first because the upper one is tested against it. With 1000 and 100
  // typed, 100 is not above 1000, so the top becomes the suggested bound or 10000, whichever is
  // larger.
  report.low = ask.low > 0 ? ask.low : low;
  report.high = ask.high > report.low ? ask.high : std::max(high, report.low * 10);
  report.bode = FrequencyResponse(report.form, LogGrid(report.low, report.high, ask.bodePoints));
  report.chosen = FrequencyResponse(report.form, ask.frequencies);
  report.stop = SuggestedTimeRange(report.form);
  // A report returned here still has a good shown part, so its state alone does not reveal the
  // cancellation.
  if (cancel && cancel->load()) return report;
  report.step = StepResponse(report.form, report.stop, ask.timePoints);
  report.impulse = ImpulseResponse(report.form, report.stop, ask.timePoints);
  return report;
}

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QString Num(double value) {
  return QString::number(value, 'g', 6);
}

// An exact root keeps its own text. Otherwise the sign of the imaginary part is written apart from
// its absolute value: -3-4j becomes "-3 - 4j", and a real root gets no j part.
QString RootText(const Root& r) {
  if (r.exact) return Q(r.text);
  QString text = Num(r.value.real());
  if (r.value.imag() != 0)
    text += (r.value.imag() < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
            Num(std::abs(r.value.imag())) + QStringLiteral("j");
  return text;
}

// Numbers as the netlist reader takes them: 1k, 4.7u, 1meg, 1e3 (m is milli).
std::vector<double> ReadFrequencies(const QString& text) {
  std::vector<double> out;
  for (const QString& word :
       text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
    const std::optional<std::string> plain = SpiceValueText(word.toStdString());
    if (!plain) continue;
    const double value = std::strtod(plain->c_str(), nullptr);
    // Unusable words are dropped without a message, and the order typed is kept: "0, 1k, 50" gives
    // 1000 and 50.
    if (value > 0 && std::isfinite(value)) out.push_back(value);
  }
  return out;
}

}  // namespace

TransferDialog::TransferDialog(const Circuit& circuit, bool numeric, const ITextSource* texts,
                               IMessageService& messages, QWidget* parent)
    : QDialog(parent), circuit_(circuit), numeric_(numeric), texts_(texts), messages_(messages) {
  setObjectName(QStringLiteral("TransferDialog"));
  setWindowTitle(T("Transfer_Title"));
  input_ = new QComboBox;
  input_->setObjectName(QStringLiteral("cmbInput"));
  for (const std::string& name : TransferInputs(circuit)) input_->addItem(Q(name));
  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("cmbKind"));
  // The order of these keys fixes the indexes 0 to 3 by which KindChanged, Compute and Show tell
  // the kinds apart.
  for (const char* key :
       {"Transfer_NodeVoltage", "Transfer_NodePair", "Transfer_PartCurrent", "Transfer_Impedance"})
    kind_->addItem(T(key));
  node_ = new QComboBox;
  node_->setObjectName(QStringLiteral("cmbNode"));
  reference_ = new QComboBox;
  reference_->setObjectName(QStringLiteral("cmbReference"));
  std::set<std::string> seen;
  std::vector<std::string> nodes;
  for (const clsNode& n : circuit.Nodes) {
    const std::string name = NodeVoltageName(n, circuit.Parts);
    // Nodes that share a voltage name are listed once, at the place of the first.
    if (seen.insert(name).second) nodes.push_back(name);
  }
  // Ground first among the references, as the usual choice.
  std::stable_partition(nodes.begin(), nodes.end(), [](const std::string& n) { return n == "0"; });
  for (const std::string& n : nodes) {
    // Ground is offered as a reference but not as an output. Being added first, it also becomes
    // the reference box's current item.
    if (n != "0") node_->addItem(Q(n));
    reference_->addItem(Q(n));
  }
  part_ = new QComboBox;
  part_->setObjectName(QStringLiteral("cmbPart"));
  for (const clsPart& p : circuit.Parts)
    if (p.IsClass("R") || p.IsClass("L") || p.IsClass("C")) part_->addItem(Q(p.Key));
  frequencies_ = new QLineEdit(QStringLiteral("10, 100, 1k, 10k"));
  frequencies_->setObjectName(QStringLiteral("txtFrequencies"));
  low_ = new QLineEdit;
  low_->setObjectName(QStringLiteral("txtLow"));
  high_ = new QLineEdit;
  high_->setObjectName(QStringLiteral("txtHigh"));
  auto* range = new QHBoxLayout;
  range->addWidget(low_);
  range->addWidget(high_);

  values_ = new QTableWidget(0, 2);
  values_->setObjectName(QStringLiteral("tblValues"));
  values_->horizontalHeader()->setStretchLastSection(true);
  values_->verticalHeader()->hide();
  values_->horizontalHeader()->hide();
  for (const TransferValue& v : TransferValues(circuit)) {
    const int row = values_->rowCount();
    values_->insertRow(row);
    auto* name = new QTableWidgetItem(Q(v.part));
    // Compute reads the name back as the key of the value, so only the value column may be edited.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    values_->setItem(row, 0, name);
    values_->setItem(row, 1, new QTableWidgetItem(Q(v.value)));
  }

  compute_ = new QPushButton(T("Transfer_Compute"));
  compute_->setObjectName(QStringLiteral("btnCompute"));
  compute_->setDefault(true);
  cancel_ = new QPushButton(T("Transfer_Cancel"));
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  cancel_->setEnabled(false);
  progress_ = new QProgressBar;
  // A range from 0 to 0 makes the bar a busy indicator, as the work reports no progress.
  progress_->setRange(0, 0);
  progress_->setVisible(false);
  connect(compute_, &QPushButton::clicked, this, &TransferDialog::Compute);
  connect(cancel_, &QPushButton::clicked, this, &TransferDialog::Cancel);
  // Connected only once the kinds are in the list: adding the first item changes the index, and
  // KindChanged would then have met node_, reference_ and part_ while still null. The call at the
  // end of the constructor sets the first state instead.
  connect(kind_, &QComboBox::currentIndexChanged, this, &TransferDialog::KindChanged);

  auto* form = new QFormLayout;
  form->addRow(T("Transfer_Input"), input_);
  form->addRow(T("Transfer_Output"), kind_);
  form->addRow(QString(), node_);
  form->addRow(QString(), reference_);
  form->addRow(QString(), part_);
  form->addRow(T("Transfer_Frequencies"), frequencies_);
  form->addRow(T("Transfer_Range"), range);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(compute_);
  buttons->addWidget(cancel_);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(new QLabel(T("Transfer_Values")));
  left->addWidget(values_, 1);
  left->addLayout(buttons);
  left->addWidget(progress_);

  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("lblPicture"));
  auto* pictureScroll = new QScrollArea;
  pictureScroll->setWidget(picture_);
  pictureScroll->setWidgetResizable(true);
  pictureScroll->setMinimumHeight(70);
  gains_ = new QLabel;
  gains_->setObjectName(QStringLiteral("lblGains"));
  gains_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  gains_->setWordWrap(true);
  roots_ = new QTableWidget(0, 4);
  roots_->setObjectName(QStringLiteral("tblRoots"));
  roots_->setHorizontalHeaderLabels(
      {QString(), QString(), QStringLiteral("f0 (Hz)"), QStringLiteral("Q")});
  roots_->horizontalHeader()->setStretchLastSection(true);
  roots_->verticalHeader()->hide();
  chosen_ = new QTableWidget(0, 3);
  chosen_->setObjectName(QStringLiteral("tblChosen"));
  chosen_->setHorizontalHeaderLabels(
      {T("Transfer_Frequency"), T("Transfer_Magnitude"), T("Transfer_Phase")});
  chosen_->horizontalHeader()->setStretchLastSection(true);
  chosen_->verticalHeader()->hide();
  auto* tables = new QHBoxLayout;
  tables->addWidget(roots_);
  tables->addWidget(chosen_);

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("tabPlots"));
  // The position in both arrays is the plot's index in plots_, and Show draws into the plots by
  // that index, so the three must change together.
  const char* names[] = {"plotMagnitude", "plotPhase", "plotPoleZero", "plotStep", "plotImpulse"};
  const char* titles[] = {"Transfer_Magnitude", "Transfer_Phase", "Transfer_PoleZeroMap",
                          "Transfer_Step", "Transfer_ImpulseResponse"};
  for (int k = 0; k < 5; ++k) {
    plots_[k] = new TransferPlot(QString::fromLatin1(names[k]));
    plots_[k]->SetButtonTexts(T("Transfer_ExportPng"), T("Transfer_ExportSvg"),
                              T("Transfer_ExportCsv"), T("Transfer_ExportFailed"));
    tabs_->addTab(plots_[k], T(titles[k]));
  }
  auto* right = new QVBoxLayout;
  right->addWidget(pictureScroll);
  right->addWidget(gains_);
  right->addLayout(tables);
  right->addWidget(tabs_, 3);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 3);
  resize(1100, 760);
  KindChanged();
}

// The worker reads the circuit and the texts through bare pointers, so the dialog asks it to stop
// and then blocks until it has ended. The wait lasts until the computation returns.
TransferDialog::~TransferDialog() {
  if (worker_) {
    stop_->store(true);
    worker_->wait();
  }
}

QString TransferDialog::T(const char* key) const {
  return DisplayText(TextOrKey(texts_, key));
}

// Kind 0 shows the node alone, 1 the node and its reference, 2 the part, and 3 the node and
// reference with the input disabled, since an impedance is not taken from an input.
void TransferDialog::KindChanged() {
  const int kind = kind_->currentIndex();
  input_->setEnabled(kind != 3);
  node_->setVisible(kind != 2);
  reference_->setVisible(kind == 1 || kind == 3);
  part_->setVisible(kind == 2);
  if (kind == 3 && reference_->currentIndex() < 0) reference_->setCurrentIndex(0);
}

void TransferDialog::Compute() {
  // A second call during a run is ignored; it would otherwise overwrite worker_ and stop_ while
  // the first thread still used its own.
  if (worker_) return;
  TransferAsk ask;
  TransferRequest& r = ask.request;
  const int kind = kind_->currentIndex();
  r.input = input_->currentText().toStdString();
  r.output = kind == 1   ? TransferOutput::NodePair
             : kind == 2 ? TransferOutput::PartCurrent
                         : TransferOutput::NodeVoltage;
  // Impedance has no output value of its own: it goes out as NodeVoltage with this flag set.
  r.impedance = kind == 3;
  r.node = node_->currentText().toStdString();
  r.reference = reference_->currentText().toStdString();
  r.part = part_->currentText().toStdString();
  r.numeric = numeric_;
  for (int row = 0; row < values_->rowCount(); ++row)
    r.values[values_->item(row, 0)->text().toStdString()] =
        values_->item(row, 1)->text().trimmed().toStdString();
  ask.frequencies = ReadFrequencies(frequencies_->text());
  const std::vector<double> low = ReadFrequencies(low_->text());
  const std::vector<double> high = ReadFrequencies(high_->text());
  // Only the first usable number in each box counts; 0 leaves the bound to ComputeTransferReport.
  ask.low = low.empty() ? 0 : low.front();
  ask.high = high.empty() ? 0 : high.front();

  // Each run gets a new flag, so a cancellation of the previous run cannot stop this one.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  auto result = std::make_shared<TransferReport>();
  const Circuit* circuit = &circuit_;
  const ITextSource* texts = texts_;
  std::shared_ptr<std::atomic<bool>> stop = stop_;
  // The lambda captures copies and shared pointers, not the dialog. The result is written by the
  // worker alone until the thread has finished, and read by the dialog only afterwards, so it
  // needs no lock.
  worker_ = QThread::create([circuit, ask, texts, stop, result] {
    *result = ComputeTransferReport(*circuit, ask, texts, stop.get());
    ReleaseThreadCaches();
  });
  // With the dialog as context object, this runs in the dialog's thread, where widgets may be
  // touched, and is dropped once the dialog is gone.
  connect(worker_, &QThread::finished, this, [this, result] {
    worker_->deleteLater();
    // Cleared before Finished is emitted, so that a slot on that signal sees Working() as false
    // and may call Compute again.
    worker_ = nullptr;
    compute_->setEnabled(true);
    cancel_->setEnabled(false);
    progress_->setVisible(false);
    // The flag is tested too, because a run cancelled late can still carry a good shown part;
    // Failed then reports the cancellation.
    if (result->shown.Ok() && !stop_->load())
      Show(std::move(*result));
    else
      Failed(result->shown);
    emit Finished();
  });
  compute_->setEnabled(false);
  cancel_->setEnabled(true);
  progress_->setVisible(true);
  worker_->start();
}

// Only raises the flag and returns at once. The buttons change back when the worker has ended and
// its finished signal arrives; before the first run there is no flag and nothing happens.
void TransferDialog::Cancel() {
  if (stop_) stop_->store(true);
}

// A cancellation the user asked for is noted in the gains label, without a message box. The
// tables, plots and report_ are not touched here and keep what the last successful run put there.
void TransferDialog::Failed(const TransferFunction& h) {
  if (h.fault == TransferFault::Cancelled || (stop_ && stop_->load())) {
    gains_->setText(T("Transfer_Cancelled"));
    return;
  }
  // A refusal that brings its own text is shown with that text; other faults use the text for
  // their key, followed by a space and the detail if there is one.
  std::string text =
      h.fault == TransferFault::Refused && !h.message.text.empty()
          ? h.message.text
          : TextOrKey(texts_, TransferFaultKey(h.fault)) + (h.detail.empty() ? "" : " " + h.detail);
  messages_.Show({text, TextOrKey(texts_, "Transfer_Title"), MsgIcon::Exclamation, MsgButtons::Ok});
}

// Takes the report by value because it ends up in report_, which Report() hands out.
void TransferDialog::Show(TransferReport report) {
  const TransferFunction& h = report.shown;
  const bool impedance = kind_->currentIndex() == 3;
  const std::string equation = std::string(impedance ? "Z" : "H") + " = " + h.expression;
  const QImage picture = TypesetEquationImage(equation, messages_);
  // If the equation could not be typeset, the label shows it as plain text.
  if (picture.isNull())
    picture_->setText(Q(equation));
  else
    picture_->setPixmap(QPixmap::fromImage(picture));
  QString gains = T("Transfer_DcGain") + QStringLiteral(": ") + Q(h.dcGain) +
                  QStringLiteral("    ") + T("Transfer_HfGain") + QStringLiteral(": ") +
                  Q(h.hfGain);
  // Names what stood in the way of numbers: the first symbol left over if the numeric run
  // succeeded, otherwise that run's detail.
  if (!report.haveNumbers) {
    gains +=
        QStringLiteral("\n") + T("Transfer_NoNumbers") + QStringLiteral(" ") +
        Q(report.numeric.Ok() && !report.numeric.symbols.empty() ? report.numeric.symbols.front()
                                                                 : report.numeric.detail);
  }
  if (report.impulse.impulsesAtZero) gains += QStringLiteral("\n") + T("Transfer_ImpulsesAtZero");
  gains_->setText(gains);

  roots_->setRowCount(0);
  int kind = 0;
  // Poles are listed before zeros; kind is 0 during the first pass and 1 during the second, and
  // here has nothing to do with the kind box.
  for (const auto* roots : {&report.form.poles, &report.form.zeros}) {
    for (const Root& r : *roots) {
      const int row = roots_->rowCount();
      roots_->insertRow(row);
      QString what = T(kind == 0 ? "Transfer_Pole" : "Transfer_Zero");
      if (r.multiplicity > 1) what += QStringLiteral(" (x%1)").arg(r.multiplicity);
      if (r.exact) what += QStringLiteral(" (") + T("Transfer_Exact") + QStringLiteral(")");
      roots_->setItem(row, 0, new QTableWidgetItem(what));
      roots_->setItem(row, 1, new QTableWidgetItem(RootText(r)));
      // Real roots leave the last two columns empty. For complex ones the angular frequency is
      // turned into hertz: an omega0 of 6283.19 shows as 1000.
      if (r.value.imag() != 0) {
        const Resonance res = ResonanceOf(r.value);
        roots_->setItem(row, 2, new QTableWidgetItem(Num(res.omega0 / (2 * std::numbers::pi))));
        roots_->setItem(row, 3, new QTableWidgetItem(Num(res.q)));
      }
    }
    ++kind;
  }
  chosen_->setRowCount(0);
  for (const ResponsePoint& p : report.chosen) {
    const int row = chosen_->rowCount();
    chosen_->insertRow(row);
    chosen_->setItem(row, 0, new QTableWidgetItem(Num(p.frequency)));
    chosen_->setItem(row, 1, new QTableWidgetItem(Num(p.db)));
    chosen_->setItem(row, 2, new QTableWidgetItem(Num(p.phase)));
  }

  PlotTexts texts;
  texts.frequency = T("Transfer_Frequency");
  texts.magnitude = T("Transfer_Magnitude");
  texts.phase = T("Transfer_Phase");
  texts.real = T("Transfer_Real");
  texts.imaginary = T("Transfer_Imaginary");
  texts.time = T("Transfer_Time");
  texts.step = T("Transfer_Step");
  texts.impulse = T("Transfer_ImpulseResponse");
  texts.pole = T("Transfer_Pole");
  texts.zero = T("Transfer_Zero");
  // Runs for all the plots, even when there are no numbers to draw, and has to come before the
  // drawing.
  for (TransferPlot* plot : plots_) plot->Reset();
  if (report.haveNumbers) {
    plots_[0]->SetTable(DrawBodeMagnitude(*plots_[0]->Chart(), report.bode, texts));
    plots_[1]->SetTable(DrawBodePhase(*plots_[1]->Chart(), report.bode, texts));
    plots_[2]->SetTable(DrawPoleZeroMap(*plots_[2]->Chart(), report.form, texts));
    plots_[3]->SetTable(DrawTimeResponse(*plots_[3]->Chart(), report.step, texts.step, texts));
    plots_[4]->SetTable(
        DrawTimeResponse(*plots_[4]->Chart(), report.impulse, texts.impulse, texts));
    for (TransferPlot* plot : plots_) plot->ConnectHover();
    // The range used is written back, so the next Compute takes it as typed. Emptying a box brings
    // the suggested bound back.
    low_->setText(Num(report.low));
    high_->setText(Num(report.high));
  }
  // Must stay last: h refers into report, which is moved from here.
  report_ = std::move(report);
}

}  // namespace kes::gui
