/*
 * Solves the last analysis result exactly, searches for consistent modes, and shows the outcome as
 * messages, lists and equation lines. A button, or the opening of the page through Shown, hands
 * work to the SolveJob; Start then clears the page and runs a timer that calls Poll until the job
 * ends. Poll learns only which kind of work finished: the solution itself is read from the session
 * and the search result from the job. Functions that fill the page begin with ClearShown, so a
 * solution and a search are not shown together. ShowState derives the buttons from the session,
 * the job and the page, so it runs after those have changed.
 */
#include "app/SolutionView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/DocumentFiles.h"
#include "app/Session.h"
#include "app/SessionSolve.h"
#include "app/SolveTexts.h"
#include "localisation/TextSetters.h"
#include "platform/MessageService.h"
#include "platform/QtClipboard.h"
#include "typeset/EquationPicture.h"

namespace kes::gui {

namespace {

// The caption stays empty here; ApplyTexts sets it, so a new captioned button also needs an entry
// in the table there.
QPushButton* Button(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  // The page is narrow: captions shrink with it, the tooltip keeps the whole text.
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return button;
}

bool HasSemiconductor(const Session& session) {
  for (const clsPart& part : session.Parts())
    if (part.IsClass("D") || part.IsClass("NPN") || part.IsClass("PNP")) return true;
  return false;
}

}  // namespace

// The job is created in the initialiser list, before this view connects to ResultForgotten further
// down; keep that order, since the handler there counts on the job having dropped its work.
SolutionView::SolutionView(Session& session, QtClipboard& clipboard, QWidget* parent)
    : QWidget(parent),
      session_(session),
      clipboard_(clipboard),
      job_(std::make_unique<SolveJob>(session)) {
  setObjectName(QStringLiteral("SolutionView"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  solve_ = Button(this, "btnSolve");
  findModes_ = Button(this, "btnFindModes");
  copyText_ = Button(this, "btnCopySolution");
  copyMatlab_ = Button(this, "btnCopySolutionMatlab");
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("SolveProgress"));
  // Poll multiplies the job's progress by the same 1000, so 0.25 puts the bar at 250.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  cancel_ = Button(this, "btnCancelSolve");
  // The casts give the braced list one element type, which the loop needs. While a job runs only
  // the bar and Cancel are visible, so the stretches of 3 and 1 give the bar about three quarters
  // of the row.
  for (QWidget* w : {static_cast<QWidget*>(solve_), static_cast<QWidget*>(findModes_),
                     static_cast<QWidget*>(copyText_), static_cast<QWidget*>(copyMatlab_),
                     static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)})
    row->addWidget(w, w == progress_ ? 3 : 1);
  outer->addLayout(row);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("SolutionScroll"));
  scroll_->setWidgetResizable(true);
  // Created without a parent: setWidget below hands it to the scroll area, which then owns it.
  content_ = new QWidget;
  auto* box = new QVBoxLayout(content_);
  box->setContentsMargins(4, 2, 4, 2);
  message_ = new QLabel(content_);
  message_->setObjectName(QStringLiteral("SolutionMessage"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box->addWidget(message_);
  auto* choices = new QHBoxLayout;
  numeric_ = Button(content_, "btnSolveNumeric");
  chosen_ = Button(content_, "btnSolveChosen");
  choices->addWidget(numeric_);
  choices->addWidget(chosen_);
  box->addLayout(choices);
  unknowns_ = new QListWidget(content_);
  unknowns_->setObjectName(QStringLiteral("SolveUnknownChoice"));
  box->addWidget(unknowns_);
  modes_ = new QListWidget(content_);
  modes_->setObjectName(QStringLiteral("ConsistentModes"));
  box->addWidget(modes_);
  // The result lines have a layout of their own, so that ClearShown can empty it without touching
  // the message, the choice buttons or the lists above.
  lineBox_ = new QVBoxLayout;
  lineBox_->setSpacing(4);
  box->addLayout(lineBox_);
  box->addStretch(1);
  scroll_->setWidget(content_);
  outer->addWidget(scroll_, 1);

  timer_ = new QTimer(this);
  timer_->setInterval(30);
  connect(timer_, &QTimer::timeout, this, &SolutionView::Poll);
  // The lambda drops the checked flag that clicked sends, which is no list of names for Solve.
  connect(solve_, &QPushButton::clicked, this, [this] { Solve(); });
  connect(cancel_, &QPushButton::clicked, this, &SolutionView::Cancel);
  connect(findModes_, &QPushButton::clicked, this, &SolutionView::FindModes);
  connect(copyText_, &QPushButton::clicked, this, &SolutionView::CopyText);
  connect(copyMatlab_, &QPushButton::clicked, this, &SolutionView::CopyMatlab);
  connect(numeric_, &QPushButton::clicked, this, &SolutionView::SolveNumeric);
  connect(chosen_, &QPushButton::clicked, this, &SolutionView::SolveChosen);
  connect(modes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Row i of the list stands for shownModes_[i]; ShowSearch fills both in the same order.
    const int index = modes_->row(item);
    if (index < 0 || static_cast<std::size_t>(index) >= shownModes_.size()) return;
    // Copied, because ClearShown empties shownModes_ and the queued step runs later. With this as
    // its context object, the step is dropped if the view is destroyed first.
    const ModeAssignment chosen = shownModes_[static_cast<std::size_t>(index)];
    // Applied once the click is over: the change clears the list that sent it.
    QTimer::singleShot(0, this, [this, chosen] {
      job_->ClearSearch();
      ApplyModes(session_, chosen);
      // The argument is an analysis mode as a number; in the numbering of MainForm::RunAnalysis, 1
      // is DC.
      if (reanalyse_) reanalyse_(1);
    });
  });
  // The job drops its work first (it listens too); what was shown goes with the result.
  forgetConnection_ = session_.ResultForgotten.Connect([this] {
    job_->ClearSearch();
    ClearShown();
    ShowState();
  });
  ApplyTexts();
  // Hides the message, the two choice buttons and both lists, which nothing has hidden so far.
  ClearShown();
  ShowState();
}

// The connected callback captures this, so it must be gone before the members are; the session
// therefore has to outlive the view.
SolutionView::~SolutionView() {
  timer_->stop();
  session_.ResultForgotten.Disconnect(forgetConnection_);
}

void SolutionView::ApplyTexts() {
  const std::pair<QPushButton*, const char*> captions[] = {
      {solve_, "Solve_Button"},        {findModes_, "Solve_FindModes"},
      {copyText_, "Solve_CopyText"},   {copyMatlab_, "Solve_CopyMatlab"},
      {cancel_, "Solve_Cancel"},       {numeric_, "Solve_NumericValues"},
      {chosen_, "Solve_SelectedOnly"},
  };
  for (const auto& [button, key] : captions) {
    const QString text = DisplayCaption(session_.Text(key));
    button->setText(text);
    button->setToolTip(text);
  }
  // The page holds texts in the old language, so it is rebuilt from the kept results. When both
  // exist the search wins, because ShowSearch clears what ShowSolution has just shown.
  if (session_.LastSolution() || job_->LastSearch()) {
    if (session_.LastSolution()) ShowSolution();
    if (job_->LastSearch()) ShowSearch();
  }
}

bool SolutionView::Running() const {
  return job_->Running();
}

void SolutionView::ShowState() {
  const bool running = job_->Running();
  for (QWidget* w : {solve_, copyText_, copyMatlab_}) w->setVisible(!running);
  // The search serves circuits with diodes or transistors only; elsewhere its place goes to the
  // other buttons' captions, which the narrow page would cut.
  const bool semiconductors = HasSemiconductor(session_);
  findModes_->setVisible(!running && semiconductors);
  progress_->setVisible(running);
  cancel_->setVisible(running);
  const bool solved = session_.LastSolution().has_value();
  solve_->setEnabled(session_.LastResult().has_value());
  findModes_->setEnabled(semiconductors);
  // A solution can exist without any solved unknown, for instance with only a refusal message;
  // then there is nothing to copy.
  const bool copyable = solved && !session_.LastSolution()->solutions.empty();
  copyText_->setEnabled(copyable);
  copyMatlab_->setEnabled(copyable);
  // Only an otherwise empty page without a result gets this text. When a result exists the message
  // is left alone, which lets the one set by Cancel survive the ShowState call after it.
  if (!running && !session_.LastResult() && lines_.isEmpty() && modes_->count() == 0)
    SetMessage(DisplayCaption(session_.Text("Solve_NoResult")));
}

// MainForm calls this after a run while the solution tab is open. It solves only when there is a
// result without a solution, so showing the page again does not repeat finished work.
void SolutionView::Shown() {
  if (job_->Running() || !session_.LastResult() || session_.LastSolution()) {
    ShowState();
    return;
  }
  Solve();
}

void SolutionView::Solve(const std::vector<std::string>& only) {
  if (job_->Running()) return;
  SolveOptions options;
  // ShowSolution quotes the same kTermLimit when a solution is too large; change both together.
  options.termLimit = kTermLimit;
  options.only = only;
  // Numeric S-domain values have poles: their partial fractions and v(t) come with them.
  if (session_.LastResultNumeric() && session_.LastResultMode() == AnalysisMode::SDomain)
    options.timeResponse = options.partialFractions = true;
  // If the job does not start, the page keeps its contents, since only Start clears them.
  if (!job_->StartSolve(std::move(options))) {
    ShowState();
    return;
  }
  Start();
}

// Changes the session's option itself, so later analyses are numeric too. The equations have to be
// extracted again, in the mode of the last result, before they can be solved with numbers.
void SolutionView::SolveNumeric() {
  session_.Options.NumericResults = true;
  if (reanalyse_) reanalyse_(static_cast<int>(session_.LastResultMode()));
}

void SolutionView::SolveChosen() {
  // The names are copied out first, because a started solve clears the list they come from. With
  // nothing ticked, nothing happens.
  std::vector<std::string> only;
  for (int i = 0; i < unknowns_->count(); ++i)
    if (unknowns_->item(i)->checkState() == Qt::Checked)
      only.push_back(unknowns_->item(i)->text().toStdString());
  if (!only.empty()) Solve(only);
}

void SolutionView::FindModes() {
  if (job_->Running() || !job_->StartModeSearch()) return;
  Start();
}

// Call only once the job has accepted its work: the timer stops when Poll finds the job no longer
// running.
void SolutionView::Start() {
  ClearShown();
  progress_->setValue(0);
  timer_->start();
  ShowState();
}

void SolutionView::Cancel() {
  if (!job_->Running()) return;
  job_->Cancel();
  timer_->stop();
  ClearShown();
  // Set after ClearShown, which would blank it.
  SetMessage(DisplayCaption(session_.Text("Solve_Cancelled")));
  ShowState();
}

// Used before a new analysis: unlike Cancel it also acts when no job is running, drops the found
// modes and leaves no message about cancelling.
void SolutionView::Reset() {
  job_->Cancel();
  job_->ClearSearch();
  timer_->stop();
  ClearShown();
  ShowState();
}

void SolutionView::Poll() {
  progress_->setValue(static_cast<int>(job_->Progress() * 1000));
  const SolveJob::Finished finished = job_->Poll();
  // Checked after the job's own Poll, so the tick that collects the result goes on to show it.
  if (job_->Running()) return;
  timer_->stop();
  if (finished == SolveJob::Finished::Solution) ShowSolution();
  if (finished == SolveJob::Finished::ModeSearch) ShowSearch();
  ShowState();
}

void SolutionView::ClearShown() {
  // takeAt removes the layout item but not its label, so both are deleted.
  while (QLayoutItem* item = lineBox_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  lines_.clear();
  message_->clear();
  message_->hide();
  numeric_->hide();
  chosen_->hide();
  unknowns_->clear();
  unknowns_->hide();
  modes_->clear();
  modes_->hide();
  shownModes_.clear();
}

void SolutionView::SetMessage(const QString& text) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

void SolutionView::AddLine(const std::string& text, bool typeset) {
  // The plain text is kept even when a picture is shown; ShownLines, the tooltip and the
  // accessible name rely on it.
  lines_ << QString::fromStdString(text);
  auto* label = new QLabel(content_);
  label->setObjectName(QStringLiteral("SolutionLine"));
  label->setToolTip(QString::fromStdString(text));
  label->setAccessibleName(QString::fromStdString(text));
  QImage picture;
  if (typeset) {
    // A text the typesetter does not read is shown as text: no message box for it.
    SilentMessageService quiet;
    picture = TypesetEquationImage(text, quiet);
  }
  // Null when typesetting was not asked for or gave no picture. Otherwise the height is cut to
  // seven tenths in whole pixels: 45 becomes 31.
  if (picture.isNull()) {
    label->setText(QString::fromStdString(text));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  } else {
    // The typesetter draws for the clipboard; the narrow page shows more at a smaller scale.
    label->setPixmap(QPixmap::fromImage(
        picture.scaledToHeight(picture.height() * 7 / 10, Qt::SmoothTransformation)));
  }
  lineBox_->addWidget(label);
}

void SolutionView::ShowSolution() {
  ClearShown();
  const std::optional<ExactSolution>& solution = session_.LastSolution();
  if (!solution) return;
  QStringList messages;
  if (solution->refused) messages << DisplayCaption(solution->message.text);
  if (solution->tooLarge) {
    messages << DisplayCaption(TooLargeText(session_.Texts(), solution->estimatedTerms, kTermLimit,
                                            session_.LastResultNumeric()));
    // Numeric values are offered only for a symbolic result; solving just the ticked unknowns is
    // offered in either case.
    numeric_->setVisible(!session_.LastResultNumeric());
    chosen_->show();
    unknowns_->show();
    if (const std::optional<AnalysisResult>& result = session_.LastResult()) {
      for (const EquationItem& item : result->equations) {
        auto* choice = new QListWidgetItem(QString::fromStdString(item.unknown), unknowns_);
        choice->setFlags(choice->flags() | Qt::ItemIsUserCheckable);
        choice->setCheckState(Qt::Unchecked);
      }
    }
  }
  if (!solution->undetermined.empty()) {
    std::string names;
    for (const std::string& name : solution->undetermined)
      names += (names.empty() ? "" : ", ") + name;
    messages << DisplayCaption(session_.Text("Undetermined_MsgBox_Prompt") + " " + names);
  }
  // The message that the modes hold needs at least one check and no failed one. With two checks of
  // which one fails, only the failed one is reported; with none, nothing is said.
  bool broken = false;
  for (const ModeCheck& check : solution->modeChecks) {
    if (check.holds) continue;
    broken = true;
    messages << QString::fromStdString(BrokenModeText(session_.Texts(), check));
  }
  if (!solution->modeChecks.empty() && !broken)
    messages << DisplayCaption(session_.Text("Solve_ModesHold"));
  SetMessage(messages.join(QLatin1Char('\n')));
  for (const SolvedUnknown& s : solution->solutions) {
    // The limit applies to both term counts together; a longer expression is shown as text.
    // Partial fractions and time responses below are text at every length.
    AddLine(s.unknown + " = " + s.expression,
            s.numeratorTerms + s.denominatorTerms <= kTypesetTermLimit);
    if (const std::string fractions = PartialFractionText(s); !fractions.empty())
      AddLine(session_.Text("Solve_PartialFractions") + " " + s.unknown + " = " + fractions, false);
    if (!s.time.empty()) AddLine(s.unknown + "(t) = " + s.time, false);
  }
}

void SolutionView::ShowSearch() {
  ClearShown();
  const std::optional<ModeSearchResult>& search = job_->LastSearch();
  if (!search) return;
  QStringList messages;
  messages << DisplayCaption(
      session_.Text(search->consistent.empty() ? "Solve_NoModes" : "Solve_ModesFound"));
  if (search->truncated) {
    messages << DisplayCaption(
        FillText(session_.Text("Solve_ModesTruncated"), {std::to_string(search->tried)}));
  }
  SetMessage(messages.join(QLatin1Char('\n')));
  // Kept for the click handler, which finds the assignment by row, so each entry must add exactly
  // one row, even if its text is empty.
  shownModes_ = search->consistent;
  for (const ModeAssignment& assignment : shownModes_) {
    QStringList parts;
    for (const auto& [part, mode] : assignment.modes)
      parts << QString::fromStdString(part + ": " + session_.Text(mode));
    modes_->addItem(parts.join(QStringLiteral(", ")));
  }
  modes_->setVisible(!shownModes_.empty());
}

QStringList SolutionView::ShownLines() const {
  return lines_;
}

// Copies the session's solution, not the lines on the page; without one the clipboard keeps its
// contents.
void SolutionView::CopyText() {
  if (!session_.LastSolution()) return;
  clipboard_.Clear();
  clipboard_.SetText(SolutionText(*session_.LastSolution(), session_.Texts()));
}

void SolutionView::CopyMatlab() {
  if (!session_.LastSolution()) return;
  clipboard_.Clear();
  clipboard_.SetText(SolutionMatlab(*session_.LastSolution()));
}

}  // namespace kes::gui
