/*
 * Checks how a kes message turns into a Qt message box and its answer back into a kes value, and
 * what reaches the system clipboard. A box is modal, so each test hands WhenModal its callback
 * before calling Show; the callback reads or answers the box while Show is still waiting, and only
 * then does the test compare results.
 */
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "ShellTestSupport.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageService.h"

// The Qt stand-ins for the platform's message boxes and clipboard.
class TestShellPlatform : public QObject {
  Q_OBJECT

  static void Answer(QObject* owner, QMessageBox::StandardButton button, QMessageBox** seen) {
    kes::test::WhenModal(owner, [button, seen](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      *seen = box;
      box->button(button)->click();
    });
  }

 private slots:
  void messageBoxesShowTheirButtonsIconAndTitle() {
    QObject owner;
    kes::gui::QtMessageService service;
    QMessageBox* seen = nullptr;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Title, text and icon are copied out while the box is open. After Show returns the box may be
    // gone, so seen is then only compared with null.
    kes::test::WhenModal(&owner, [&](QWidget* modal) {
      seen = qobject_cast<QMessageBox*>(modal);
      QVERIFY(seen);
      title = seen->windowTitle();
      text = seen->text();
      icon = seen->icon();
      QVERIFY(seen->button(QMessageBox::Yes) && seen->button(QMessageBox::No));
      seen->button(QMessageBox::No)->click();
    });
    // The lone carriage return has to arrive as a line feed, so the prompt is shown on two lines.
    kes::Message question{"Erase?\rAll of it", "", kes::MsgIcon::Question, kes::MsgButtons::YesNo};
    QCOMPARE(int(service.Show(question)), int(kes::MsgAnswer::No));
    QVERIFY(seen);
    QCOMPARE(title, QApplication::applicationName());  // an empty title is the program's
    QCOMPARE(text, QStringLiteral("Erase?\nAll of it"));
    QCOMPARE(icon, QMessageBox::Question);

    Answer(&owner, QMessageBox::Ok, &seen);
    kes::Message note{"Done", "Title", kes::MsgIcon::Error, kes::MsgButtons::Ok};
    QCOMPARE(int(service.Show(note)), int(kes::MsgAnswer::Ok));
  }

  void clipboardKeepsTextAsGiven() {
    kes::gui::QtClipboard clipboard;
    clipboard.Clear();
    clipboard.SetText("clear all\r\nsyms s \r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clear all\r\nsyms s \r\n"));
    // Unequal sides, 5 by 4, make a swapped width and height show up.
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard.SetImage(picture);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(5, 4));
  }
};

QTEST_MAIN(TestShellPlatform)
#include "tst_shell_platform.moc"
