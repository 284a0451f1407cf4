/*
 * Adds a part to a new session, builds a properties model for it and a form over that model, then
 * types, pastes and clicks in the form's rows. Row 0 holds the part's name and row 1 its first
 * value or formula. Input is checked twice: the boxes filter characters as they arrive, and OK
 * reads the whole text before anything is written to the part. When OK refuses, the form stays
 * open with the offending text selected and the part keeps its old values.
 */
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ShellTestSupport.h"
#include "app/Session.h"
#include "editor/PropForm.h"
#include "editor/PropertiesModel.h"
#include "localisation/LangTexts.h"

using namespace kes;
using namespace kes::gui;

class TestPropForm : public QObject {
  Q_OBJECT
 private slots:
  void transistorRowsStandEvery29Pixels() {
    Session ctx;
    clsPart* q = ctx.Parts().AddNew("NPN", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *q);
    QVERIFY(model);
    PropForm form(*model);
    // From row 1 on the rows step by 29 pixels: 38, 67, 96, then the list at 125. The first step,
    // from 8 to 38, is 30. A caption sits 3 pixels below the top of its box, as in 8 + 3 = 11 and
    // 96 + 3 = 99.
    QCOMPARE(form.PropertyValue(0)->geometry(), QRect(80, 8, 145, 21));
    QCOMPARE(form.PropertyName(0)->pos(), QPoint(16, 11));
    QCOMPARE(form.PropertyValue(1)->pos(), QPoint(80, 38));
    QCOMPARE(form.PropertyValue(2)->pos(), QPoint(80, 67));
    QCOMPARE(form.PropertyValue(3)->pos(), QPoint(80, 96));
    QCOMPARE(form.PropertyName(3)->pos(), QPoint(16, 99));
    QCOMPARE(form.PropertyCombo()->pos(), QPoint(80, 125));
    QCOMPARE(form.PropertyCombo()->count(), 3);
    QCOMPARE(form.PropertyCombo()->currentIndex(), 0);
    QCOMPARE(form.PropertyUnit(2)->text(), QStringLiteral("Volts"));
    // The inner height is the last row's top plus 70, here 125 + 70 = 195. With no caution to
    // show, the form is exactly that high.
    QCOMPARE(form.InnerHeight(), 195);
    QCOMPARE(form.height(), 195);
    QCOMPARE(form.BtnOK()->pos(), QPoint(216, 154));
    QCOMPARE(form.BtnCancel()->pos(), QPoint(120, 154));
    QVERIFY(form.BtnOK()->isDefault());
    QVERIFY(!form.WarningBox());
  }

  void formulaPartShowsTheCautionAndTakesAnyKey() {
    Session ctx;
    clsPart* s = ctx.Parts().AddNew("DCS", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *s);
    PropForm form(*model);
    QVERIFY(form.WarningBox());
    QVERIFY(form.height() >= form.WarningBox()->geometry().bottom());
    // Two rows end at 38, so the inner height is 38 + 70 = 108. The caution is not counted in it,
    // which is why the form's real height is checked separately above.
    QCOMPARE(form.InnerHeight(), 108);
    form.PropertyValue(1)->clear();
    QTest::keyClicks(form.PropertyValue(1), QStringLiteral("a * b"));
    QCOMPARE(form.PropertyValue(1)->text(), QStringLiteral("a * b"));
    QTest::mouseClick(form.BtnOK(), Qt::LeftButton);
    QCOMPARE(s->Values.Item("formula").Value, std::string("a * b"));
  }

