#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ShellTestSupport.h"
#include "analysis/LadderCircuit.h"
#include "analysis/ScriptTarget.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "support/CircuitBuilder.h"

using kes::gui::MainForm;

// The analysis commands driven through the main window's buttons, on circuits built the way the
// editor builds them.
class TestShellAnalysis : public QObject {
  Q_OBJECT

  struct Bench {
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    std::unique_ptr<MainForm> form;
    kes::test::Builder build{ctx};
  };

  static std::unique_ptr<Bench> Start() {
    auto b = std::make_unique<Bench>();
    b->settings.Set("KESTRELION", "Language", "LanguageID", "en");
    b->form =
        std::make_unique<MainForm>(b->ctx, b->messages, b->settings, kes::test::BuiltAppDir());
    if (!b->form->Start()) return nullptr;
    return b;
  }

  // A source driving a resistor and a capacitor in series; both ends at the bottom go to ground
  // symbols, or are joined to each other without any.
  static void RcCircuit(Bench& b, bool grounded = true) {
    kes::clsPart& v = b.build.Add("VDC", 96, 160, 90);
    kes::clsPart& r = b.build.Add("R", 200, 96);
    kes::clsPart& c = b.build.Add("C", 304, 160, 90);
    QVERIFY(b.build.Wire(v.Pins.Item("+"), r.Pins.Item("-")));
    QVERIFY(b.build.Wire(r.Pins.Item("+"), c.Pins.Item("+")));
    if (grounded) {
      kes::clsPart& g1 = b.build.Add("GND", 96, 288);
      kes::clsPart& g2 = b.build.Add("GND", 304, 288);
      QVERIFY(b.build.Wire(v.Pins.Item("-"), g1.Pins.Item(1)));
      QVERIFY(b.build.Wire(c.Pins.Item("-"), g2.Pins.Item(1)));
    } else {
      QVERIFY(b.build.Wire(c.Pins.Item("-"), v.Pins.Item("-")));
    }
  }

  static QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  // What the engine gives for the same circuit on its own.
  static kes::AnalysisResult Expected(Bench& b, int mode) {
    kes::test::RecordingMessages quiet;
    b.ctx.SetMessageService(&quiet);
    b.ctx.Mode = static_cast<kes::AnalysisMode>(mode);
    kes::AnalysisResult r = kes::ExtractEquations(b.ctx);
    b.ctx.SetMessageService(&b.messages);
    return r;
  }

 private slots:
  void successfulRunFillsBothViewsAndEnablesTheCodeCopy() {
    auto b = Start();
    QVERIFY(b);
    RcCircuit(*b);
    MainForm& f = *b->form;
    QTest::mouseClick(f.btnSDomain(), Qt::LeftButton);
    QCOMPARE(static_cast<int>(b->ctx.Mode), 0);
    QVERIFY(b->messages.shown.empty());
    QVERIFY(f.btnSDomain()->isEnabled() && f.btnDCAnalysis()->isEnabled());
    QVERIFY(f.btnCopyEQ()->isEnabled());
    QVERIFY(!f.btnCopyGraphEQ()->isEnabled());
    const kes::AnalysisResult sDomain = Expected(*b, 0);
    QVERIFY(!sDomain.equations.empty());
    QCOMPARE(f.EqList()->count(), int(sDomain.equations.size()));

    // The code goes out exactly as the engine wrote it, CR LF line ends included.
    QTest::mouseClick(f.btnCopyEQ(), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied.toStdString(), sDomain.code);
    QVERIFY(copied.contains(QStringLiteral("\r\n")));

    // While the code tab is up a DC run keeps it up; the list holds only the DC equations.
    f.TabStrip()->setCurrentIndex(1);
    QTest::mouseClick(f.btnDCAnalysis(), Qt::LeftButton);
    QCOMPARE(static_cast<int>(b->ctx.Mode), 1);
    QVERIFY(f.FormulaTxtBox()->isVisible() && !f.EqList()->isVisible());
    const kes::AnalysisResult dc = Expected(*b, 1);
    QStringList dcItems;
    for (const auto& item : dc.equations) dcItems << QString::fromStdString(item.equation);
    QCOMPARE(Items(f.EqList()), dcItems);
    QCOMPARE(f.FormulaTxtBox()
                 ->toPlainText()
                 .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                 .toStdString(),
             dc.code);
  }

  // After any change of the circuit the window shows no equations of the circuit it was.
  void aChangeOfTheCircuitClearsTheResults() {
    auto b = Start();
    QVERIFY(b);
    RcCircuit(*b);
    b->ctx.Document().Commit("Wire");
    MainForm& f = *b->form;
    for (const char* change : {"value", "undo"}) {
      QTest::mouseClick(f.btnSDomain(), Qt::LeftButton);
      QVERIFY(f.EqList()->count() > 0 && f.btnCopyEQ()->isEnabled());
      if (std::string(change) == "value") {
        b->ctx.Parts().Item("R0").Values.Item("resistance").Value = "2200";
        QVERIFY(b->ctx.Document().Commit("Properties"));
      } else {
        QVERIFY(b->ctx.Document().Undo());
      }
      QVERIFY2(f.EqList()->count() == 0, change);
      QVERIFY2(f.FormulaTxtBox()->toPlainText().isEmpty(), change);
      QVERIFY2(!f.btnCopyEQ()->isEnabled() && !f.btnCopyGraphEQ()->isEnabled(), change);
      QVERIFY2(f.btnSDomain()->isEnabled(), change);
      QVERIFY2(!b->ctx.LastResult(), change);
    }
  }

