/*
 * Drives the main window as a user would and checks what reaches the session, the files and the
 * message boxes. Tests of the window build a Shell, which joins a fresh session, temporary folder
 * and settings to a file chooser and message recorder that answer from queues. The order is the
 * same throughout: queue the answers, trigger an action, then inspect the state, because choosers
 * and questions are served while the action runs. Crash recovery needs a process that is really
 * gone, so CrashedRun forks one, and one test runs the built program on its own X server through
 * xdotool.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ShellTestSupport.h"
#include "app/AppWindow.h"
#include "app/Autosave.h"
#include "app/DocumentFiles.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "base/FileAccess.h"
#include "editor/EditorController.h"
#include "editor/SchematicEditor.h"
#include "fileformat/CircuitModelIO.h"
#include "platform/QtMessageService.h"

namespace fs = std::filesystem;

namespace {

// Callers compare whole contents, so a single changed byte shows whether a save touched the file.
std::string Slurp(const fs::path& path) {
  return kes::ReadWholeFile(path.string()).text;
}

// Answers the file choosers from queues; an empty queue is a cancelled chooser.
class FakeChooser final : public kes::gui::IFileChooser {
 public:
  // Records the folder and kind it was asked for, so a test can check where the chooser would have
  // opened and with which file type.
  std::string ChooseOpen(QWidget*, const QString&, const std::string& folder, Kind kind,
                         const QString&) override {
    lastFolder = folder;
    kinds.push_back(kind);
    return Next(opens);
  }
  // Counts the calls even when the queue is empty, so a test can tell a save that asked for a name
  // from one that reused the known path.
  std::string ChooseSave(QWidget*, const QString&, const std::string&, const QString&) override {
    ++saveCalls;
    return Next(saves);
  }
  // Takes the queue by reference and removes what it hands out, so each path answers one chooser
  // only. With two queued paths, the third call returns an empty string.
  static std::string Next(std::deque<std::string>& queue) {
    if (queue.empty()) return {};
    std::string path = queue.front();
    queue.pop_front();
    return path;
  }
  std::deque<std::string> opens, saves;
  std::vector<Kind> kinds;
  std::string lastFolder;
  int saveCalls = 0;
};

// Reads KES_SOURCE_DIR at each call. When the variable is unset, the path becomes relative,
// "examples/" plus the name, and so depends on the working directory.
fs::path Example(const char* name) {
  return fs::path(qEnvironmentVariable("KES_SOURCE_DIR").toStdString()) / "examples" / name;
}

// A folder nobody can write into, root included (for root the folder is made immutable).
bool MakeReadOnly(const fs::path& folder, bool readOnly) {
  // The read-only mode keeps read and execute for the owner, so the files inside can still be
  // reached and read while none can be created, renamed or removed.
  const auto perms =
      readOnly ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all;
  // The mode of an immutable folder cannot change: the flag goes first and comes last.
  if (readOnly) fs::permissions(folder, perms);
  bool ok = true;
  // Permission bits do not stop root, so for root the immutable flag does the work. For other
  // users the mode alone is enough, and the result stays true.
  if (::geteuid() == 0) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first because FS_IOC_SETFLAGS replaces the whole set; only the
    // immutable bit may change. A file system without such flags fails here, and the false result
    // lets the caller skip its test.
    ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (!readOnly) fs::permissions(folder, perms);
  return ok;
}

// An entry of the recent-files menu as it stands (replaced entries may linger until deleted).
QAction* RecentEntry(const kes::gui::AppWindow& window, int index) {
  // Goes through the menu's own actions and compares object names, so index 1 finds "actRecent1".
  // Callers also use the null result as proof that an entry has left the menu.
  for (QAction* action : window.RecentMenu()->actions())
    if (action->objectName() == QStringLiteral("actRecent%1").arg(index)) return action;
  return nullptr;
}

// One window over a session of its own, in English, with its autosaves in a fresh folder.
struct Shell {
  Shell() {
    // The language has to be in the settings before the window is built from them, or the English
    // captions the tests compare would depend on a default.
    settings.values[{"KESTRELION", "Language", "LanguageID"}] = "en";
    window = std::make_unique<kes::gui::AppWindow>(session, messages, settings,
                                                   kes::test::BuiltAppDir(), chooser, Autosaves());
  }
  fs::path Folder() const { return fs::path(dir.path().toStdString()); }
  fs::path Autosaves() const { return Folder() / "autosave"; }
  // One finished action, as the editor records it.
  void Draw(const char* cls, int x, const char* label) {
    // Adds the part straight to the session, without the mouse, then commits it as one step. The
    // label is what the undo menu shows later: "Add C0" becomes "Undo Add C0". RefreshState then
    // brings the window's actions and title in line with the document.
    QVERIFY(session.Parts().AddNew(cls, false, 0, x, 200));
    QVERIFY(session.Document().Commit(label));
    window->RefreshState();
  }
  int Parts() const { return session.Parts().Count(); }
  QAction* Act(const char* name) const { return window->Action(name); }
  std::string LastText() const {
    // Gives an empty text when nothing was shown, so a failed search in a test reads as a missing
    // message and does not touch an empty list.
    return messages.shown.empty() ? std::string() : messages.shown.back().text;
  }

  QTemporaryDir dir;
  kes::test::MemorySettings settings;
  kes::test::RecordingMessages messages;
  FakeChooser chooser;
  kes::Session session;
  std::unique_ptr<kes::gui::AppWindow> window;
};

// The instance that autosaved `circuit` into `folder` and then died.
void CrashedRun(const fs::path& folder, const std::string& origin, int parts) {
  // The fork gives the autosave a process id of its own. Once the parent has collected the child,
  // no process has that id any more, which is the state a crash leaves behind.
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    kes::Circuit circuit;
    // Places the resistors 100 apart: with three parts, x is 100, 200 and 300. The test of the
    // built program draws the same row again to compare it with the saved file, so both loops must
    // change together.
    for (int i = 0; i < parts; ++i) circuit.Parts.AddNew("R", false, 0, 100 + 100 * i, 200);
    // Created after the fork, so it belongs to the child, and never deleted. Together with _exit,
    // which runs no destructors, this keeps any orderly clean-up from happening, as in a real
    // crash.
    auto* saver = new kes::Autosaver(folder);
    saver->Submit(kes::DescribeCircuit(circuit), origin);
    // The write must be finished before the child ends, or there might be no file to recover. The
    // exit status then tells the parent whether exactly one write was made, since a QVERIFY in the
    // child could not reach the parent's test result.
    saver->Wait();
    ::_exit(saver->WriteCount() == 1 ? 0 : 1);
  }
  int status = 0;
  // Waiting also removes the child from the process table; until then its id would still count as
  // taken.
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// xdotool against the test's own X server; true when it succeeded.
bool XDo(const QString& display, const QStringList& args) {
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  run.setProcessEnvironment(env);
  run.start(QStringLiteral("xdotool"), args);
  // The limit of 40 seconds also bounds the searches that wait for a window to appear. A timeout,
  // a crash of xdotool and a non-zero exit code all come back as false.
  return run.waitForFinished(40000) && run.exitStatus() == QProcess::NormalExit &&
         run.exitCode() == 0;
}

// Gives the keyboard to the first window whose title holds `title` (waiting for it to appear)
// and presses `keys` there, as a user would.
bool PressIn(const QString& display, const QString& title, const QString& keys) {
  // The title is escaped because xdotool searches by regular expression; the star in
  // "target.kcir*" has to be taken literally. "%1" is xdotool's own name for the first window
  // found, not a Qt placeholder. The focus is set directly, as the bare X server has no window
  // manager to activate a window. Keys are sent only if the focus was given.
  return XDo(display, {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                       QRegularExpression::escape(title), QStringLiteral("windowfocus"),
                       QStringLiteral("--sync"), QStringLiteral("%1")}) &&
         XDo(display,
             {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys});
}

std::vector<fs::path> DrawingsOf(const fs::path& folder, qint64 pid) {
  // Collects only the .kcir files of one process; other files under the same prefix are left out.
  // A folder that cannot be opened gives an empty list through the error code.
  std::vector<fs::path> found;
  std::error_code ec;
  // The closing dash keeps ids apart: "autosave-12-" does not match a file of process 123.
  const std::string prefix = "autosave-" + std::to_string(pid) + "-";
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".kcir" &&
        entry.path().filename().string().rfind(prefix, 0) == 0)
      found.push_back(entry.path());
  return found;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in "_data" supplies the rows
// for the test it is named after. The class has no fields, so no document or setting passes from
// one test to the next through it.
class TestAppWindow : public QObject {
  Q_OBJECT

 private slots:
  void menusCarryTheLanguageTextsAndTheDesktopsShortcuts() {
    Shell s;
    QVERIFY(s.window->Start());
    QCOMPARE(s.window->menuBar()->actions().at(0)->text(), QStringLiteral("File"));
    QCOMPARE(s.Act("actSaveAs")->text(), QStringLiteral("Save As..."));
    QCOMPARE(s.Act("actSave")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));
    QCOMPARE(s.Act("actUndo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    // The form keeps its design size under the menu bar.
    QCOMPARE(s.window->Form()->size(), QSize(577, 531));
    // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it unreplaced.
    // The title text therefore stays the same after a change, and the mark is checked through
    // isWindowModified().
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Untitled[*] - Kestrelion, v. beta 0.9"));
    QVERIFY(!s.window->isWindowModified());
    s.Draw("R", 200, "Add R0");
    QVERIFY(s.window->isWindowModified());

    s.window->Action("actAbout")->trigger();
    QVERIFY(s.LastText().find("0.9.0") != std::string::npos);
    s.window->Action("actHelp")->trigger();
    QCOMPARE(s.messages.shown.back().title, std::string("Help"));
    // Erase does what the button does: its question first, then the whole schematic goes.
    QCOMPARE(s.Act("actErase")->text(), s.window->Form()->btnDelete()->text());
    // The answer must be queued before the trigger, since the question is asked and answered
    // inside it.
    s.messages.answers = {kes::MsgAnswer::Yes};
    s.Act("actErase")->trigger();
    QCOMPARE(s.messages.shown.back().buttons, kes::MsgButtons::YesNo);
    QCOMPARE(s.Parts(), 0);

    // Another language, as the flag applies it: the menus and the title follow.
    s.window->Form()->Texts().SetCurrentLangID("de");
    s.window->Form()->Texts().LoadLangTexts(kes::test::BuiltAppDir(), "de", s.messages);
    s.window->Form()->ApplyMainTexts();
    QCOMPARE(s.window->menuBar()->actions().at(0)->text(), QStringLiteral("Datei"));
    // The erase was a step of its own, named in the language of its time.
    QCOMPARE(s.Act("actUndo")->text(), QStringLiteral("Rückgängig: Erase"));
    QVERIFY(s.window->windowTitle().startsWith(QStringLiteral("Unbenannt[*] - Kestrelion")));
  }

  void saveAsOpenAndRecentFilesRoundTrip() {
    Shell s;
    QVERIFY(s.window->Start());
    s.Draw("R", 200, "Add R0");
    // The name is given without an extension on purpose: "first" has to end up on disk as
    // "first.kcir".
    s.chooser.saves = {(s.Folder() / "first").string()};
    s.Act("actSave")->trigger();
    const fs::path saved = s.Folder() / "first.kcir";
    QVERIFY(fs::exists(saved));
    QVERIFY(!s.window->isWindowModified());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("first.kcir[*] - Kestrelion, v. beta 0.9"));
    // Saving again writes to the same file without asking.
    s.Draw("C", 300, "Add C0");
    s.Act("actSave")->trigger();
    // Still one call after two saves, so the second went to the known path. Had it asked, the
    // empty queue would have cancelled it and the document would have stayed modified.
    QCOMPARE(s.chooser.saveCalls, 1);
    QVERIFY(!s.session.Document().IsModified());

    s.Act("actNew")->trigger();
    QCOMPARE(s.Parts(), 0);
    // No question may appear here, as the document was saved just before and there is nothing to
    // lose.
    QVERIFY(s.messages.shown.empty());
    s.chooser.opens = {saved.string()};
    s.Act("actOpen")->trigger();
    // The chooser starts in the folder of the last saved file even though the new, untitled
    // document has no path of its own.
    QCOMPARE(s.chooser.lastFolder, s.Folder().string());
    QCOMPARE(s.Parts(), 2);
    s.Act("actNew")->trigger();
    QAction* recent = RecentEntry(*s.window, 1);
    QVERIFY(recent);
    QVERIFY(recent->text().contains(QStringLiteral("first.kcir")));
    recent->trigger();
    QCOMPARE(s.Parts(), 2);
    // A second file goes into the list before it is cleared, so the check that entry 1 is gone
    // covers a list of more than one file.
    s.chooser.saves = {(s.Folder() / "second.kcir").string()};
    QVERIFY(s.window->SaveAs());
    s.Act("actClearRecent")->trigger();
    QVERIFY(!RecentEntry(*s.window, 1));

    // A recent file that has gone since is said so, and leaves the list.
    s.window->OpenFile(saved.string());
    fs::remove(saved);
    RecentEntry(*s.window, 1)->trigger();
    QCOMPARE(s.messages.shown.back().title, std::string("Cannot open the file"));
    QVERIFY(!RecentEntry(*s.window, 1));
    // The failed open leaves the current document in place, here the one loaded from the same path
    // before the file was removed.
    QCOMPARE(s.session.Document().Path(), saved);
  }

  // Crosses four ways of leaving a document with three answers, which makes twelve rows with names
  // such as "open-cancel". The answer travels as an int, so the enum needs no registration as a Qt
  // type.
  void unsavedChangesAreAskedAboutInEveryPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    for (const char* path : {"new", "open", "recent", "close"})
      for (auto [name, answer] :
           {std::pair{"save", kes::MsgAnswer::Save}, std::pair{"discard", kes::MsgAnswer::Discard},
            std::pair{"cancel", kes::MsgAnswer::Cancel}})
        QTest::addRow("%s-%s", path, name) << QString::fromLatin1(path) << int(answer);
  }
  // Starts with a saved R0 and an unsaved C0, leaves the document by the row's path and checks
  // that only Cancel holds it back. Each branch sets "went" from the effect it should have, such
  // as the other file's path being current, and not from a return value alone.
  void unsavedChangesAreAskedAboutInEveryPath() {
    QFETCH(QString, path);
    QFETCH(int, answer);
    Shell s;
    QVERIFY(s.window->Start());
    const fs::path mine = s.Folder() / "mine.kcir";
    const fs::path other = s.Folder() / "other.kcir";
    s.Draw("R", 200, "Add R0");
    // SaveAs uses up this one path, and the document then has a name. The Save rows can therefore
    // write without a chooser, whose queue is empty by then.
    s.chooser.saves = {mine.string()};
    QVERIFY(s.window->SaveAs());
    const std::string savedBefore = Slurp(mine);
    fs::copy_file(Example("divider.kcir"), other);
    // Written into the settings behind the window's back, so the "recent" branch has to call
    // RefreshRecentMenu before entry 1 points to the other file.
    s.settings.values[{"KESTRELION", "Files", "Recent1"}] = other.string();
    s.Draw("C", 300, "Add C0");
    s.messages.answers = {kes::MsgAnswer(answer)};

    bool went = false;
    if (path == QLatin1String("new")) {
      s.Act("actNew")->trigger();
      went = s.Parts() == 0;
    } else if (path == QLatin1String("open")) {
      s.chooser.opens = {other.string()};
      s.Act("actOpen")->trigger();
      went = s.session.Document().Path() == other;
    } else if (path == QLatin1String("recent")) {
      s.window->RefreshRecentMenu();
      QAction* entry = RecentEntry(*s.window, 1);
      QVERIFY(entry);
      entry->trigger();
      went = s.session.Document().Path() == other;
    } else {
      went = s.window->close();
    }
    // Exactly one message is allowed: a second question, or an error after the answer, would fail
    // here.
    QCOMPARE(s.messages.shown.size(), std::size_t{1});
    QCOMPARE(s.messages.shown[0].buttons, kes::MsgButtons::SaveDiscardCancel);
    QVERIFY(s.messages.shown[0].text.find("mine.kcir") != std::string::npos);
    const auto a = kes::MsgAnswer(answer);
    QCOMPARE(went, a != kes::MsgAnswer::Cancel);
    if (a == kes::MsgAnswer::Cancel) {
      QCOMPARE(s.Parts(), 2);
      QVERIFY(s.window->isWindowModified());
    }
    // Only Save writes the changes; nothing else touches the file.
    QCOMPARE(Slurp(mine) != savedBefore, a == kes::MsgAnswer::Save);
  }

  // Quit while a wire is being drawn: the wire is given up and the quit goes on to the
  // question about the changes; cancelled, the window stays without the wire.
  void quittingGivesUpTheWireUnderWay() {
    for (auto answer : {kes::MsgAnswer::Cancel, kes::MsgAnswer::Discard}) {
      Shell s;
      QVERIFY(s.window->Start());
      s.Draw("R", 200, "Add R0");
      // The position is taken from the part itself, so the clicks hit the pin whatever the offset
      // of pins from the part's origin.
      const kes::Point pin = s.session.Parts().Item(1).Pins.Item(1).CanvasPosition();
      kes::SchematicEditor& editor = s.window->Form()->Editor()->Editor();
      // A press and release on the pin starts the wire, and the move to 40 left and 40 down leaves
      // its end loose. The check of DrawingWire makes sure there is a wire to give up before the
      // quit is tried.
      editor.MouseMove(0, 0, pin.X, pin.Y);
      editor.MouseDown(kes::kLeftButton, 0, pin.X, pin.Y);
      editor.MouseUp(kes::kLeftButton, 0, pin.X, pin.Y);
      editor.MouseMove(0, 0, pin.X - 40, pin.Y + 40);
      QVERIFY(s.session.Editor().DrawingWire);
      const std::size_t steps = s.session.Document().StepCount();
      s.messages.answers = {answer};
      // Quit stays available in the middle of a tool's action, unlike Undo, which is disabled
      // then.
      QCOMPARE(s.Act("actQuit")->isEnabled(), true);
      s.Act("actQuit")->trigger();
      QCOMPARE(s.messages.shown.size(), std::size_t{1});
      QVERIFY(!s.session.Editor().DrawingWire);
      QCOMPARE(s.session.Nodes().Count(), 0);
      // The abandoned wire must leave no step behind, or Undo would offer an action that changed
      // nothing.
      QCOMPARE(s.session.Document().StepCount(), steps);
      QCOMPARE(s.window->isVisible(), answer == kes::MsgAnswer::Cancel);
    }
  }

  void aFailedSaveKeepsTheDocumentModifiedAndTheFileIntact() {
    Shell s;
    QVERIFY(s.window->Start());
    // A folder of its own is locked, not the shell's whole folder, so the autosave folder beside
    // it stays writable.
    const fs::path folder = s.Folder() / "locked";
    fs::create_directories(folder);
    s.Draw("R", 200, "Add R0");
    s.chooser.saves = {(folder / "kept.kcir").string()};
    QVERIFY(s.window->SaveAs());
    const std::string before = Slurp(folder / "kept.kcir");
    s.Draw("C", 300, "Add C0");
    if (!MakeReadOnly(folder, true)) QSKIP("no folder can be made read-only here");
    const bool saved = s.window->Save();
    // Unlocked before any check, because a failing QVERIFY leaves the test at once and the
    // temporary folder could not be removed with an immutable folder inside.
    MakeReadOnly(folder, false);
    QVERIFY(!saved);
    QCOMPARE(s.messages.shown.back().title, std::string("Save failed"));
    QVERIFY(s.LastText().find("kept.kcir") != std::string::npos);
    QVERIFY(s.window->isWindowModified());
    QCOMPARE(Slurp(folder / "kept.kcir"), before);
    QCOMPARE(s.Parts(), 2);
    QVERIFY(fs::directory_iterator(folder) != fs::directory_iterator());
  }

  void aFileOnTheCommandLineOpensAndABadOneKeepsTheDrawing() {
    Shell s;
    QVERIFY(s.window->Start(Example("divider.kcir").string()));
    QVERIFY(s.Parts() > 0);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("divider.kcir[*] - Kestrelion, v. beta 0.9"));
    // Makes the drawing modified, so a question about unsaved changes would appear if opening the
    // bad file asked before reading it.
    s.Draw("R", 900, "Add R9");
    const int parts = s.Parts();
    const fs::path bad = s.Folder() / "notes.kcir";
    // The extension is right and only the content is wrong, so the refusal has to come from
    // reading the file.
    std::ofstream(bad) << "shopping list";
    QVERIFY(!s.window->OpenFile(bad.string()));
    // The error alone, without a question about the drawing that stays.
    QCOMPARE(s.messages.shown.size(), std::size_t{1});
    QCOMPARE(s.messages.shown[0].title, std::string("Cannot open the file"));
    QVERIFY(s.LastText().find(bad.string() + ": ") != std::string::npos);
    QCOMPARE(s.Parts(), parts);
    QVERIFY(s.window->isWindowModified());
  }

  void aNetlistIsImportedUntitledAndADroppedFileOpens() {
    Shell s;
    QVERIFY(s.window->Start());
    const fs::path netlist = s.Folder() / "ac.cir";
    // The first line of a SPICE netlist is its title, so the elements are V1, R1, R2 and I1. Both
    // sources carry an AC value, and each of these must be mentioned in the message.
    std::ofstream(netlist) << "AC values\nV1 in 0 DC 5 AC 1\nR1 in out 1k\nR2 out 0 1k\n"
                              "I1 0 out DC 1m AC 1\n.end\n";
    s.chooser.opens = {netlist.string()};
    s.Act("actImport")->trigger();
    QCOMPARE(s.chooser.kinds.back(), kes::gui::IFileChooser::Kind::Netlist);
    // The four elements, and the grounds and dots of the layout.
    QVERIFY(s.Parts() > 4);
    // With no path, Save has to ask for a name and cannot write a circuit over the netlist it came
    // from.
    QVERIFY(s.session.Document().Path().empty());
    QVERIFY(!s.window->isWindowModified());
    // Both notes, in one message.
    QCOMPARE(s.messages.shown.size(), std::size_t{1});
    QVERIFY(s.LastText().find("AC value of V1") != std::string::npos);
    QVERIFY(s.LastText().find("AC value of I1") != std::string::npos);
    // Saving an import asks for a circuit file's name.
    s.chooser.saves = {(s.Folder() / "ac.kcir").string()};
    QVERIFY(s.window->Save());
    QCOMPARE(s.chooser.saveCalls, 1);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Example("npn.kcir").string()))});
    // The events are made by hand and sent straight to the window. The document was saved just
    // above, so the drop can replace it without a question.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.window.get(), &drop);
    // Keeps the event loop running until the path changes, so the test also holds if the file is
    // opened only after the drop event has returned.
    QTRY_COMPARE(s.session.Document().Path(), Example("npn.kcir"));
  }

  void undoAndRedoNameTheStepAndWaitForAToolMidAction() {
    Shell s;
    QVERIFY(s.window->Start());
    QVERIFY(!s.Act("actUndo")->isEnabled());
    s.Draw("R", 200, "Add R0");
    s.Draw("C", 300, "Add C0");
    QCOMPARE(s.Act("actUndo")->text(), QStringLiteral("Undo Add C0"));
    // Sets the flag that stands for a part being dragged, without moving the mouse, and
    // RefreshState lets the actions follow.
    s.session.Editor().DraggingPart = true;
    s.window->RefreshState();
    QVERIFY(!s.Act("actUndo")->isEnabled());
    // Calls the method directly, since a disabled action would not fire. This shows that Undo
    // itself refuses in the middle of a drag: both parts are still there.
    s.window->Undo();
    QCOMPARE(s.Parts(), 2);
    s.session.Editor().DraggingPart = false;
    s.window->RefreshState();
    s.Act("actUndo")->trigger();
    QCOMPARE(s.Parts(), 1);
    QCOMPARE(s.Act("actRedo")->text(), QStringLiteral("Redo Add C0"));
    s.Act("actRedo")->trigger();
    QCOMPARE(s.Parts(), 2);
  }

  void undoTakesAwayTheResultsOfTheCircuitItLeaves() {
    Shell s;
    QVERIFY(s.window->Start());
    auto divider = kes::OpenDocumentFile(Example("divider.kcir").string());
    QVERIFY(std::holds_alternative<kes::OpenedDocument>(divider));
    // The divider is built again in an empty document and committed, which makes the whole circuit
    // one step. A single undo then leads back to no parts at all, a circuit the results cannot
    // belong to.
    auto drawn = std::make_unique<kes::SchematicDocument>();
    QVERIFY(!kes::BuildCircuit(
        kes::DescribeCircuit(std::get<kes::OpenedDocument>(divider).document->Schematic()),
        drawn->Schematic()));
    QVERIFY(drawn->Commit("Draw the divider"));
    s.session.ReplaceDocument(std::move(drawn));
    s.window->Form()->RunAnalysis(0);
    // Without these two checks the test could pass on an analysis that produced nothing, as there
    // would be no results for the undo to take away.
    QVERIFY(s.window->Form()->EqList()->count() > 0);
    QVERIFY(s.session.LastResult());
    s.Act("actUndo")->trigger();
    QCOMPARE(s.Parts(), 0);
    QCOMPARE(s.window->Form()->EqList()->count(), 0);
    QVERIFY(s.window->Form()->FormulaTxtBox()->toPlainText().isEmpty());
    QVERIFY(!s.session.LastResult());
    QVERIFY(!s.window->Form()->btnCopyEQ()->isEnabled());
  }

  void anAutosaveFollowsAChangeAndGoesAfterASave() {
    Shell s;
    QVERIFY(s.window->Start());
    // Shortened to 10 ms so the test does not have to sit through the normal delay.
    s.window->AutosaveTimer().setInterval(10);
    s.Draw("R", 200, "Add R0");
    const fs::path file = s.window->Autosave()->File();
    QTRY_VERIFY(s.window->Autosave()->WriteCount() == 1);
    QVERIFY(fs::exists(file));
    s.chooser.saves = {(s.Folder() / "saved.kcir").string()};
    QVERIFY(s.window->Save());
    QVERIFY(!fs::exists(file));
  }

  void aCrashedRunsAutosaveIsOfferedAndOpened() {
    Shell first;
    // The autosave has to exist before Start, which is where leftover files are looked for and
    // offered.
    CrashedRun(first.Autosaves(), "/home/ada/divider.kcir", 3);
    first.messages.answers = {kes::MsgAnswer::Keep};
    QVERIFY(first.window->Start());
    QCOMPARE(first.messages.shown.at(0).buttons, kes::MsgButtons::OpenKeepDiscard);
    QVERIFY(first.messages.shown[0].text.find("divider.kcir") != std::string::npos);
    QCOMPARE(first.Parts(), 0);
    // Keep opens nothing and leaves the file an orphan, so the second window below can be offered
    // it again.
    QCOMPARE(kes::FindOrphanedAutosaves(first.Autosaves()).size(), std::size_t{1});

    // The next start, on the same folder.
    kes::test::RecordingMessages messages;
    messages.answers = {kes::MsgAnswer::Open};
    kes::Session session;
    kes::gui::AppWindow second(session, messages, first.settings, kes::test::BuiltAppDir(),
                               first.chooser, first.Autosaves());
    QVERIFY(second.Start());
    QCOMPARE(session.Parts().Count(), 3);
    // The recovered drawing counts as modified although it has a path: its content is in the
    // autosave, not yet in the file it came from.
    QVERIFY(second.isWindowModified());
    QCOMPARE(session.Document().Path(), fs::path("/home/ada/divider.kcir"));
    // The recovered copy is now this run's, and no longer an orphan.
    QVERIFY(fs::exists(second.Autosave()->File()));
    QVERIFY(kes::FindOrphanedAutosaves(first.Autosaves()).empty());
  }

  // The built program on an X server of its own: a crashed run's drawing is recovered, the
  // program is killed, recovered again at the next start, saved and closed.
  void theBuiltProgramRecoversAfterBeingKilled() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      QSKIP("needs Xvfb and xdotool");
    const QString program = QString::fromStdString(kes::test::BuiltAppDir()) + "kestrelion";
    if (!QFileInfo::exists(program)) QSKIP("the program is not built");
    // Settings, data and runtime folder are all redirected below this folder, so the program
    // neither sees nor changes those of the user running the test.
    QTemporaryDir home;
    const fs::path root(home.path().toStdString());
    fs::create_directories(root / "config" / "KESTRELION");
    std::ofstream(root / "config" / "KESTRELION" / "KESTRELION.conf")
        << "[Language]\nLanguageID=en\n";
    const fs::path autosaves = root / "data" / "Kestrelion" / "autosave";
    const fs::path target = root / "target.kcir";
    // Names the target as the origin, although no such file exists yet. Its later appearance
    // therefore proves that the recovered program saved it.
    CrashedRun(autosaves, target.string(), 3);

    // Declared before the two program runs, so if a check fails and the test returns early, they
    // are destroyed first and the server last. Destroying a QProcess kills what it still runs.
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForReadyRead(20000));
    // With "-displayfd 1" the server picks a free display and writes its number to standard output
    // once it is ready. Reading the line thus also waits for the start; "99" gives the display
    // ":99".
    const QString display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Forces real X windows. A platform such as "offscreen" inherited from the environment would
    // leave xdotool nothing to find.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QString::fromStdString((root / "config").string()));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((root / "data").string()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // Qt's own allocations at exit are not this program's to answer for.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const QString recover = QStringLiteral("Recover a schematic");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program);
    QVERIFY(first.waitForStarted());
    QVERIFY(PressIn(display, recover, QStringLiteral("Return")));
    // The recovered drawing becomes this run's autosave at once, and then the crashed run's
    // files go; once only this run's files are left, the run is killed.
    const auto onlyFirstsFiles = [&] {
      // Any file without the first run's prefix means the crashed run's files are not all gone
      // yet. Killing the program at that point could leave two sets to recover and a second start
      // that meets more than one question.
      const std::string prefix = "autosave-" + std::to_string(first.processId()) + "-";
      for (const auto& entry : fs::directory_iterator(autosaves))
        if (entry.path().filename().string().rfind(prefix, 0) != 0) return false;
      return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        DrawingsOf(autosaves, first.processId()).size() == 1 && onlyFirstsFiles(), 30000);
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // The first run has to be gone completely before the second starts, so that its autosave is
    // seen as left behind.
    QVERIFY(first.waitForFinished(20000));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program);
    QVERIFY(second.waitForStarted());
    QVERIFY(PressIn(display, recover, QStringLiteral("Return")));
    // The star in the title shows that the recovered drawing is unsaved. Ctrl+S goes to the path
    // recorded as its origin, so no file chooser opens.
    QVERIFY(
        PressIn(display, QStringLiteral("target.kcir* - Kestrelion"), QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(target), 30000);
    // Waiting for the title without the star makes sure the save is complete, so Ctrl+Q closes the
    // program without a question.
    QVERIFY(PressIn(display, QStringLiteral("target.kcir - Kestrelion"), QStringLiteral("ctrl+q")));
    QVERIFY(second.waitForFinished(30000));
    xvfb.kill();
    xvfb.waitForFinished();

    auto saved = kes::OpenDocumentFile(target.string());
    QVERIFY(std::holds_alternative<kes::OpenedDocument>(saved));
    const kes::Circuit& circuit = std::get<kes::OpenedDocument>(saved).document->Schematic();
    // Rebuilds the row of three resistors that CrashedRun drew and compares descriptions, so the
    // drawing must have come unchanged through two recoveries and a save.
    kes::Circuit drawn;
    for (int i = 0; i < 3; ++i) drawn.Parts.AddNew("R", false, 0, 100 + 100 * i, 200);
    QVERIFY(kes::DescribeCircuit(circuit) == kes::DescribeCircuit(drawn));
    // A clean exit leaves nothing to recover.
    QString left;
    // Gathers the names of leftover files only to show them in the failure message.
    for (const auto& entry : fs::directory_iterator(autosaves))
      left += QString::fromStdString(entry.path().filename().string()) + " ";
    QVERIFY2(fs::is_empty(autosaves), qPrintable(left));
  }

  void threeButtonBoxesTakeTheirCaptionsFromTheLanguage() {
    QObject owner;
    // Returns each key in angle brackets, so a caption shows which text was looked up, whatever
    // the real translations say.
    kes::test::FakeTexts texts;
    kes::gui::QtMessageService service;
    service.SetTextSource(&texts);
    QStringList captions;
    // Scheduled before Show, which blocks until the box is closed; the lambda runs from inside the
    // box's own event loop.
    kes::test::WhenModal(&owner, [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      // The names number the buttons in order, so the captions are collected as Save, Discard,
      // Cancel, and clicking "MsgButton1" must return Discard.
      for (const char* name : {"MsgButton0", "MsgButton1", "MsgButton2"})
        captions << box->findChild<QPushButton*>(QString::fromLatin1(name))->text();
      box->findChild<QPushButton*>(QStringLiteral("MsgButton1"))->click();
    });
    kes::Message question{"Save?", "", kes::MsgIcon::Question, kes::MsgButtons::SaveDiscardCancel};
    QCOMPARE(int(service.Show(question)), int(kes::MsgAnswer::Discard));
    QCOMPARE(captions,
             (QStringList{"<MsgBox_btnSave>", "<MsgBox_btnDiscard>", "<MsgBox_btnCancel>"}));
    // A question's Yes and No speak the language too.
    captions.clear();
    kes::test::WhenModal(&owner, [&](QWidget* modal) {
      for (const char* name : {"MsgButton0", "MsgButton1"})
        captions << modal->findChild<QPushButton*>(QString::fromLatin1(name))->text();
      modal->findChild<QPushButton*>(QStringLiteral("MsgButton1"))->click();
    });
    QCOMPARE(int(service.Show({"Delete?", "", kes::MsgIcon::Question, kes::MsgButtons::YesNo})),
             int(kes::MsgAnswer::No));
    QCOMPARE(captions, (QStringList{"<MsgBox_btnYes>", "<MsgBox_btnNo>"}));
    // Escape loses nothing: Cancel, and Keep for a recovered copy.
    for (auto [buttons, expected] :
         {std::pair{kes::MsgButtons::SaveDiscardCancel, kes::MsgAnswer::Cancel},
          std::pair{kes::MsgButtons::OpenKeepDiscard, kes::MsgAnswer::Keep}}) {
      // WhenModal acts on one dialog only, so each pass of the loop has to schedule its own key
      // press.
      kes::test::WhenModal(&owner, [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
      question.buttons = buttons;
      QCOMPARE(int(service.Show(question)), int(expected));
    }
  }
  // File > Export writes each format to the chosen file, adding the extension a name lacks; the
  // equations wait for an analysis, a formula without a SPICE form is named, and the equation
  // list's context menu copies the selected equation as LaTeX and as MathML.
  void exportsFromTheMenuAndCopiesFromTheEquationList() {
    Shell s;
    QVERIFY(s.window->Start());
    QVERIFY(s.window->OpenFile(Example("divider.kcir").string()));
    QCOMPARE(s.Act("actExportEqSvg")->text(), QStringLiteral("Equations as SVG..."));
    QCOMPARE(s.Act("actExportNetlist")->text(), QStringLiteral("SPICE netlist..."));

    const fs::path svg = s.Folder() / "divider";
    s.chooser.saves = {svg.string()};
    QVERIFY(s.window->Export(kes::gui::ExportFormat::SchematicSvg));
    QVERIFY(Slurp(svg.string() + ".svg").starts_with("<?xml"));

    const fs::path tex = s.Folder() / "eq.tex";
    s.chooser.saves = {tex.string()};
    // Refused because there is no result yet. The check after it makes sure that no empty file was
    // created at the chosen path.
    QVERIFY(!s.window->Export(kes::gui::ExportFormat::EquationsTex));
    QCOMPARE(s.LastText(), std::string("Run an analysis first: the equations of its result are "
                                       "what is exported."));
    QVERIFY(!fs::exists(tex));
    s.window->Form()->RunAnalysis(0);
    // Assigning replaces the queue, so it holds exactly one path whether or not the refused export
    // took the first.
    s.chooser.saves = {tex.string()};
    QVERIFY(s.window->Export(kes::gui::ExportFormat::EquationsTex));
    QCOMPARE(Slurp(tex), Slurp(Example("divider-equations.expected.tex")));

    s.chooser.saves = {(s.Folder() / "d.cir").string()};
    QVERIFY(s.window->Export(kes::gui::ExportFormat::Netlist));
    QVERIFY(Slurp(s.Folder() / "d.cir").starts_with("Kestrelion: divider.kcir\nVDC0 v0 0 DC"));
    // Puts an expression into the value directly. "2*R0" serves symbolic analysis, but a netlist
    // needs a number, so the export must name the part and the value and write no file.
    s.session.Parts().Find("VDC0")->Values.Find("voltage")->Value = "2*R0";
    s.chooser.saves = {(s.Folder() / "e.cir").string()};
    QVERIFY(!s.window->Export(kes::gui::ExportFormat::Netlist));
    QVERIFY(s.LastText().find("VDC0: the value voltage = '2*R0' is not a number") !=
            std::string::npos);
    QVERIFY(!fs::exists(s.Folder() / "e.cir"));

    QListWidget* list = s.window->Form()->EqList();
    QAction* latex = list->findChild<QAction*>(QStringLiteral("actCopyLatex"));
    QAction* mathMl = list->findChild<QAction*>(QStringLiteral("actCopyMathMl"));
    QVERIFY(latex && mathMl);
    QCOMPARE(latex->text(), QStringLiteral("Copy as LaTeX"));
    // Rows count from 0, so this is the second equation, the current balance at node v1: what
    // arrives through R0, (v0 - v1)/R0, less what leaves through R1 to ground, (v1 - 0)/R1, is
    // zero.
    list->setCurrentRow(1);
    latex->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\\frac{v_{0} - v_{1}}{R_{0}} - \\frac{v_{1} - 0}{R_{1}} = 0"));
    mathMl->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"")));
  }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