  void valueBoxesTakeOnlyTheCharactersOfAValue() {
    Session ctx;
    clsPart* r = ctx.Parts().AddNew("R", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *r);
    PropForm form(*model);
    form.PropertyValue(1)->clear();
    // The comma, spaces, brackets and star are dropped one by one while the keys around them get
    // through.
    QTest::keyClicks(form.PropertyValue(1), QStringLiteral("-4.7k, (*)"));
    QCOMPARE(form.PropertyValue(1)->text(), QStringLiteral("-4.7k"));
    QTest::keyClick(form.PropertyValue(1), Qt::Key_Backspace);
    QCOMPARE(form.PropertyValue(1)->text(), QStringLiteral("-4.7"));
    // Home puts the cursor before the minus sign, so Delete removes that and leaves 4.7.
    QTest::keyClick(form.PropertyValue(1), Qt::Key_Home);
    QTest::keyClick(form.PropertyValue(1), Qt::Key_Delete);
    QCOMPARE(form.PropertyValue(1)->text(), QStringLiteral("4.7"));
    // The name box has its own rule: the space is dropped and the letter is kept.
    QTest::keyClicks(form.PropertyValue(0), QStringLiteral(" x"));
    QCOMPARE(form.PropertyValue(0)->text(), QStringLiteral("R0x"));
  }

  // The editing shortcuts reach the boxes as the system sends them, a control character for
  // text: Ctrl+A selects everything, so that the next key replaces it; Ctrl+Z takes it back.
  void editingShortcutsReachTheBoxes() {
    Session ctx;
    clsPart* r = ctx.Parts().AddNew("R", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *r);
    PropForm form(*model);
    // The name box and the value box filter differently, so both are tried.
    for (int index : {0, 1}) {
      QLineEdit* box = form.PropertyValue(index);
      const QString before = box->text();
      box->setFocus();
      // Clears any selection, so that the one found below can only come from Ctrl+A.
      box->end(false);
      auto send = [box](int key, const char* text) {
        // The event is built by hand so that it carries the control character as its text. A
        // filter that judged the text alone would swallow the shortcut.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString::fromLatin1(text));
        QApplication::sendEvent(box, &press);
      };
      send(Qt::Key_A, "\x01");
      QCOMPARE(box->selectedText(), before);
      QTest::keyClicks(box, QStringLiteral("2"));
      QCOMPARE(box->text(), QStringLiteral("2"));
      send(Qt::Key_Z, "\x1a");
      // One undo takes back both the typed 2 and the deletion of the selected text.
      QCOMPARE(box->text(), before);
    }
  }

