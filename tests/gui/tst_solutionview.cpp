#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <variant>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "app/SessionSolve.h"
#include "app/SolutionView.h"
#include "fileformat/CircuitSource.h"
#include "model/clsPart.h"

using kes::gui::MainForm;
using kes::gui::SolutionView;

// The solution tab of the main window: solving on a worker, Cancel, the copies, and what it
// shows of refusals, answers too large and broken modes.
class TestSolutionView : public QObject {
  Q_OBJECT

  struct Bench {
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    // Declared last so that it is destroyed first, while the session, messages and settings it was
    // built with still exist.
    std::unique_ptr<MainForm> form;
  };

  // Returns null when the window does not start, so every test checks the pointer before using it.
  // The language is fixed to English because the tests compare shown texts.
  static std::unique_ptr<Bench> Start() {
    auto b = std::make_unique<Bench>();
    b->settings.Set("KESTRELION", "Language", "LanguageID", "en");
    b->form =
        std::make_unique<MainForm>(b->ctx, b->messages, b->settings, kes::test::BuiltAppDir());
    if (!b->form->Start()) return nullptr;
    return b;
  }

  // The loaders give either a circuit or a string; a string fails the test here and leaves the
  // session's document as it was.
  static void Open(Bench& b, std::variant<kes::LoadedCircuit, std::string> loaded) {
    QVERIFY(std::holds_alternative<kes::LoadedCircuit>(loaded));
    b.ctx.ReplaceDocument(std::make_unique<kes::SchematicDocument>(
        std::move(std::get<kes::LoadedCircuit>(loaded).circuit)));
  }
  // KES_SOURCE_DIR must name the source root in the environment, since the examples are read from
  // there.
  static void OpenExample(Bench& b, const char* example) {
    Open(b, kes::LoadCircuitFile(qEnvironmentVariable("KES_SOURCE_DIR").toStdString() +
                                 "/examples/" + example));
  }
  // A fully symbolic RC ladder, laid out as an imported netlist is.
  static void OpenLadder(Bench& b, int sections) {
    std::string text = "ladder\nV1 n0 0 DC 1\n";
    // Two sections give R1 from n0 to n1, C1 from n1 to ground, R2 from n1 to n2 and C2 from n2 to
    // ground, so each section adds one node.
    for (int i = 1; i <= sections; ++i) {
      const std::string k = std::to_string(i), before = std::to_string(i - 1);
      text += "R" + k + " n" + before + " n" + k + " 1k\nC" + k + " n" + k + " 0 1u\n";
    }
    Open(b, kes::LoadCircuitFromText("ladder.cir", text));
  }

  // Finds the tab by its data, so neither its position nor its translated caption matters. Without
  // a match the current tab stays.
  static void OpenSolutionTab(MainForm& f) {
    for (int i = 0; i < f.TabStrip()->count(); ++i)
      if (f.TabStrip()->tabData(i).toString() == QLatin1String("TabSolution"))
        f.TabStrip()->setCurrentIndex(i);
  }

