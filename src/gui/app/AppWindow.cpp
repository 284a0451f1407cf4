/*
 * Frames the circuit form with menus and ties the session's document to files, the recent list,
 * autosave and crash recovery. Every path that replaces the document first passes through
 * MayDropDocument, then stops or renews the autosave and refreshes the captions. Circuit changes
 * arrive by signal, start the autosave timer and queue one state refresh. Actions are found by
 * object name, so the menus must exist before any refresh. Start is called after construction: it
 * starts the form, applies the language, offers recovery and then opens a given file.
 */
#include "app/AppWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/Autosave.h"
#include "app/DocumentFiles.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "app/UndoCommands.h"
#include "app/UnsavedChanges.h"
#include "app/Version.h"
#include "editor/EditorController.h"
#include "editor/SchematicEditor.h"
#include "fileformat/CircuitModelIO.h"
#include "platform/QtMessageService.h"
#include "transfer/TransferDialog.h"

namespace kes::gui {

namespace {

// A menu caption shows '&' as written rather than as a shortcut mark.
QString MenuCaption(const std::string& text) {
  QString caption = DisplayText(text);
  // Qt draws "&&" as a single '&', so "R&D.kcir" becomes "R&&D.kcir" here and reads as written in
  // the menu.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

// Judges by the end of the name alone, ignoring case: "AMP.KCIR" passes, "amp.kcir.bak" does not.
bool IsCircuitOrNetlistName(const QString& path) {
  for (const char* ext : {".kcir", ".cir", ".net", ".sp", ".spice"})
    if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

// A cancelled dialog yields an empty string, which the callers take as "do nothing". The kind is
// left unused because the filters already express it.
std::string QtFileChooser::ChooseOpen(QWidget* parent, const QString& title,
                                      const std::string& folder, Kind, const QString& filters) {
  return QFileDialog::getOpenFileName(parent, title, QString::fromStdString(folder), filters)
      .toStdString();
}

std::string QtFileChooser::ChooseSave(QWidget* parent, const QString& title,
                                      const std::string& suggested, const QString& filters) {
  return QFileDialog::getSaveFileName(parent, title, QString::fromStdString(suggested), filters)
      .toStdString();
}

AppWindow::AppWindow(Session& session, IMessageService& messages, ISettingsStore& settings,
                     std::string appDir, IFileChooser& files, std::filesystem::path autosaveFolder,
                     QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      messages_(messages),
      files_(files),
      recent_(settings),
      autosaver_(std::make_unique<Autosaver>(std::move(autosaveFolder))) {
  setObjectName(QStringLiteral("AppWindow"));
  form_ = new MainForm(session, messages, settings, std::move(appDir), this);
  // Read before setCentralWidget, after which the window's layout governs the form's size.
  const QSize design = form_->size();
  setCentralWidget(form_);
  // Lets eventFilter see the form's title change, the cue to translate the menus again.
  form_->installEventFilter(this);
  // Must come before FollowDocument below, whose RefreshState dereferences the undo, redo and
  // erase actions.
  CreateMenus();
  // The form keeps its design size; the window grows by the menu bar.
  resize(design.width(), design.height() + menuBar()->sizeHint().height());
  setAcceptDrops(true);

  autosaveTimer_.setSingleShot(true);
  autosaveTimer_.setInterval(kAutosaveDelayMs);
  connect(&autosaveTimer_, &QTimer::timeout, this, &AppWindow::AutosaveNow);
  // Covers later replacements; the direct call that follows hooks up the document the session
  // already holds.
  documentConnection_ = session_.DocumentReplaced.Connect([this] { FollowDocument(); });
  FollowDocument();
}

// The session is held by reference and its signals keep callbacks that capture this window. Both
// are cut here so that a later change or replacement cannot call into a destroyed object.
AppWindow::~AppWindow() {
  session_.Schematic().Changed.Disconnect(circuitConnection_);
  session_.DocumentReplaced.Disconnect(documentConnection_);
}

// Runs at construction and on each replacement of the document. Changed belongs to the circuit, so
// without a new connection the edits of a new document would neither be autosaved nor refresh the
// menus.
void AppWindow::FollowDocument() {
  // The old circuit went with its document, and its connection with it.
  circuitConnection_ =
      session_.Schematic().Changed.Connect([this](const CircuitChange&) { CircuitChanged(); });
  RefreshState();
}

void AppWindow::CircuitChanged() {
  // Started by the first change and not by the later ones, so that a write follows each change
  // within the delay however busy the user is.
  if (!autosaveTimer_.isActive()) autosaveTimer_.start();
  // The editor commits its step after the change: the state is read once it has.
  if (!refreshQueued_) {
    // Folds a burst into one refresh: ten changes within one event queue a single RefreshState,
    // and the flag is cleared before it runs so that the next change can queue another.
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      refreshQueued_ = false;
      RefreshState();
    });
  }
}

// Gives null for an unknown name, and the callers here dereference the result at once. A name used
// in ApplyTexts or RefreshState must therefore match one set in CreateMenus exactly.
QAction* AppWindow::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

void AppWindow::CreateMenus() {
  // The name serves both as the object name for later lookup and as a provisional caption until
  // ApplyTexts puts in the translated one. UnknownKey means no shortcut.
  auto add = [this](QMenu* menu, const char* name, auto slot,
                    QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
    QAction* action = menu->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
    // The standard key brings in the platform's whole list of bindings for it, not just one.
    if (key != QKeySequence::UnknownKey) action->setShortcuts(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  fileMenu_ = menuBar()->addMenu(QStringLiteral("File"));
  fileMenu_->setObjectName(QStringLiteral("mnuFile"));
  add(
      fileMenu_, "actNew", [this] { NewDocument(); }, QKeySequence::New);
  add(
      fileMenu_, "actOpen", [this] { Open(); }, QKeySequence::Open);
  recentMenu_ = fileMenu_->addMenu(QStringLiteral("Open Recent"));
  recentMenu_->setObjectName(QStringLiteral("mnuOpenRecent"));
  add(
      fileMenu_, "actSave", [this] { Save(); }, QKeySequence::Save);
  add(
      fileMenu_, "actSaveAs", [this] { SaveAs(); }, QKeySequence::SaveAs);
  fileMenu_->addSeparator();
  add(fileMenu_, "actImport", [this] { ImportNetlist(); });
  exportMenu_ = fileMenu_->addMenu(QStringLiteral("Export"));
  exportMenu_->setObjectName(QStringLiteral("mnuExport"));
  // One entry per export format. The format is copied into the callback because c refers to an
  // element of the list.
  for (const ExportChoice& c : ExportChoices())
    add(exportMenu_, c.action, [this, format = c.format] { Export(format); });
  fileMenu_->addSeparator();
  add(
      fileMenu_, "actQuit", [this] { close(); }, QKeySequence::Quit);
  // The clear entry lives in the recent menu, which is rebuilt around it.
  auto* clear = new QAction(QStringLiteral("Clear"), this);
  // The window, not the menu, is the parent of this action; that is how RefreshRecentMenu tells it
  // from the entries it deletes.
  clear->setObjectName(QStringLiteral("actClearRecent"));
  connect(clear, &QAction::triggered, this, [this] {
    recent_.Clear();
    RefreshRecentMenu();
  });

  editMenu_ = menuBar()->addMenu(QStringLiteral("Edit"));
  editMenu_->setObjectName(QStringLiteral("mnuEdit"));
  add(
      editMenu_, "actUndo", [this] { Undo(); }, QKeySequence::Undo);
  add(
      editMenu_, "actRedo", [this] { Redo(); }, QKeySequence::Redo);
  editMenu_->addSeparator();
  // Goes through the button so that menu and button share one path; a disabled button ignores
  // click().
  add(editMenu_, "actErase", [this] { form_->btnDelete()->click(); });
  // A tool's action in progress shows in no signal: the menu looks again as it opens.
  connect(editMenu_, &QMenu::aboutToShow, this, &AppWindow::RefreshState);

  viewMenu_ = menuBar()->addMenu(QStringLiteral("View"));
  viewMenu_->setObjectName(QStringLiteral("mnuView"));
  add(
      viewMenu_, "actZoomIn", [this] { form_->ZoomIn(); }, QKeySequence::ZoomIn);
  add(
      viewMenu_, "actZoomOut", [this] { form_->ZoomOut(); }, QKeySequence::ZoomOut);
  QAction* actual = add(viewMenu_, "actZoomActual", [this] { form_->ZoomActual(); });
  actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  QAction* fit = add(viewMenu_, "actZoomFit", [this] { form_->ZoomFit(); });
  fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
  // Ctrl+= is where Ctrl++ lies on many keyboards without Shift.
  QAction* zoomIn = Action("actZoomIn");
  // Appends to the existing shortcuts, since setShortcuts replaces the whole list.
  zoomIn->setShortcuts(zoomIn->shortcuts() << QKeySequence(Qt::CTRL | Qt::Key_Equal));

  toolsMenu_ = menuBar()->addMenu(QStringLiteral("Tools"));
  toolsMenu_->setObjectName(QStringLiteral("mnuTools"));
  add(toolsMenu_, "actTransfer", [this] {
    TransferDialog dialog(session_.Schematic(), session_.Options.NumericResults, session_.Texts(),
                          messages_, this);
    // Modal: the call returns when the dialog is closed, so the dialog can live on the stack.
    dialog.exec();
  });
  helpMenu_ = menuBar()->addMenu(QStringLiteral("Help"));
  helpMenu_->setObjectName(QStringLiteral("mnuHelp"));
  add(
      helpMenu_, "actHelp", [this] { form_->ShowHelp(); }, QKeySequence::HelpContents);
  add(helpMenu_, "actAbout", [this] { ShowAbout(); });
  // The list lives in the settings, which another instance may change.
  connect(fileMenu_, &QMenu::aboutToShow, this, &AppWindow::RefreshRecentMenu);
  RefreshRecentMenu();
}

std::string AppWindow::Text(const char* key) const {
  return session_.Text(key);
}

// Runs from Start and again whenever the form's title changes. Menus are reached through their
// pointers, actions through their names.
void AppWindow::ApplyTexts() {
  const std::pair<QMenu*, const char*> menus[] = {
      {fileMenu_, "MainForm_mnuFile"},     {recentMenu_, "MainForm_mnuOpenRecent"},
      {exportMenu_, "MainForm_mnuExport"}, {editMenu_, "MainForm_mnuEdit"},
      {viewMenu_, "MainForm_mnuView"},     {toolsMenu_, "MainForm_mnuTools"},
      {helpMenu_, "MainForm_mnuHelp"}};
  for (auto [menu, key] : menus) menu->setTitle(MenuCaption(Text(key)));
  const std::pair<const char*, const char*> actions[] = {
      {"actNew", "MainForm_mnuNew"},
      {"actOpen", "MainForm_mnuOpen"},
      {"actSave", "MainForm_mnuSave"},
      {"actSaveAs", "MainForm_mnuSaveAs"},
      {"actImport", "MainForm_mnuImportNetlist"},
      {"actQuit", "MainForm_mnuQuit"},
      {"actZoomIn", "MainForm_mnuZoomIn"},
      {"actZoomOut", "MainForm_mnuZoomOut"},
      {"actZoomActual", "MainForm_mnuZoomActual"},
      {"actZoomFit", "MainForm_mnuZoomFit"},
      {"actClearRecent", "MainForm_mnuClearRecent"},
      {"actHelp", "MainForm_mnuHelpContents"},
      {"actAbout", "MainForm_mnuAbout"},
      {"actTransfer", "MainForm_mnuTransfer"}};
  for (auto [name, key] : actions) Action(name)->setText(MenuCaption(Text(key)));
  // The label fills the placeholder in the translated text, so one sentence can serve several
  // formats.
  for (const ExportChoice& c : ExportChoices())
    Action(c.action)->setText(MenuCaption(FillText(Text(c.textKey), {c.label})));
  // Undo, redo and erase are not in the table above because their captions depend on the current
  // state. This retitles the window, not the form, so it does not set off the event filter again.
  RefreshState();
}

void AppWindow::RefreshState() {
  const SchematicDocument& document = session_.Document();
  setWindowTitle(QString::fromStdString(
      DocumentWindowTitle(document, Text("File_Untitled"), Text("Mainform_Title"))));
  // Qt shows the modified mark at a "[*]" placeholder in the window title.
  setWindowModified(document.IsModified());
  QAction* undo = Action("actUndo");
  undo->setText(MenuCaption(UndoCaption(session_)));
  undo->setEnabled(CanUndoNow(session_));
  QAction* redo = Action("actRedo");
  redo->setText(MenuCaption(RedoCaption(session_)));
  redo->setEnabled(CanRedoNow(session_));
  // The entry does what the erase button does, and says so in the same words.
  QAction* erase = Action("actErase");
  erase->setText(form_->btnDelete()->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
  erase->setEnabled(form_->btnDelete()->isEnabled());
}

// Rebuilds the menu as numbered files, a separator and the clear entry. It runs after files are
// opened or saved, after a clear, and each time the File menu opens.
void AppWindow::RefreshRecentMenu() {
  QAction* clear = Action("actClearRecent");
  for (QAction* old : recentMenu_->actions())
    if (old != clear) {
      recentMenu_->removeAction(old);
      // Deletion is deferred because this can run inside the triggered signal of one of these very
      // entries: choosing a recent file calls OpenFile, which rebuilds the menu.
      if (old->parent() == recentMenu_) old->deleteLater();
    }
  // Taken out and added again at the end, so that it stays below the new entries.
  recentMenu_->removeAction(clear);
  const std::vector<std::string> files = recent_.Files();
  int index = 0;
  for (const std::string& file : files) {
    ++index;
    // The digit is the shortcut mark: entries 1 to 9 get their own number, the tenth gets 0. The
    // file name goes through MenuCaption so that an '&' in it does not become a second mark.
    const QString caption = QStringLiteral("&%1 %2").arg(index % 10).arg(MenuCaption(file));
    QAction* entry = recentMenu_->addAction(caption);
    entry->setObjectName(QStringLiteral("actRecent%1").arg(index));
    entry->setParent(recentMenu_);
    // The path is captured by value, since the list it comes from ends with this function.
    connect(entry, &QAction::triggered, this, [this, file] { OpenFile(file); });
  }
  recentMenu_->addSeparator()->setParent(recentMenu_);
  recentMenu_->addAction(clear);
  clear->setEnabled(!files.empty());
}

// Builds Qt's filter string, with groups parted by ";;" and the first one preselected. SaveAs cuts
// out the first group of the circuit filters, so the circuit files must stay in front.
QString AppWindow::Filters(IFileChooser::Kind kind) const {
  const QString circuits =
      DisplayText(Text("FileDialog_CircuitFiles")) + QStringLiteral(" (*.kcir)");
  const QString netlists =
      DisplayText(Text("FileDialog_Netlists")) + QStringLiteral(" (*.cir *.net *.sp *.spice)");
  const QString all = DisplayText(Text("FileDialog_AllFiles")) + QStringLiteral(" (*)");
  const QString separator = QStringLiteral(";;");
  return kind == IFileChooser::Kind::Netlist ? netlists + separator + all
                                             : circuits + separator + netlists + separator + all;
}

void AppWindow::ShowError(const char* promptKey, const char* titleKey, const std::string& detail) {
  Message m;
  m.text = FillText(Text(promptKey), {detail});
  m.title = Text(titleKey);
  m.icon = MsgIcon::Error;
  messages_.Show(m);
}

bool AppWindow::MayDropDocument() {
  // A wire or a move under way is no part of the document yet: it is given up, as peers do,
  // rather than keep the window from closing or be saved half done.
  form_->Editor()->Editor().CancelUnderWay();
  // The kes:: prefix is needed because this member hides the free function of the same name. Save
  // is handed over as a callback; it returns false when the user cancels the file dialog or the
  // write fails.
  return kes::MayDropDocument(session_, [this] { return Save(); });
}

bool AppWindow::NewDocument() {
  if (!MayDropDocument()) return false;
  session_.ReplaceDocument(std::make_unique<SchematicDocument>());
  // A pending write was meant for the drawing just dropped, and by now its changes have been saved
  // or given up, so its recovery copy goes as well.
  autosaveTimer_.stop();
  autosaver_->Remove();
  RefreshState();
  return true;
}

bool AppWindow::Open() {
  const std::string path =
      files_.ChooseOpen(this, MenuCaption(Text("MainForm_mnuOpen")), recent_.LastFolder(),
                        IFileChooser::Kind::CircuitFile, Filters(IFileChooser::Kind::CircuitFile));
  return !path.empty() && OpenFile(path);
}

// Differs from Open in title and filters alone. OpenFile is not told which command was used, so a
// circuit file chosen here opens as one.
bool AppWindow::ImportNetlist() {
  const std::string path =
      files_.ChooseOpen(this, MenuCaption(Text("MainForm_mnuImportNetlist")), recent_.LastFolder(),
                        IFileChooser::Kind::Netlist, Filters(IFileChooser::Kind::Netlist));
  return !path.empty() && OpenFile(path);
}

bool AppWindow::Export(ExportFormat format) {
  const ExportChoice& choice = ChoiceOf(format);
  const std::filesystem::path document = session_.Document().Path();
  const std::string stem = document.empty() ? Text("File_Untitled") : document.stem().string();
  // A document at /work/amp.kcir suggests /work/amp plus the format's extension. One without a
  // path suggests the untitled name in the last used folder.
  const std::string suggested =
      (std::filesystem::path(document.empty() ? recent_.LastFolder()
                                              : document.parent_path().string()) /
       (stem + choice.extension))
          .string();
  const QString filter = QString::fromUtf8(choice.label) + QStringLiteral(" (*") +
                         QString::fromLatin1(choice.extension) + QStringLiteral(")");
  std::string path = files_.ChooseSave(
      this, MenuCaption(FillText(Text(choice.textKey), {choice.label})), suggested, filter);
  if (path.empty()) return false;
  if (std::filesystem::path(path).extension().empty()) path += choice.extension;
  const ExportOutcome outcome = WriteExport(session_, format, path);
  // Two kinds of failure: refusalKey names a translated text shown as information, while detail is
  // an error message put into the failure prompt. With both empty the export succeeded.
  if (!outcome.refusalKey.empty()) {
    Message m;
    m.text = Text(outcome.refusalKey.c_str());
    m.title = Text("ExportFailed_MsgBox_Title");
    m.icon = MsgIcon::Information;
    messages_.Show(m);
    return false;
  }
  if (!outcome.detail.empty()) {
    ShowError("ExportFailed_MsgBox_Prompt", "ExportFailed_MsgBox_Title", outcome.detail);
    return false;
  }
  return true;
}

bool AppWindow::OpenFile(const std::string& path) {
  // Read first: a file that cannot be opened costs no question and leaves the drawing alone.
  auto opened = OpenDocumentFile(path);
  if (auto* error = std::get_if<std::string>(&opened)) {
    ShowError("OpenFailed_MsgBox_Prompt", "OpenFailed_MsgBox_Title", *error);
    // With an error_code, exists reports trouble without throwing. A path no longer found leaves
    // the recent list; a file that is there but could not be opened keeps its entry.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) recent_.Remove(path);
    RefreshRecentMenu();
    RefreshState();
    return false;
  }
  if (!MayDropDocument()) return false;
  OpenedDocument& document = std::get<OpenedDocument>(opened);
  // An empty path marks an import. It must be read before the next line moves the document away.
  const bool imported = document.document->Path().empty();
  session_.ReplaceDocument(std::move(document.document));
  autosaveTimer_.stop();
  autosaver_->Remove();
  // An import has no circuit file of its own yet, so just its folder is remembered. The first Save
  // then finds an empty path and goes to SaveAs.
  if (imported)
    recent_.SetLastFolder(std::filesystem::absolute(path).parent_path().string());
  else
    recent_.Add(path);
  RefreshRecentMenu();
  RefreshState();
  // The notes come last, one per line, when the imported drawing is already in place behind the
  // message.
  if (!document.importNotes.empty()) {
    std::string notes;
    for (const std::string& note : document.importNotes)
      notes += (notes.empty() ? "" : "\n") + note;
    Message m;
    m.text = FillText(Text("ImportNotes_MsgBox_Prompt"), {notes});
    m.title = Text("ImportNotes_MsgBox_Title");
    m.icon = MsgIcon::Information;
    messages_.Show(m);
  }
  return true;
}

// True means the document reached its file. MayDropDocument passes this result on, so a cancelled
// SaveAs must come back as false.
bool AppWindow::Save() {
  const std::filesystem::path path = session_.Document().Path();
  return path.empty() ? SaveAs() : SaveTo(path);
}

bool AppWindow::SaveAs() {
  const std::filesystem::path current = session_.Document().Path();
  const std::string suggested =
      current.empty()
          ? (std::filesystem::path(recent_.LastFolder()) / (Text("File_Untitled") + ".kcir"))
                .string()
          : current.string();
  // Keeps the first filter group, since a document is saved as a circuit file and not as a
  // netlist.
  const QString circuitsOnly =
      Filters(IFileChooser::Kind::CircuitFile).section(QStringLiteral(";;"), 0, 0);
  const std::string chosen =
      files_.ChooseSave(this, MenuCaption(Text("MainForm_mnuSaveAs")), suggested, circuitsOnly);
  if (chosen.empty()) return false;
  std::filesystem::path path(chosen);
  // A typed "amp" becomes "amp.kcir"; a name that already has an extension is kept as it is.
  if (!path.has_extension()) path += ".kcir";
  return SaveTo(path);
}

bool AppWindow::SaveTo(const std::filesystem::path& path) {
  const std::string error = SaveDocument(session_.Document(), path);
  // SaveDocument returns an error text, empty on success. On failure the timer and the autosave
  // copy are left alone, so the unsaved work can still be recovered.
  if (!error.empty()) {
    ShowError("SaveFailed_MsgBox_Prompt", "SaveFailed_MsgBox_Title", error);
    RefreshState();
    return false;
  }
  recent_.Add(path.string());
  // Saved: nothing is left to recover.
  autosaveTimer_.stop();
  autosaver_->Remove();
  RefreshRecentMenu();
  RefreshState();
  return true;
}

void AppWindow::Undo() {
  // A step undone changes the document, which makes the session forget its results.
  UndoStep(session_);
  RefreshState();
}

void AppWindow::Redo() {
  RedoStep(session_);
  RefreshState();
}

void AppWindow::ShowAbout() {
  Message m;
  m.text = FillText(Text("About_MsgBox_Prompt"), {Version()});
  m.title = Text("About_MsgBox_Title");
  m.icon = MsgIcon::Information;
  messages_.Show(m);
}

// Runs when the timer fires, and directly after a recovery. It first reports trouble from earlier
// writes, then either removes the copy or submits a new one.
void AppWindow::AutosaveNow() {
  const std::string problem =
      autosaver_->Problem().empty() ? autosaver_->LastError() : autosaver_->Problem();
  if (!problem.empty()) {
    // Told once per run of failures: an autosave that stops writing must not stay silent.
    if (!autosaveFailureShown_)
      ShowError("Autosave_MsgBox_Prompt", "Autosave_MsgBox_Title", problem);
    autosaveFailureShown_ = true;
    // A Problem ends the attempt here. A LastError does not: the write is tried again, and once
    // the error is gone the flag above is reset so that a new run of failures is reported.
    if (!autosaver_->Problem().empty()) return;
  } else {
    autosaveFailureShown_ = false;
  }
  if (EditorMidAction(session_.Editor())) {
    autosaveTimer_.start(1000);
    return;
  }
  const SchematicDocument& document = session_.Document();
  // The document can be unmodified again by now, for example after undoing back to the saved
  // state; an old copy would then offer changes that no longer exist.
  if (!document.IsModified()) {
    autosaver_->Remove();
    return;
  }
  autosaver_->Submit(DescribeCircuit(document.Schematic()), document.Path().string());
}

// Goes through the autosaves left behind in this run's autosave folder and asks about each in
// turn. Opening more than one replaces the one before, after the usual question about unsaved
// changes.
void AppWindow::OfferRecovery() {
  if (!autosaver_->Problem().empty()) return;
  std::vector<OrphanedAutosave> orphans = FindOrphanedAutosaves(autosaver_->File().parent_path());
  for (OrphanedAutosave& orphan : orphans) {
    const std::string origin = orphan.OriginPath();
    const std::string name =
        origin.empty() ? Text("File_Untitled") : std::filesystem::path(origin).filename().string();
    Message offer;
    offer.text = FillText(Text("Recovery_MsgBox_Prompt"), {name, orphan.WrittenAt()});
    offer.title = Text("Recovery_MsgBox_Title");
    offer.icon = MsgIcon::Question;
    offer.buttons = MsgButtons::OpenKeepDiscard;
    const MsgAnswer answer = messages_.Show(offer);
    if (answer == MsgAnswer::Discard) {
      orphan.Discard();
      continue;
    }
    // Any answer but Open or Discard leaves the copy on disk, so it can be offered again at a
    // later start.
    if (answer != MsgAnswer::Open) continue;
    auto opened = orphan.Open(Text("Recovery_StepLabel"));
    if (auto* error = std::get_if<std::string>(&opened)) {
      ShowError("OpenFailed_MsgBox_Prompt", "OpenFailed_MsgBox_Title", *error);
      continue;
    }
    // Asked after the copy has been read successfully, as in OpenFile; a refusal leaves both the
    // current drawing and the copy in place.
    if (!MayDropDocument()) continue;
    session_.ReplaceDocument(std::move(std::get<OpenedDocument>(opened).document));
    // The recovered copy is this run's autosave before the crashed run's goes.
    AutosaveNow();
    // LastError tells about the write just submitted once it has finished, hence the wait. If
    // there is an error, the orphan is kept.
    autosaver_->Wait();
    if (autosaver_->LastError().empty()) orphan.Discard();
    RefreshState();
  }
}

// Returns false when the form does not start, before any recovery is offered. Texts are applied
// first so that the menus are translated when the recovery questions appear.
bool AppWindow::Start(const std::string& file) {
  if (!form_->Start()) return false;
  ApplyTexts();
  OfferRecovery();
  // Comes after recovery, so opening this file asks before it drops a recovered drawing with
  // unsaved changes. Failing to open it does not make Start fail.
  if (!file.empty()) OpenFile(file);
  RefreshState();
  return true;
}

// Reached by the window's close button and by actQuit, which calls close(). Ignoring the event
// keeps the window open when the user cancels or a save fails.
void AppWindow::closeEvent(QCloseEvent* event) {
  if (!MayDropDocument()) {
    event->ignore();
    return;
  }
  // A clean exit: nothing is left to recover.
  autosaveTimer_.stop();
  autosaver_->Remove();
  event->accept();
}

// Looks at the first URL alone: it must be a local file with a known extension. Without acceptance
// here Qt delivers no drop.
void AppWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile() &&
      IsCircuitOrNetlistName(data->urls().front().toLocalFile()))
    event->acceptProposedAction();
}

void AppWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  // Copied out now because the event and its data are gone by the time the queued call runs.
  const std::string path = urls.front().toLocalFile().toStdString();
  // Opened once the drop has finished, so that the source is not kept waiting on our questions.
  QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

bool AppWindow::eventFilter(QObject* watched, QEvent* event) {
  // The form takes its title from the language: the menus follow each change of language.
  if (watched == form_ && event->type() == QEvent::WindowTitleChange) ApplyTexts();
  // The event is passed on rather than consumed, so the form still handles its own title change.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kes::gui
