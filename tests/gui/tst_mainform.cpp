#include <QtTest>

#include "shell/MainForm.h"

class TestMainForm : public QObject {
  Q_OBJECT
 private slots:
  void opensWithBuiltInTitle() {
    kes::gui::MainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrelion, V. bêta 0.9"));
  }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
