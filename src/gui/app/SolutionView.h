#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "solve/ExactSolution.h"
#include "solve/ModeSearch.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace kes {
class Session;
class SolveJob;
}  // namespace kes

namespace kes::gui {

class QtClipboard;

// The third result tab: the exact solution of the last analysis, each unknown typeset, with its
// partial fractions and v(t) under it, the checks of the diodes' and transistors' modes, and the
// search for consistent modes. Solving runs on a worker; while it runs a progress bar and Cancel
// take the place of the buttons, and the window goes on responding.
class SolutionView : public QWidget {
  Q_OBJECT
 public:
  SolutionView(Session& session, QtClipboard& clipboard, QWidget* parent = nullptr);
  ~SolutionView() override;

  // Runs the analysis again (0 S domain, 1 DC): after consistent modes were applied to the
  // parts, or numeric values chosen for an answer too large.
  void SetReanalyse(std::function<void(int mode)> reanalyse) { reanalyse_ = std::move(reanalyse); }
  void ApplyTexts();
  // The tab was opened, or an analysis ended while it was open: a result not solved yet is
  // solved.
  void Shown();
  // Solves the last result; `only` names the unknowns to solve (empty: all of them).
  void Solve(const std::vector<std::string>& only = {});
  // Solves with numeric values: the option is set and the analysis run again in its mode.
  void SolveNumeric();
  void FindModes();
  void Cancel();
  // Drops running work and what is shown, without a word: a new analysis is under way.
  void Reset();
  void CopyText();
  void CopyMatlab();
  bool Running() const;
  SolveJob& Job() const { return *job_; }

  QPushButton* SolveButton() const { return solve_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* FindModesButton() const { return findModes_; }
  QPushButton* CopyTextButton() const { return copyText_; }
  QPushButton* CopyMatlabButton() const { return copyMatlab_; }
  QProgressBar* ProgressBar() const { return progress_; }
  QLabel* MessageLabel() const { return message_; }
  QListWidget* ModeList() const { return modes_; }
  QListWidget* UnknownChoice() const { return unknowns_; }
  // The text of each shown result line (an unknown, its partial fractions, its v(t)), in order.
  QStringList ShownLines() const;

  // Terms past which an answer is given as text: a picture of it would be unreadable.
  static constexpr std::size_t kTypesetTermLimit = 60;
  // The estimated size past which an answer is not expanded at all.
  static constexpr double kTermLimit = 1e6;

 private:
  void Poll();
  void ShowState();
  void ShowSolution();
  void ShowSearch();
  void ClearShown();
  void AddLine(const std::string& text, bool typeset);
  void SetMessage(const QString& text);
  void Start();
  void SolveChosen();

  Session& session_;
  QtClipboard& clipboard_;
  std::unique_ptr<SolveJob> job_;
  std::function<void(int mode)> reanalyse_;
  std::size_t forgetConnection_ = 0;
  std::vector<ModeAssignment> shownModes_;
  QStringList lines_;

  QPushButton* solve_ = nullptr;
  QPushButton* findModes_ = nullptr;
  QPushButton* copyText_ = nullptr;
  QPushButton* copyMatlab_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* lineBox_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* numeric_ = nullptr;
  QPushButton* chosen_ = nullptr;
  QListWidget* unknowns_ = nullptr;
  QListWidget* modes_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace kes::gui
