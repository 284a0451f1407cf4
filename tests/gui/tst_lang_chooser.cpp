/*
 * Drives the language chooser through real mouse and key events, both alone and as the main window
 * opens it. A stored language lets Start() go straight to the window; without one the chooser
 * comes first, and its result decides whether the program runs. The choice is stored as a language
 * code and then reaches captions, flag and button widths. Because the chooser is modal, a test
 * registers its handler with WhenModal() before the call that opens it. Later tests swap in
 * language folders with missing, damaged or misleading files and check the messages shown.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "editor/EditorController.h"
#include "editor/ElementBox.h"
#include "localisation/frmLang.h"
#include "platform/QtSettingsStore.h"

using kes::gui::frmLang;
using kes::gui::MainForm;

namespace {

// Returns null when no entry has exactly this text, and the first one when several do.
QListWidgetItem* ItemNamed(QListWidget* list, const QString& name) {
  const auto found = list->findItems(name, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

// Clicks the entry as a user would. The click goes to the viewport because visualItemRect() is in
// viewport coordinates. A failing QVERIFY leaves just this helper: the test is marked as failed,
// but its caller runs on.
void Choose(frmLang* chooser, const QString& name) {
  QListWidgetItem* item = ItemNamed(chooser->lvwLang(), name);
  QVERIFY(item);
  QTest::mouseClick(chooser->lvwLang()->viewport(), Qt::LeftButton, {},
                    chooser->lvwLang()->visualItemRect(item).center());
}

}  // namespace

class TestLangChooser : public QObject {
  Q_OBJECT

  struct Window {
    // The session, messages and settings are declared before the form built from them, so the form
    // is destroyed first.
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    std::unique_ptr<MainForm> form;
    // Tests with their own LANGUAGE folder pass its parent directory, ending in a slash.
    explicit Window(std::string appDir = kes::test::BuiltAppDir()) {
      form = std::make_unique<MainForm>(ctx, messages, settings, std::move(appDir));
    }
  };

 private slots:
  void firstStartShowsTheChooserAndAppliesTheChoice() {
    Window w;
    // A failed check inside the handler returns from the lambda alone. This flag, set after the
    // handler's checks, shows that the handler ran and got through them.
    bool checked = false;
    kes::test::WhenModal(w.form.get(), [&](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      QVERIFY(chooser);
      QVERIFY(!w.form->isVisible());  // the main window waits for the choice
      QListWidget* list = chooser->lvwLang();
      QCOMPARE(list->count(), 4);
      const QStringList names = {"Français", "English", "Deutsch", "Español"};
      for (int i = 0; i < 4; ++i) {
        QCOMPARE(list->item(i)->text(), names[i]);
        QVERIFY(!list->item(i)->icon().isNull());
      }
      QVERIFY(!chooser->BtnOK()->isEnabled());
      Choose(chooser, QStringLiteral("English"));
      QVERIFY(chooser->BtnOK()->isEnabled());
      checked = true;
      QTest::mouseClick(chooser->BtnOK(), Qt::LeftButton);
    });
    // Returns only once the chooser has closed, so the handler has to be in place by now.
    QVERIFY(w.form->Start());
    QVERIFY(checked);
    QCOMPARE(kes::test::LanguageSetting(w.settings), std::string("en"));
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Kestrelion, v. beta 0.9"));
    QCOMPARE(w.form->btnSDomain()->text(), QStringLiteral("S-domain equations"));
    QCOMPARE(w.form->TabStrip()->tabText(1),
             QString::fromStdString(*w.form->Texts().GetLangText("MainForm_TabMatlabCode")));
    QVERIFY(!w.form->FlagBox()->pixmap().isNull());
    QCOMPARE(w.form->MenuAction("mnuProp")->text(),
             QString::fromStdString(*w.form->Texts().GetLangText("MainForm_mnuProperties")));
    QCOMPARE(w.form->StatusPanel(2)->text(),
             QString::fromStdString(*w.form->Texts().GetLangText("MainForm_StatusAuthors")));
    QVERIFY(w.messages.shown.empty());
  }

  // Cancelling stores nothing, so the settings look like those of a first start again.
  void cancelAtFirstStartEndsTheProgram() {
    Window w;
    kes::test::WhenModal(w.form.get(), [](QWidget* modal) {
      QTest::mouseClick(qobject_cast<frmLang*>(modal)->BtnCancel(), Qt::LeftButton);
    });
    QVERIFY(!w.form->Start());
    QVERIFY(!w.form->isVisible());
    QVERIFY(w.settings.values.empty());
  }

  void laterStartAppliesTheStoredLanguage() {
    Window w;
    w.settings.Set("KESTRELION", "Language", "LanguageID", "de");
    bool chooserOpened = false;
    kes::test::WhenModal(w.form.get(), [&](QWidget* modal) {
      chooserOpened = true;
      // Closes an unexpected chooser, so that the test fails on the flag and does not hang in
      // Start().
      modal->close();
    });
    QVERIFY(w.form->Start());
    // Lets the event loop run for a moment, to catch a chooser that would open late.
    QTest::qWait(30);
    QVERIFY(!chooserOpened);
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Kestrelion, Beta-Version 0.9"));
    QCOMPARE(w.form->StatusPanel(2)->text().isEmpty(), false);
  }

  void flagReopensTheChooserAndSwitchesAtOnce() {
    Window w;
    w.settings.Set("KESTRELION", "Language", "LanguageID", "en");
    QVERIFY(w.form->Start());
    const QString englishSDomain = w.form->btnSDomain()->text();

    // The chooser opens on the language in use; Cancel leaves everything as it was.
    kes::test::WhenModal(w.form.get(), [](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      const QList<QListWidgetItem*> selected = chooser->lvwLang()->selectedItems();
      QCOMPARE(selected.size(), 1);
      QCOMPARE(selected.front()->text(), QStringLiteral("English"));
      QVERIFY(chooser->BtnOK()->isEnabled());
      QTest::mouseClick(chooser->BtnCancel(), Qt::LeftButton);
    });
    // The click returns after the handler has closed the chooser, so the checks below see the
    // outcome.
    QTest::mouseClick(w.form->FlagBox(), Qt::LeftButton);
    QCOMPARE(w.form->btnSDomain()->text(), englishSDomain);
    QCOMPARE(kes::test::LanguageSetting(w.settings), std::string("en"));

    // A double click on a language chooses it.
    kes::test::WhenModal(w.form.get(), [](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      QListWidget* list = chooser->lvwLang();
      QListWidgetItem* item = ItemNamed(list, QStringLiteral("Deutsch"));
      const QPoint at = list->visualItemRect(item).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      // No press on OK follows: the double click alone has to accept the dialog and store "de".
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // Leaves a text of the old language in the status bar; the switch has to clear it, as checked
    // below.
    w.form->Editor()->SetStatusText(1, "Component R0");
    QTest::mouseClick(w.form->FlagBox(), Qt::LeftButton);
    QCOMPARE(kes::test::LanguageSetting(w.settings), std::string("de"));
    MainForm& f = *w.form;
    // The editor's texts change with the rest: the palette's tool tips, the status bar.
    QCOMPARE(f.Editor()->PaletteBoxes().front()->toolTip(),
             QString::fromStdString(*f.Texts().GetLangText("Palette_VDC")));
    // The literal is needed as well: the comparison above would also pass if the lookup still gave
    // the old language.
    QCOMPARE(f.Editor()->PaletteBoxes().front()->toolTip(),
             QStringLiteral("Gleichspannungsquelle"));
    QVERIFY(f.Editor()->StatusPanel(1)->text().isEmpty());
    QCOMPARE(f.btnSDomain()->text(),
             QString::fromStdString(*f.Texts().GetLangText("MainForm_btnSDomain")));
    // The four result buttons share the width of their longest caption plus 16. With a widest
    // caption of 100 pixels the buttons are 116 wide, and the tab strip starts at 8 + 116 + 8 =
    // 132.
    int widest = 0;
    for (QPushButton* b : {f.btnSDomain(), f.btnDCAnalysis(), f.btnCopyEQ(), f.btnCopyGraphEQ()})
      widest = std::max(widest, f.fontMetrics().horizontalAdvance(b->text()));
    QCOMPARE(f.btnSDomain()->width(), widest + 16);
    QCOMPARE(f.TabStrip()->x(), 8 + widest + 16 + 8);
  }

  void emptyAreaOfTheListTakesTheChoiceAway() {
    kes::test::RecordingMessages messages;
    frmLang chooser(kes::test::BuiltAppDir(), messages);
    chooser.show();
    QListWidget* list = chooser.lvwLang();
    Choose(&chooser, QStringLiteral("Español"));
    QVERIFY(chooser.BtnOK()->isEnabled());
    const QPoint empty(list->viewport()->width() / 2, list->viewport()->height() - 3);
    // Guards the premise: were the list filled down to this point, the click would choose an
    // entry.
    QVERIFY(!list->itemAt(empty));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
    QVERIFY(!chooser.BtnOK()->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    // Visibility is the telling check here, since result() is Rejected for a dialog that has not
    // finished too.
    QVERIFY(chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));

    chooser.resize(400, 300);
    // QRect's right and bottom are the last pixels inside, so 400 - 9 = 391 leaves pixels 392 to
    // 399, a margin of 8.
    QCOMPARE(chooser.BtnOK()->geometry().bottomRight(), QPoint(400 - 9, 300 - 9));
    QCOMPARE(chooser.BtnCancel()->geometry().right() + 1, chooser.BtnOK()->x() - 8);
    QCOMPARE(chooser.BtnCancel()->y(), chooser.BtnOK()->y());
    // The width is 400 less two margins of 8. The height gives up three, above the list, between
    // list and buttons and below the buttons, besides the button itself.
    QCOMPARE(list->geometry(), QRect(8, 8, 384, 300 - 24 - chooser.BtnOK()->height()));
  }

  void enterConfirmsOnlyAMadeChoice() {
    kes::test::RecordingMessages messages;
    frmLang chooser(kes::test::BuiltAppDir(), messages);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QListWidget* list = chooser.lvwLang();
    list->setFocus();
    // Return with nothing chosen must not close the dialog; the same key does so once an entry is
    // selected.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(chooser.isVisible());
    Choose(&chooser, QStringLiteral("Deutsch"));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.ChosenID(), std::string("de"));
  }

  void ownLanguageFileWithFaultyFlagsAndMissingTexts() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    QFile ini(dir.filePath(QStringLiteral("LANGUAGE/LANGUAGE.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The first flag names a file that does not exist, the second one that exists but holds no
    // picture, so each takes a different error path.
    ini.write(
        "[language_selector]\r\nxx=Long\r\nyy=Other\r\n"
        "[language_icons]\r\nxx=missing.png\r\nyy=bad.png\r\n"
        "[MainForm_btnCopyFullCircuit]\r\nxx=Copy\r\n"
        "[MainForm_btnCopySelectedObjects]\r\nxx=Copy every one of the selected objects\r\n");
    ini.close();
    QFile bad(dir.filePath(QStringLiteral("LANGUAGE/bad.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    Window w(dir.path().toStdString() + "/");
    kes::test::WhenModal(w.form.get(), [](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      QCOMPARE(chooser->lvwLang()->count(), 2);
      QVERIFY(chooser->lvwLang()->item(0)->icon().isNull());
      Choose(chooser, QStringLiteral("Long"));
      QTest::mouseClick(chooser->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(w.form->Start());
    // One message per faulty flag for the whole start, although the chosen language's flag is
    // wanted by the main window too.
    QCOMPARE(w.messages.shown.size(), size_t(2));
    QCOMPARE(w.messages.shown[0].title, std::string("File not found"));
    QVERIFY(w.messages.shown[0].text.find("\"missing.png\"") != std::string::npos);
    QCOMPARE(w.messages.shown[1].text,
             std::string("The image file specified in LANGUAGE.INI, \"bad.png\", is not a valid "
                         "image file."));

    MainForm& f = *w.form;
    // Texts the language lacks keep the built-in captions.
    QCOMPARE(f.btnSDomain()->text(), QStringLiteral("Équations domaine S"));
    QCOMPARE(f.btnScreenShot()->text(), QStringLiteral("Copy"));
    QVERIFY(f.FlagBox()->pixmap().isNull());
    // The schematic buttons are wide enough for the longer selection text.
    QCOMPARE(f.btnScreenShot()->width(), f.fontMetrics().horizontalAdvance(QStringLiteral(
                                             "Copy every one of the selected objects")) +
                                             16);
    QCOMPARE(f.btnHelp()->width(), f.btnScreenShot()->width());
  }

  void withoutALanguageFileOnlyCancelRemains() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Window w(dir.path().toStdString() + "/");
    bool checked = false;
    kes::test::WhenModal(w.form.get(), [&](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      QCOMPARE(chooser->lvwLang()->count(), 0);
      // A click in the empty list must not enable OK; Escape then counts as Cancel and Start()
      // returns false.
      QTest::mouseClick(chooser->lvwLang()->viewport(), Qt::LeftButton);
      QVERIFY(!chooser->BtnOK()->isEnabled());
      checked = true;
      QTest::keyClick(chooser, Qt::Key_Escape);
    });
    QVERIFY(!w.form->Start());
    QVERIFY(checked);
    QCOMPARE(w.messages.shown.size(), size_t(1));
    QCOMPARE(w.messages.shown[0].title, std::string("File not found"));
    QVERIFY(w.settings.values.empty());
  }

  // A language file that is there but no text file is named once by each reader, and the chooser
  // offers the built-in captions so that the program can start.
  void unusableLanguageFileLeavesTheBuiltInLanguage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    QFile ini(dir.filePath(QStringLiteral("LANGUAGE/LANGUAGE.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // UTF-16 text with its byte order mark. The length is given because the text holds zero bytes,
    // at the first of which the array would otherwise end.
    ini.write(QByteArray("\xFF\xFE[\0l\0a\0n\0", 10));
    ini.close();

    Window w(dir.path().toStdString() + "/");
    kes::test::WhenModal(w.form.get(), [](QWidget* modal) {
      auto* chooser = qobject_cast<frmLang*>(modal);
      QCOMPARE(chooser->lvwLang()->count(), 1);
      Choose(chooser, QStringLiteral("Français (textes intégrés)"));
      QTest::mouseClick(chooser->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(w.form->Start());
    QCOMPARE(kes::test::LanguageSetting(w.settings), std::string("fr"));
    QCOMPARE(w.form->btnSDomain()->text(), QStringLiteral("Équations domaine S"));
    // Needed before the loop, which would pass without checking anything if no message had been
    // shown.
    QVERIFY(!w.messages.shown.empty());
    for (const kes::Message& m : w.messages.shown) {
      QCOMPARE(m.title, std::string("File error"));
      QVERIFY2(m.text.find("LANGUAGE/LANGUAGE.INI\": it is UTF-16 text") != std::string::npos,
               m.text.c_str());
    }
  }

  // Neither the chooser nor the main window may wait on a FIFO named as a flag, nor open a
  // picture outside the LANGUAGE folder.
  void flagsThatAreNoFilesOrLeaveTheFolderAreNeverOpened() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A valid picture, so a null icon further down means that its path was refused, not that its
    // content was bad.
    QVERIFY(picture.save(dir.filePath(QStringLiteral("outside.png")), "PNG"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a careless open would
    // hang the test.
    QVERIFY(mkfifo(dir.filePath(QStringLiteral("LANGUAGE/fifo.png")).toLocal8Bit().constData(),
                   0600) == 0);
    QFile ini(dir.filePath(QStringLiteral("LANGUAGE/LANGUAGE.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[language_selector]\r\nxx=Piped\r\nyy=Outside\r\n"
        "[language_icons]\r\nxx=fifo.png\r\nyy=../outside.png\r\n");
    ini.close();

    // Choosing each language in turn makes the main window deal with each flag as well. The new
    // Window per pass starts with empty settings, so the chooser opens again, and with no
    // messages, so the count stays two.
    for (const QString& language : {QStringLiteral("Piped"), QStringLiteral("Outside")}) {
      Window w(dir.path().toStdString() + "/");
      kes::test::WhenModal(w.form.get(), [&language](QWidget* modal) {
        auto* chooser = qobject_cast<frmLang*>(modal);
        QCOMPARE(chooser->lvwLang()->count(), 2);
        QVERIFY(chooser->lvwLang()->item(0)->icon().isNull());
        QVERIFY(chooser->lvwLang()->item(1)->icon().isNull());
        Choose(chooser, language);
        QTest::mouseClick(chooser->BtnOK(), Qt::LeftButton);
      });
      QVERIFY(w.form->Start());
      QVERIFY(w.form->FlagBox()->pixmap().isNull());
      QCOMPARE(w.messages.shown.size(), size_t(2));
      QCOMPARE(w.messages.shown[0].text,
               std::string("The image file specified in LANGUAGE.INI, \"fifo.png\", is not a "
                           "valid image file."));
      // The picture does exist, yet a name leading out of the folder is reported as not found.
      QCOMPARE(w.messages.shown[1].title, std::string("File not found"));
      QVERIFY(w.messages.shown[1].text.find("\"../outside.png\"") != std::string::npos);
    }
  }

  void qtSettingsKeepTheLanguageUnderTheProgramsNames() {
    kes::gui::QtSettingsStore store;
    store.Set("KESTRELION", "Language", "LanguageID", "es");
    QCOMPARE(store.Get("KESTRELION", "Language", "LanguageID"), std::string("es"));
    // Reads past the store to pin down where the value lies: organisation and application share
    // one name, and section and key are joined by a slash.
    QSettings raw(QStringLiteral("KESTRELION"), QStringLiteral("KESTRELION"));
    QCOMPARE(raw.value(QStringLiteral("Language/LanguageID")).toString(), QStringLiteral("es"));
    // Removes the value so that it does not outlive the test, and shows that a missing key reads
    // as an empty string.
    raw.remove(QStringLiteral("Language"));
    raw.sync();
    QCOMPARE(store.Get("KESTRELION", "Language", "LanguageID"), std::string());
  }
};

QTEST_MAIN(TestLangChooser)
#include "tst_lang_chooser.moc"