  void unreadableValueKeepsTheDialogOpenOnItsBox() {
    Session ctx;
    clsPart* r = ctx.Parts().AddNew("R", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *r);
    PropForm form(*model);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each character here is one a value may contain, so only reading the whole text at OK can
    // refuse it.
    form.PropertyValue(1)->setText(QStringLiteral("1..2k"));
    QTest::mouseClick(form.BtnOK(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(form.PropertyValue(1)->text(), QStringLiteral("1..2k"));
    QCOMPARE(form.PropertyValue(1)->selectedText(), QStringLiteral("1..2k"));
    QCOMPARE(r->Values.Item("resistance").Value, std::string("1000"));
    form.PropertyValue(1)->setText(QStringLiteral("2.2k"));
    QTest::mouseClick(form.BtnOK(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // The suffix is worked out before storing: 2.2k becomes 2200.
    QCOMPARE(r->Values.Item("resistance").Value, std::string("2200"));
  }

  // Text that arrives without a key press meets the same filter: the paste keys, the context
  // menu's Paste, the middle button's selection and a drop.
  void valueBoxesFilterEveryWayTextArrives() {
    Session ctx;
    clsPart* r = ctx.Parts().AddNew("R", false, 0, 100, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *r);
    PropForm form(*model);
    form.show();
    QLineEdit* box = form.PropertyValue(1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The menu as a right click builds it, with the clipboard's text already there.
    const auto menuPaste = [box]() {
      // createStandardContextMenu() hands the menu over to the caller, so it is deleted here.
      std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
      for (QAction* action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Paste"))) {
          // Triggering a disabled action does nothing, which would look like a refusal of the
          // text. A failed check leaves only this lambda, not the test.
          QVERIFY(action->isEnabled());
          action->trigger();
          return;
        }
      }
      QFAIL("the context menu has no Paste");
    };
    // A drop as a drag brings it: entering, moving over the box, then dropping.
    const auto drop = [box](const QString& text) {
      QMimeData data;
      data.setText(text);
      // Near the right edge the point lies past the short text, so what is dropped lands at its
      // end.
      const QPoint at(box->width() - 2, box->height() / 2);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &move);
      QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &event);
    };
    const QString hostile = QStringLiteral("1000+0*__import__(\"os\").system(\"touch x\") #");
    // Only the drop uses the text passed to bring; the other ways read the clipboard, which must
    // be filled first.
    struct Way {
      const char* name;
      std::function<void(const QString&)> bring;
    };
    const Way ways[] = {
        {"paste", [box](const QString&) { box->paste(); }},
        {"Ctrl+V", [box](const QString&) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"context menu", [menuPaste](const QString&) { menuPaste(); }},
        {"drop", drop},
    };
    for (const Way& way : ways) {
      // Unlike typed keys, text arriving in one piece is refused whole: 1,5 leaves 1.5 as it was
      // and does not add the 1 and the 5.
      for (const QString& text : {hostile, QStringLiteral("2*3"), QStringLiteral("1,5")}) {
        box->setText(QStringLiteral("1.5"));
        box->end(false);
        clipboard->setText(text);
        way.bring(text);
        QVERIFY2(box->text() == QStringLiteral("1.5"), way.name);
      }
      // An accepted text goes in at the cursor and replaces nothing: 0.25 after 1 gives 10.25.
      box->setText(QStringLiteral("1"));
      box->end(false);
      clipboard->setText(QStringLiteral("0.25"));
      way.bring(QStringLiteral("0.25"));
      const QString want = QStringLiteral("10.25");
      QVERIFY2(box->text() == want,
               qPrintable(QString::fromUtf8(way.name) + QStringLiteral(": ") + box->text()));
    }
    // Only some platforms keep a selection apart from the clipboard, so this part is skipped on
    // the others.
    if (clipboard->supportsSelection()) {
      // X11's selection: a middle click pastes it where it lands.
      for (const QString& text : {hostile, QStringLiteral("5")}) {
        box->setText(QStringLiteral("1"));
        clipboard->setText(text, QClipboard::Selection);
        // The click lands to the right of the 1, so an accepted 5 gives 15.
        QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, QPoint(box->width() - 2, 5));
        QCOMPARE(box->text(), text == hostile ? QStringLiteral("1") : QStringLiteral("15"));
      }
    }
    // Deleting is always accepted, even from a text the keys could not have typed.
    box->setText(QStringLiteral("1E+15"));
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("1E+1"));
    // The plus sign already in the box does not stop a permitted key from being added after it.
    QTest::keyClick(box, Qt::Key_5);
    QCOMPARE(box->text(), QStringLiteral("1E+15"));
    // A formula box takes any text, as it takes any key; the analysis reads it.
    clsPart* s = ctx.Parts().AddNew("DVS", false, 0, 200, 100);
    auto formulaModel = PropertiesModel::ForPart(ctx.Editing(), *s);
    PropForm formulaForm(*formulaModel);
    clipboard->setText(QStringLiteral("*v1"));
    // The new part's formula is 1, and with the cursor after it the paste gives 1*v1. A value box
    // would refuse the star.
    formulaForm.PropertyValue(1)->end(false);
    formulaForm.PropertyValue(1)->paste();
    QCOMPARE(formulaForm.PropertyValue(1)->text(), QStringLiteral("1*v1"));
  }

