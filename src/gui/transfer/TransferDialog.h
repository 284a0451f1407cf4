#pragma once

#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/MessageService.h"
#include "platform/TextSource.h"
#include "transfer/FrequencyResponse.h"
#include "transfer/TransferFunction.h"
#include "transfer/TransferPlots.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QThread;

namespace kes {
class Circuit;
}

namespace kes::gui {

// Everything the dialog shows, worked out away from the window.
struct TransferReport {
  TransferFunction shown;    // as the numeric option asks
  TransferFunction numeric;  // with numbers, for the poles, zeros and plots
  PoleZeroForm form;
  bool haveNumbers = false;
  double low = 0, high = 0;  // the Bode plots' range (Hz)
  std::vector<ResponsePoint> bode;
  std::vector<ResponsePoint> chosen;  // at the frequencies the user chose
  double stop = 0;                    // the time responses' range (s)
  TimeResponse step;
  TimeResponse impulse;
};

struct TransferAsk {
  TransferRequest request;  // request.numeric: the numeric option
  std::vector<double> frequencies;
  double low = 0, high = 0;  // 0: from the poles and zeros
  int bodePoints = 400;
  int timePoints = 1000;
};
TransferReport ComputeTransferReport(const Circuit& circuit, const TransferAsk& ask,
                                     const ITextSource* texts, const std::atomic<bool>* cancel);

// The "Transfer function" dialog: an input and an output chosen from lists, H(s) typeset with
// its gains, poles and zeros, the gain and phase at chosen frequencies, and the Bode magnitude,
// Bode phase, pole-zero map, step and impulse plots. The work runs on a thread of its own; the
// circuit must stay as it is while the dialog is open (it is modal).
class TransferDialog : public QDialog {
  Q_OBJECT
 public:
  TransferDialog(const Circuit& circuit, bool numeric, const ITextSource* texts,
                 IMessageService& messages, QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Starts the work with the choices shown; Finished tells when it is done.
  void Compute();
  void Cancel();
  bool Working() const { return worker_ != nullptr; }
  const std::optional<TransferReport>& Report() const { return report_; }
  TransferPlot* Plot(int index) const { return plots_[index]; }
  QComboBox* InputBox() const { return input_; }
  QComboBox* KindBox() const { return kind_; }
  QComboBox* NodeBox() const { return node_; }
  QComboBox* ReferenceBox() const { return reference_; }
  QComboBox* PartBox() const { return part_; }
  QLineEdit* FrequenciesBox() const { return frequencies_; }
  QTableWidget* ValuesTable() const { return values_; }
  QTableWidget* RootsTable() const { return roots_; }
  QTableWidget* ChosenTable() const { return chosen_; }
  QLabel* GainsLabel() const { return gains_; }

 signals:
  void Finished();

 private:
  QString T(const char* key) const;
  void KindChanged();
  void Show(TransferReport report);
  void Failed(const TransferFunction& h);

  const Circuit& circuit_;
  bool numeric_;
  const ITextSource* texts_;
  IMessageService& messages_;
  QComboBox* input_ = nullptr;
  QComboBox* kind_ = nullptr;
  QComboBox* node_ = nullptr;
  QComboBox* reference_ = nullptr;
  QComboBox* part_ = nullptr;
  QLineEdit* frequencies_ = nullptr;
  QLineEdit* low_ = nullptr;
  QLineEdit* high_ = nullptr;
  QTableWidget* values_ = nullptr;
  QPushButton* compute_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* gains_ = nullptr;
  QTableWidget* roots_ = nullptr;
  QTableWidget* chosen_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  TransferPlot* plots_[5] = {};
  QThread* worker_ = nullptr;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::optional<TransferReport> report_;
};

}  // namespace kes::gui
