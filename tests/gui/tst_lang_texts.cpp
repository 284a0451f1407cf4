/*
 * Checks that ApplyPropTexts() writes the language's texts onto the widgets it is handed, adapting
 * some of them, and leaves a caption alone where the language has none.
 */
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ShellTestSupport.h"
#include "localisation/ApplyPropTexts.h"

// The captions the properties dialog takes from the language each time it opens.
class TestLangTexts : public QObject {
  Q_OBJECT
 private slots:
  void propertiesDialogTakesTheTextsTheLanguageHas() {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Propriétés"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &dialog);
    auto* name = new QLabel(QStringLiteral("Nom :"), &dialog);
    auto* caution = new QLabel(QStringLiteral("Attention"), &dialog);
    auto* cautionText = new QLabel(QStringLiteral("built-in"), &dialog);

    kes::test::FakeTexts texts;
    // Keys absent from the map must count as having no text; the OK button and the "Attention"
    // label depend on that to keep their captions.
    texts.missingIsNone = true;
    texts.texts["PropForm_Title"] = "Properties";
    texts.texts["PropForm_btnCancel"] = "Cancel";
    texts.texts["PropForm_NameLabel"] = "Name";
    texts.texts["PropForm_lblCautionText"] = "Line one\rLine two";
    kes::gui::ApplyPropTexts(texts, {&dialog, ok, cancel, name, caution, cautionText});

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));  // no text: the built-in caption stays
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // The language supplies the bare word; the space and colon are added for the label.
    QCOMPARE(name->text(), QStringLiteral("Name :"));
    QCOMPARE(caution->text(), QStringLiteral("Attention"));
    // The carriage return of the stored text arrives as a line feed.
    QCOMPARE(cautionText->text(), QStringLiteral("Line one\nLine two"));
  }
};

QTEST_MAIN(TestLangTexts)
#include "tst_lang_texts.moc"
