/*
 * Drives the options dialog with synthesised mouse clicks and checks both what its widgets show
 * and the flags object the caller passed in. The dialog writes to that object at each click, so
 * the tests read it before OK or Cancel. Texts come either from a fake source, where an entry that
 * is not set leaves the dialog's own caption, or from the language files of the built application.
 * The last test goes through the main form, where OK must also repaint the canvas.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/Session.h"
#include "drawing/QtCanvas.h"
#include "localisation/LangTexts.h"

using kes::gui::OptionsForm;

class TestOptions : public QObject {
  Q_OBJECT

  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

 private slots:
  void previewFollowsTheCheckBoxes() {
    kes::OptionFlags options;
    kes::test::FakeTexts texts;
    texts.missingIsNone = true;
    OptionsForm dialog(options, texts);
    // isVisible() is true only when the parents are shown too, so the node label and grid checks
    // below need the dialog on show.
    dialog.show();
    QVERIFY(dialog.chkShowPartNames()->isChecked() && dialog.chkShowValues()->isChecked());
    QVERIFY(dialog.chkShowNodeNames()->isChecked() && dialog.chkShowGrid()->isChecked());
    QVERIFY(dialog.optSymbolic()->isChecked() && !dialog.optNumeric()->isChecked());
    QCOMPARE(dialog.lblVDC()->text(), QStringLiteral("vdc1\n120 V\n60 Hz"));
    QCOMPARE(dialog.lblR()->text(), QStringLiteral("R1\n220 ohms"));
    QVERIFY(dialog.lblNode1()->isVisible() && dialog.lblNode2()->isVisible());
    QVERIFY(dialog.Grid()->isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));

    // The name is a label's first line and the values are the lines after it, so each box removes
    // its own part and leaves no stray line break.
    Click(dialog.chkShowPartNames());
    QVERIFY(!options.ShowPartNames);  // at once, before OK
    QCOMPARE(dialog.lblVDC()->text(), QStringLiteral("120 V\n60 Hz"));
    QCOMPARE(dialog.lblR()->text(), QStringLiteral("220 ohms"));
    Click(dialog.chkShowValues());
    QCOMPARE(dialog.lblVDC()->text(), QString());
    QCOMPARE(dialog.lblR()->text(), QString());
    Click(dialog.chkShowPartNames());
    QCOMPARE(dialog.lblVDC()->text(), QStringLiteral("vdc1"));
    // This label has gone from two lines to one, to none and back to one; its middle must still be
    // at 64 + 19 = 83, the integer division dropping the half.
    QCOMPARE(dialog.lblR()->text(), QStringLiteral("R1"));
    // A label is centred vertically on its symbol.
    QCOMPARE(dialog.lblR()->y() + dialog.lblR()->height() / 2, 64 + 39 / 2);

    Click(dialog.chkShowNodeNames());
    Click(dialog.chkShowGrid());
    QVERIFY(!dialog.lblNode1()->isVisible() && !dialog.Grid()->isVisible());
    Click(dialog.optNumeric());
    QVERIFY(options.NumericResults);
    Click(dialog.btnCancel());
    // Cancel keeps what the clicks changed.
    QVERIFY(!options.ShowNodeNames && !options.ShowGrid && options.NumericResults);
  }

  // Every check box, option button and label shows its whole caption in every shipped language.
  void captionsFitTheirControlsInEveryLanguage() {
    for (const char* language : {"fr", "en", "de", "es"}) {
      kes::test::RecordingMessages messages;
      kes::LangTexts texts;
      texts.LoadLangTexts(kes::test::BuiltAppDir(), language, messages);
      // Without loaded texts the loop would measure the dialog's own captions and prove nothing
      // about the language.
      QVERIFY(texts.Count() > 0);
      kes::OptionFlags options;
      OptionsForm dialog(options, texts);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        // Push buttons are QAbstractButtons too, so they have to be passed over here.
        if (qobject_cast<QPushButton*>(b)) continue;
        // The size hint counts the check or radio mark as well as the text.
        QVERIFY2(b->sizeHint().width() <= b->width(),
                 qPrintable(QStringLiteral("%1: %2").arg(language, b->text())));
      }
      // Each script target's entry fits beside the list's arrow.
      QComboBox* targets = dialog.cboScriptTarget();
      for (int k = 0; k < targets->count(); ++k) {
        // An entry 100 pixels wide needs a list of at least 132.
        QVERIFY2(
            targets->fontMetrics().horizontalAdvance(targets->itemText(k)) + 32 <= targets->width(),
            qPrintable(QStringLiteral("%1: %2").arg(language, targets->itemText(k))));
      }
      for (QLabel* l : dialog.findChildren<QLabel*>()) {
        // An empty label has nothing to cut off, and a wrapping one runs short of height, not
        // width.
        if (l->text().isEmpty() || l->wordWrap()) continue;
        // boundingRect() honours line breaks, so a label of several lines is measured by its
        // longest one.
        QVERIFY2(l->fontMetrics().boundingRect(QRect(), 0, l->text()).width() <= l->width(),
                 qPrintable(QStringLiteral("%1: %2").arg(language, l->text())));
      }
    }
  }

  // The list shows the target held, and a choice changes it at once, before OK.
  void scriptTargetFollowsTheList() {
    kes::OptionFlags options;
    kes::ScriptTarget target = kes::ScriptTarget::Octave;
    kes::test::FakeTexts texts;
    texts.missingIsNone = true;
    texts.texts["OptionsForm_cboTargetSympy"] = "Python with SymPy";
    OptionsForm dialog(options, target, texts);
    QCOMPARE(dialog.cboScriptTarget()->count(), 4);
    QCOMPARE(dialog.cboScriptTarget()->currentIndex(), 2);
    QCOMPARE(dialog.cboScriptTarget()->itemText(3), QStringLiteral("Python with SymPy"));
    // A user's choice emits activated(), setCurrentIndex() does not. Emitting it leaves the
    // current index at 2, so the new target must come from the signal's argument.
    emit dialog.cboScriptTarget()->activated(3);
    QCOMPARE(target, kes::ScriptTarget::Sympy);
    emit dialog.cboScriptTarget()->activated(0);
    QCOMPARE(target, kes::ScriptTarget::Classic);
  }

  void opensWithTheCurrentOptionsAndTheLanguagesTexts() {
    kes::OptionFlags options;
    options.ShowValues = false;
    options.NumericResults = true;
    kes::test::FakeTexts texts;
    texts.missingIsNone = true;
    texts.texts["OptionsForm_Title"] = "Settings";
    texts.texts["OptionsForm_chkShowGrid"] = "Show the grid";
    OptionsForm dialog(options, texts);
    QVERIFY(!dialog.chkShowValues()->isChecked());
    QVERIFY(dialog.optNumeric()->isChecked() && !dialog.optSymbolic()->isChecked());
    QCOMPARE(dialog.lblVDC()->text(), QStringLiteral("vdc1"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(dialog.chkShowGrid()->text(), QStringLiteral("Show the grid"));
    // No text was given for this button, so its own caption stays.
    QCOMPARE(dialog.btnCancel()->text(), QStringLiteral("Annuler"));
  }

  void okRedrawsTheCanvasWithOrWithoutGrid() {
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    settings.Set("KESTRELION", "Language", "LanguageID", "fr");
    kes::gui::MainForm form(ctx, messages, settings, kes::test::BuiltAppDir());
    QVERIFY(form.Start());
    const QColor background = form.Canvas().Image().pixelColor(3, 3);
    const QColor gridDot = form.Canvas().Image().pixelColor(8, 8);
    // If the two pixels were alike, the comparisons after each click would pass with no grid
    // drawn.
    QVERIFY(gridDot != background);

    // Set up before the click, because the click returns only when the modal dialog has closed.
    kes::test::WhenModal(&form, [](QWidget* modal) {
      auto* dialog = qobject_cast<OptionsForm*>(modal);
      QVERIFY(dialog);
      Click(dialog->chkShowGrid());
      Click(dialog->btnOK());
    });
    QTest::mouseClick(form.btnOptions(), Qt::LeftButton);
    QVERIFY(!ctx.Options.ShowGrid);
    QCOMPARE(form.Canvas().Image().pixelColor(8, 8), background);

    // The dialog now opens with the grid off, so the same click turns it on again.
    kes::test::WhenModal(&form, [](QWidget* modal) {
      auto* dialog = qobject_cast<OptionsForm*>(modal);
      Click(dialog->chkShowGrid());
      Click(dialog->btnOK());
    });
    QTest::mouseClick(form.btnOptions(), Qt::LeftButton);
    QCOMPARE(form.Canvas().Image().pixelColor(8, 8), gridDot);
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in order. The
// .moc include is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