 private slots:
  void theDividerIsSolvedWhenTheTabOpensAndCopiedAsMatlab() {
    auto b = Start();
    QVERIFY(b);
    MainForm& f = *b->form;
    OpenExample(*b, "divider.cir");
    f.RunAnalysis(0);
    OpenSolutionTab(f);
    SolutionView* view = f.Solution();
    QVERIFY(view->isVisible());
    QTRY_VERIFY(!view->Running());
    // The second line is the first times the divider ratio R2/(R1 + R2).
    QCOMPARE(view->ShownLines(), QStringList({"v0 = VDC1/s", "v2 = R2*VDC1/((R1 + R2)*s)"}));
    // Each unknown is typeset, not written out.
    const auto lines = view->findChildren<QLabel*>(QStringLiteral("SolutionLine"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(!lines[1]->pixmap().isNull());

    QVERIFY(view->CopyMatlabButton()->isEnabled());
    QTest::mouseClick(view->CopyMatlabButton(), Qt::LeftButton);
    // The MATLAB copy declares its symbols with syms and ends each assignment with a semicolon;
    // the plain copy below has neither.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("syms R1 R2 VDC1 s\nv0 = VDC1/s;\nv2 = R2*VDC1/((R1 + R2)*s);\n"));
    QTest::mouseClick(view->CopyTextButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("v0 = VDC1/s\nv2 = R2*VDC1/((R1 + R2)*s)\n"));

    // A change of the circuit takes the solution away with the equations.
    b->ctx.ClearLastResult();
    QVERIFY(view->ShownLines().isEmpty());
    QVERIFY(!view->CopyMatlabButton()->isEnabled());
  }

  void cancelStopsALongSolveAndTheWindowKeepsResponding() {
    auto b = Start();
    QVERIFY(b);
    MainForm& f = *b->form;
    // Eleven sections: long to solve (a second or more here), yet under the window's size limit,
    // which an estimate checks before any work.
    OpenLadder(*b, 11);
    f.RunAnalysis(0);
    OpenSolutionTab(f);
    SolutionView* view = f.Solution();
    QVERIFY(view->Running());
    QVERIFY(view->CancelButton()->isVisible() && view->ProgressBar()->isVisible());
    QVERIFY(!view->SolveButton()->isVisible());
    // Timers still fire while the worker runs: the event loop is not held.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    // Waits for the ticks rather than a fixed time: on a loaded machine a 5 ms timer may tick
    // late, though the loop is free.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 1000);
    QVERIFY(view->Running());
    QTest::mouseClick(view->CancelButton(), Qt::LeftButton);
    QVERIFY(!view->Running());
    QVERIFY(view->SolveButton()->isVisible() && !view->CancelButton()->isVisible());
    QCOMPARE(view->MessageLabel()->text(), QStringLiteral("Solving cancelled."));
    QVERIFY(!b->ctx.LastSolution());
    QVERIFY(view->ShownLines().isEmpty());
  }

  void showsTooLargeAnswersAndBrokenModesWithTheirChoices() {
    auto b = Start();
    QVERIFY(b);
    MainForm& f = *b->form;
    OpenExample(*b, "divider.cir");
    f.RunAnalysis(0);
    SolutionView* view = f.Solution();
    kes::ExactSolution solution;
    // A refusal made by hand, so no huge circuit is needed. The estimate 1.7e8 must appear as
    // 1.7e+08, and the failed mode check as a line with part, mode, expression and value.
    solution.tooLarge = true;
    solution.estimatedTerms = 1.7e8;
    solution.modeChecks = {{"Q1", "saturated", false, "beta*IB-IC", -0.002, 0}};
    b->ctx.SetLastSolution(solution);
    view->ApplyTexts();
    const QString message = view->MessageLabel()->text();
    QVERIFY2(message.contains("1.7e+08") && message.contains("numeric values"),
             qPrintable(message));
    QVERIFY2(message.contains("Q1 (Saturated): beta*IB-IC = -0.002"), qPrintable(message));
    OpenSolutionTab(f);
    QVERIFY2(!view->Running(), "a solution is there: nothing to solve");
    // The choice of unknowns lists the equation list's; the chosen one alone is solved.
    QListWidget* choice = view->UnknownChoice();
    QCOMPARE(choice->count(), 2);
    // Item 1 is v2, so the result below must hold that line alone, without v0.
    choice->item(1)->setCheckState(Qt::Checked);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("btnSolveChosen")),
                      Qt::LeftButton);
    QTRY_VERIFY(!view->Running());
    QCOMPARE(view->ShownLines(), QStringList({"v2 = R2*VDC1/((R1 + R2)*s)"}));
    // Numeric values: the option is set and the circuit analysed and solved again.
    b->ctx.SetLastSolution(solution);
    // The refused solution is put back in place of the one just solved, so the numeric choice
    // starts from the same state.
    view->ApplyTexts();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("btnSolveNumeric")),
                      Qt::LeftButton);
    QVERIFY(b->ctx.Options.NumericResults);
    QTRY_VERIFY(!view->Running());
    // With numbers put in, 2.5/s stays an exact fraction, 5/(2*s).
    QVERIFY2(view->ShownLines().contains("v2 = 5/(2*s)"), qPrintable(view->ShownLines().join('|')));
  }

  void aConsistentCombinationIsAppliedAsOneStepAndSolvedAgain() {
    auto b = Start();
    QVERIFY(b);
    MainForm& f = *b->form;
    OpenExample(*b, "amplifier.cir");
    f.RunAnalysis(1);
    OpenSolutionTab(f);
    SolutionView* view = f.Solution();
    QTRY_VERIFY(!view->Running());
    QVERIFY(view->FindModesButton()->isEnabled());
    // Stores a search result with two combinations, saturated and cutoff for Q1, so the list can
    // be tested without running the search.
    view->Job().SetLastSearch({{{{{"Q1", "saturated"}}}, {{{"Q1", "cutoff"}}}}, 9, false, false});
    view->ApplyTexts();
    QListWidget* modes = view->ModeList();
    QCOMPARE(modes->count(), 2);
    QCOMPARE(modes->item(1)->text(), QStringLiteral("Q1: Cutoff"));
    // List items are not widgets, so the click goes to the viewport at the centre of the second
    // item's rectangle.
    QTest::mouseClick(modes->viewport(), Qt::LeftButton, {},
                      modes->visualItemRect(modes->item(1)).center());
    // Looks the part up on every call, so the retries below see the current value and no pointer
    // is kept across the change and the undo.
    auto mode = [&] { return b->ctx.Parts().Find("Q1")->Values.Find("Mode")->Value; };
    QTRY_COMPARE(mode(), std::string("cutoff"));
    QCOMPARE(b->ctx.Document().UndoLabel(), std::string("Set modes"));
    // Analysed again in DC and solved in the new mode.
    QTRY_VERIFY(b->ctx.LastSolution().has_value());
    QCOMPARE(static_cast<int>(b->ctx.LastResultMode()), 1);
    QVERIFY(!view->ShownLines().isEmpty());
    // A single undo must restore the active mode, which shows that applying the combination made
    // one step.
    QVERIFY(b->ctx.Document().Undo());
    QCOMPARE(mode(), std::string("active"));
  }
};

QTEST_MAIN(TestSolutionView)
#include "tst_solutionview.moc"