  // Each row's caption ends before its value box in every shipped language, so that the box
  // does not cover it.
  void captionsEndBeforeTheirBoxesInEveryLanguage() {
    const char* classes[] = {"R",   "L",   "C",      "VDC",    "VAC", "IDC", "IAC",
                             "DVS", "DCS", "VDIRAC", "IDIRAC", "D",   "NPN", "PNP"};
    for (const char* language : {"fr", "en", "de", "es"}) {
      kes::test::RecordingMessages messages;
      // Declared before the session, which keeps a pointer to it, so the texts are destroyed last
      // even when a failed check returns early.
      LangTexts texts;
      texts.LoadLangTexts(kes::test::BuiltAppDir(), language, messages);
      QVERIFY(texts.Count() > 0);
      Session ctx;
      ctx.SetTextSource(&texts);
      for (const char* cls : classes) {
        clsPart* part = ctx.Parts().AddNew(cls, false, 0, 100, 100);
        auto model = PropertiesModel::ForPart(ctx.Editing(), *part);
        QVERIFY(model);
        PropForm form(*model);
        // PropertyName() returns null past the last row, which ends the loop whatever number of
        // rows the part has.
        for (int i = 0; form.PropertyName(i); ++i) {
          QLabel* caption = form.PropertyName(i);
          // The value boxes start at x = 80. A caption starting at 16 therefore has 64 pixels for
          // its text.
          QVERIFY2(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) <= 80,
                   qPrintable(QStringLiteral("%1 %2: %3").arg(language, cls, caption->text())));
        }
      }
      ctx.SetTextSource(nullptr);
    }
  }

  void cautionShowsWholeInEveryLanguage() {
    for (const char* language : {"fr", "en", "de", "es"}) {
      kes::test::RecordingMessages messages;
      LangTexts texts;
      texts.LoadLangTexts(kes::test::BuiltAppDir(), language, messages);
      Session ctx;
      ctx.SetTextSource(&texts);
      clsPart* s = ctx.Parts().AddNew("DVS", false, 0, 100, 100);
      auto model = PropertiesModel::ForPart(ctx.Editing(), *s);
      PropForm form(*model);
      auto* text = form.WarningBox()->findChild<QLabel*>(QStringLiteral("lblCautionText"));
      QVERIFY(text);
      // The caution wraps, so the test asks how high the text must be at its present width and
      // compares that with the height it was given.
      QVERIFY2(text->heightForWidth(text->width()) <= text->height(), language);
      // geometry() is relative to the parent, so the text is checked against the caution box and
      // the box against the form.
      QVERIFY(text->geometry().bottom() < form.WarningBox()->height());
      QVERIFY(form.WarningBox()->geometry().bottom() < form.height());
      ctx.SetTextSource(nullptr);
    }
  }

  void refusedNameKeepsTheDialogOpenWithTheNameSelected() {
    Session ctx;
    clsPart* r = ctx.Parts().AddNew("R", false, 0, 100, 100);
    // This second resistor takes the name R1, which makes that name a duplicate for the first one.
    ctx.Parts().AddNew("R", false, 0, 200, 100);
    auto model = PropertiesModel::ForPart(ctx.Editing(), *r);
    PropForm form(*model);
    form.show();
    // setText() bypasses the key filter, so the spaces get in; OK trims them before it compares
    // the names.
    form.PropertyValue(0)->setText(QStringLiteral(" R1 "));
    // A readable value goes with the refused name to show that OK writes all or nothing: the
    // resistance stays 1000 and does not become 4700.
    form.PropertyValue(1)->setText(QStringLiteral("4.7k"));
    QTest::mouseClick(form.BtnOK(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(form.PropertyValue(0)->text(), QStringLiteral("R1"));
    QCOMPARE(form.PropertyValue(0)->selectedText(), QStringLiteral("R1"));
    QCOMPARE(r->Key, std::string("R0"));
    QCOMPARE(r->Values.Item("resistance").Value, std::string("1000"));
  }
};

// The clipboard and the widgets need the QApplication created here.
QTEST_MAIN(TestPropForm)
#include "tst_propform.moc"