  void runEndingWithAMessageLeavesNothingToCopy() {
    auto b = Start();
    QVERIFY(b);
    RcCircuit(*b, false);
    MainForm& f = *b->form;
    QTest::mouseClick(f.btnSDomain(), Qt::LeftButton);
    // The engine shows its message once; the window adds none of its own.
    QCOMPARE(b->messages.shown.size(), size_t(1));
    QCOMPARE(b->messages.shown[0].text, *f.Texts().GetLangText("noGround_MsgBox_Prompt"));
    QVERIFY(!f.btnCopyEQ()->isEnabled() && !f.btnCopyGraphEQ()->isEnabled());
    QVERIFY(f.btnSDomain()->isEnabled() && f.btnDCAnalysis()->isEnabled());
    QVERIFY(f.FormulaTxtBox()->toPlainText().isEmpty());
    QCOMPARE(f.EqList()->count(), 0);
  }

  // A script past the window's limit: the list comes, the code view stays empty and cannot be
  // copied, and one message says why.
  void scriptPastTheLimitIsNeitherShownNorCopiable() {
    auto b = Start();
    QVERIFY(b);
    const int sections = 1100;
    kes::test::Ladder ladder(b->ctx, sections);
    MainForm& f = *b->form;
    QTest::mouseClick(f.btnSDomain(), Qt::LeftButton);
    QCOMPARE(b->messages.shown.size(), size_t(1));
    QVERIFY(b->messages.shown[0].text.find("kestrelion-cli") != std::string::npos);
    QCOMPARE(f.EqList()->count(), sections + 1);
    QVERIFY(f.FormulaTxtBox()->toPlainText().isEmpty());
    QVERIFY(!f.btnCopyEQ()->isEnabled());
    QVERIFY(f.btnSDomain()->isEnabled() && f.btnDCAnalysis()->isEnabled());
  }

  // The target kept in the settings writes the code view and the copy, and the code tab names
  // it; another choice in the Options dialog is kept and rewrites the last result's script.
  void chosenTargetWritesTheCodeViewTheCopyAndTheTabCaption() {
    auto b = std::make_unique<Bench>();
    b->settings.Set("KESTRELION", "Language", "LanguageID", "en");
    b->settings.Set("KESTRELION", "Options", "ScriptTarget", "sympy");
    b->form =
        std::make_unique<MainForm>(b->ctx, b->messages, b->settings, kes::test::BuiltAppDir());
    QVERIFY(b->form->Start());
    MainForm& f = *b->form;
    QCOMPARE(b->ctx.Target, kes::ScriptTarget::Sympy);
    QCOMPARE(f.TabStrip()->tabText(1), QStringLiteral("Python code (SymPy)"));
    RcCircuit(*b);
    QTest::mouseClick(f.btnSDomain(), Qt::LeftButton);
    const kes::AnalysisResult run = Expected(*b, 0);
    const std::string sympy =
        kes::TargetScript(kes::ScriptTarget::Sympy, run, kes::AnalysisMode::SDomain, false);
    QVERIFY(sympy.starts_with("# S-domain"));
    QCOMPARE(f.FormulaTxtBox()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
             QString::fromStdString(sympy));
    QVERIFY(f.btnCopyEQ()->isEnabled());
    QTest::mouseClick(f.btnCopyEQ(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), sympy);

    // Octave chosen after the run, with the numeric option changed too: the script is that of
    // the run (S domain, symbolic) in the new target.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<kes::gui::OptionsForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      emit dialog->cboScriptTarget()->activated(2);
      QTest::mouseClick(dialog->optNumeric(), Qt::LeftButton);
      QTest::mouseClick(dialog->btnOK(), Qt::LeftButton);
    });
    f.ShowOptions();
    QCOMPARE(b->settings.Get("KESTRELION", "Options", "ScriptTarget"), std::string("octave"));
    QCOMPARE(f.TabStrip()->tabText(1), QStringLiteral("GNU Octave code"));
    const std::string octave =
        kes::TargetScript(kes::ScriptTarget::Octave, run, kes::AnalysisMode::SDomain, false);
    QTest::mouseClick(f.btnCopyEQ(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), octave);
    QVERIFY(f.FormulaTxtBox()->toPlainText().startsWith(QStringLiteral("% S-domain")));

    // Back to the classic target: the run's whole classic script.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<kes::gui::OptionsForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      emit dialog->cboScriptTarget()->activated(0);
      QTest::mouseClick(dialog->btnCancel(), Qt::LeftButton);
    });
    f.ShowOptions();
    QCOMPARE(f.TabStrip()->tabText(1), QStringLiteral("Complete MATLAB code"));
    QTest::mouseClick(f.btnCopyEQ(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), run.code);
  }
};

QTEST_MAIN(TestShellAnalysis)
#include "tst_shell_analysis.moc"
