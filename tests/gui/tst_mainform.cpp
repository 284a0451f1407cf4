#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "ShellTestSupport.h"
#include "app/Layout.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "drawing/CanvasWidget.h"
#include "editor/EditorController.h"
#include "editor/ElementBox.h"
#include "fileformat/CircuitSource.h"

using kes::gui::ElementBox;
using kes::gui::MainForm;

class TestMainForm : public QObject {
  Q_OBJECT

  struct Started {
    kes::Session ctx;
    kes::test::RecordingMessages messages;
    kes::test::MemorySettings settings;
    std::unique_ptr<MainForm> form;
  };

  // A document holding one of the examples.
  static std::unique_ptr<kes::SchematicDocument> Opened(const char* example) {
    auto loaded = kes::LoadCircuitFile(qEnvironmentVariable("KES_SOURCE_DIR").toStdString() +
                                       "/examples/" + example);
    if (!std::holds_alternative<kes::LoadedCircuit>(loaded)) return nullptr;
    return std::make_unique<kes::SchematicDocument>(
        std::move(std::get<kes::LoadedCircuit>(loaded).circuit));
  }

  // Drags a resistor from its palette box and lets it go over the canvas point `target`, with
  // the mouse events the user's hand sends; false when the palette has no resistor box.
  static bool DropResistor(MainForm& f, QPoint target) {
    ElementBox* resistor = nullptr;
    for (ElementBox* b : f.Editor()->PaletteBoxes())
      if (b->Index() == 8) resistor = b;
    if (!resistor) return false;
    const QPoint onBox =
        f.Picture1()->mapTo(&f, f.Picture1()->FromCanvas(target)) - resistor->pos();
    auto send = [](QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                    Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    };
    send(resistor, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(resistor, QEvent::MouseMove, onBox, Qt::NoButton, Qt::LeftButton);
    send(resistor, QEvent::MouseButtonRelease, onBox, Qt::LeftButton, Qt::NoButton);
    return true;
  }

  // A main window started in a language chosen in an earlier run, so that no chooser opens.
  static std::unique_ptr<Started> Start(const char* language = "fr") {
    auto s = std::make_unique<Started>();
    s->settings.Set("KESTRELION", "Language", "LanguageID", language);
    s->form =
        std::make_unique<MainForm>(s->ctx, s->messages, s->settings, kes::test::BuiltAppDir());
    if (!s->form->Start()) return nullptr;
    return s;
  }

 private slots:
  // English, whose captions fit the design size; a longer translation widens the window to its
  // minimum size (see minimumSizeKeepsEveryControlWholeInEveryLanguage).
  void startsInTheStoredLanguageWithTheDesignLayout() {
    auto s = Start("en");
    QVERIFY(s);
    MainForm& f = *s->form;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Kestrelion, v. beta 0.9"));
    QCOMPARE(f.size(), QSize(577, 531));
    QCOMPARE(f.FixedPicture1()->geometry(), QRect(8, 64, 561, 280));
    QCOMPARE(f.Picture1()->size(), QSize(1153, 865));
    QCOMPARE(f.Picture1()->pos(), QPoint(-1, -1));
    QCOMPARE(f.HScroll()->maximum(), 76);  // (1154.5 - 544) / 8, rounded
    QCOMPARE(f.HScroll()->pageStep(), 4);
    QVERIFY(f.btnSDomain()->isEnabled() && f.btnDCAnalysis()->isEnabled());
    QVERIFY(!f.btnCopyEQ()->isEnabled() && !f.btnCopyGraphEQ()->isEnabled());
    QVERIFY(!f.btnScreenShot()->isEnabled() && !f.btnDelete()->isEnabled());
    QVERIFY(f.EqList()->isVisible() && !f.FormulaTxtBox()->isVisible());
    QCOMPARE(f.TabStrip()->currentIndex(), 0);
    QCOMPARE(f.StatusBar()->geometry().bottom(), f.height() - 1);
    QVERIFY(std::holds_alternative<kes::OnCanvas>(s->ctx.Editor().ObjUnderMouse));
    // Every caption fits its button on one line.
    for (QPushButton* b : {f.btnSDomain(), f.btnCopyGraphEQ(), f.btnScreenShot(), f.btnHelp()})
      QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 16 <= b->width(),
               qPrintable(b->text()));
    QCOMPARE(f.btnSDomain()->width(), f.btnCopyGraphEQ()->width());
    QCOMPARE(f.btnScreenShot()->width(), f.btnHelp()->width());
    QCOMPARE(f.btnScreenShot()->geometry().right(), f.FixedPicture1()->geometry().right());
  }

  // At the design size the three result tabs show their whole captions in English; a longer
  // translation (French, whose buttons leave the strip narrower, German, Spanish) may be
  // shortened but keeps its caption as the tab's tool tip.
  void resultTabsShowTheirCaptionsAtTheDesignSize() {
    const struct {
      const char* language;
      bool whole;
    } cases[] = {{"fr", false}, {"en", true}, {"de", false}, {"es", false}};
    for (const auto& c : cases) {
      auto s = Start(c.language);
      QVERIFY(s);
      MainForm& f = *s->form;
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      QTabBar* tabs = f.TabStrip();
      QVERIFY2(tabs->tabRect(1).right() < tabs->width(), c.language);
      for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabToolTip(i), tabs->tabText(i));
        if (!c.whole) continue;
        const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
        QVERIFY2(tabs->tabRect(i).width() >= needed, qPrintable(tabs->tabText(i)));
      }
    }
  }

  void layoutFollowsTheWindowSize() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    f.resize(800, 700);
    const int statusHeight = f.StatusBar()->height();
    QCOMPARE(f.FixedPicture1()->geometry(), QRect(8, 64, 784, 700 - 10 - 64 - statusHeight - 153));
    const int tabTop = f.FixedPicture1()->geometry().bottom() + 1 + 7;
    QCOMPARE(f.TabStrip()->y(), tabTop);
    QCOMPARE(f.btnSDomain()->y(), tabTop);
    QCOMPARE(f.btnDCAnalysis()->y(), f.btnSDomain()->geometry().bottom() + 1 + 3);
    QCOMPARE(f.btnHelp()->x(), 792 - f.btnHelp()->width());
    QCOMPARE(f.btnHelp()->y(), f.btnOptions()->geometry().bottom() + 1 + 3);
    QCOMPARE(f.FlagBox()->geometry(), QRect(750, 678, 32, 20));
    QCOMPARE(f.EqList()->geometry(), f.FormulaTxtBox()->geometry());
    QCOMPARE(f.EqList()->x(), f.TabStrip()->x() + 5);
    QCOMPARE(f.EqList()->y(), tabTop + f.TabStrip()->tabRect(0).height() + 5);
    QCOMPARE(f.StatusBar()->geometry(), QRect(0, 700 - statusHeight, 800, statusHeight));

    f.resize(300, 200);  // too small: the window keeps its smallest size
    QCOMPARE(f.size(), f.minimumSize());
  }

  // At the smallest size the window allows, in every language, every control is inside the
  // window, whole (captions and tabs unshortened) and apart from the others; the status bar
  // lies below them all.
  void minimumSizeKeepsEveryControlWholeInEveryLanguage() {
    for (const char* language : {"fr", "en", "de", "es"}) {
      auto s = Start(language);
      QVERIFY(s);
      MainForm& f = *s->form;
      f.resize(1, 1);
      QCOMPARE(f.size(), f.minimumSize());
      QVERIFY2(f.width() >= 548 && f.height() >= 500, language);
      QList<QWidget*> controls = {f.FixedPicture1(), f.TabStrip(),     f.btnSDomain(),
                                  f.btnDCAnalysis(), f.btnCopyEQ(),    f.btnCopyGraphEQ(),
                                  f.btnScreenShot(), f.btnDelete(),    f.btnOptions(),
                                  f.btnHelp(),       f.FormulaTxtBox()};
      for (ElementBox* box : f.Editor()->PaletteBoxes()) controls << box;
      for (QWidget* w : controls) {
        const QString what = QStringLiteral("%1 %2").arg(language, w->objectName());
        QVERIFY2(f.rect().contains(w->geometry()), qPrintable(what));
        QVERIFY2(w->geometry().bottom() < f.StatusBar()->y(), qPrintable(what));
        for (QWidget* other : controls) {
          if (other == w) continue;
          QVERIFY2(!w->geometry().intersects(other->geometry()),
                   qPrintable(what + QStringLiteral(" and ") + other->objectName()));
        }
        if (auto* b = qobject_cast<QPushButton*>(w))
          QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 16 <= b->width(),
                   qPrintable(what));
      }
      QTabBar* tabs = f.TabStrip();
      for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(
            tabs->tabRect(i).width() >= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)),
            qPrintable(tabs->tabText(i)));
      QVERIFY(tabs->tabRect(tabs->count() - 1).right() < tabs->width());
      QCOMPARE(f.StatusBar()->geometry().bottom(), f.height() - 1);
    }
  }

  // Zoomed to 200 % around the pointer, the part under it stays under it and a hit test there
  // finds that same part; a drop lands on the canvas point under the pointer, and Ctrl+0 goes
  // back to 100 % with the canvas at its edge of the scroll values.
  void zoomKeepsThePartUnderThePointer() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    s->ctx.ReplaceDocument(Opened("divider.kcir"));
    const kes::clsPart& r1 = s->ctx.Parts().Item("R1");
    const QPoint centre(r1.Left + r1.Width / 2, r1.Top + r1.Height / 2);
    const QPoint anchor = f.Picture1()->mapTo(f.FixedPicture1(), centre);
    f.SetZoom(2.0, anchor);
    QCOMPARE(f.Zoom(), 2.0);
    QCOMPARE(f.Picture1()->size(), QSize(2306, 1730));
    const QPoint shown = f.Picture1()->mapTo(f.FixedPicture1(), f.Picture1()->FromCanvas(centre));
    QVERIFY2((shown - anchor).manhattanLength() <= 2 * 16,
             qPrintable(QString::number((shown - anchor).manhattanLength())));
    QTest::mouseMove(f.Picture1(), f.Picture1()->FromCanvas(centre));
    kes::clsPart* const* over = std::get_if<kes::clsPart*>(&s->ctx.Editor().ObjUnderMouse);
    QVERIFY(over && *over);
    QCOMPARE((*over)->Key, std::string("R1"));

    const QPoint target(800, 704);
    f.HScroll()->setValue(70);
    f.VScroll()->setValue(80);
    const int before = s->ctx.Parts().Count();
    QVERIFY(DropResistor(f, target));
    QCOMPARE(s->ctx.Parts().Count(), before + 1);
    bool landed = false;
    for (const kes::clsPart& p : s->ctx.Parts())
      landed = landed || QPoint(p.Left + p.Width / 2, p.Top + p.Height / 2) == target;
    QVERIFY(landed);

    f.ZoomActual();
    QCOMPARE(f.Picture1()->size(), QSize(1153, 865));
    QCOMPARE(f.Picture1()->x(), kes::CanvasOffsetForScroll(f.HScroll()->value()));
    // The zoom's limits hold.
    for (int i = 0; i < 10; ++i) f.ZoomIn();
    QCOMPARE(f.Zoom(), 4.0);
    for (int i = 0; i < 10; ++i) f.ZoomOut();
    QCOMPARE(f.Zoom(), 0.5);
  }

  // Fit shows the whole drawing inside the visible part of the viewport.
  void fitShowsTheWholeDrawing() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    s->ctx.ReplaceDocument(Opened("divider.kcir"));
    f.ZoomFit();
    QVERIFY(f.Zoom() > 1.0);
    const QRect visible(0, 0, f.FixedPicture1()->width() - f.VScroll()->width(),
                        f.FixedPicture1()->height() - f.HScroll()->height());
    for (const kes::clsPart& p : s->ctx.Parts()) {
      for (QPoint corner : {QPoint(p.Left, p.Top), QPoint(p.Left + p.Width, p.Top + p.Height)}) {
        const QPoint at = f.Picture1()->mapTo(f.FixedPicture1(), f.Picture1()->FromCanvas(corner));
        QVERIFY2(visible.contains(at), qPrintable(QString::fromStdString(p.Key)));
      }
    }
  }

  // The wheel scrolls vertically, with Shift horizontally, with Ctrl it zooms around the
  // pointer; half a notch waits for the other half.
  void wheelScrollsAndZooms() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    auto wheel = [&f](QPoint delta, Qt::KeyboardModifiers modifiers) {
      const QPoint at(200, 100);
      QWheelEvent e(QPointF(at), f.Picture1()->mapToGlobal(QPointF(at)), QPoint(), delta,
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
      QApplication::sendEvent(f.Picture1(), &e);
    };
    wheel(QPoint(0, -120), Qt::NoModifier);
    QCOMPARE(f.VScroll()->value(), 6);
    QCOMPARE(f.Picture1()->y(), -49);
    wheel(QPoint(0, 60), Qt::NoModifier);
    QCOMPARE(f.VScroll()->value(), 6);
    wheel(QPoint(0, 60), Qt::NoModifier);
    QCOMPARE(f.VScroll()->value(), 0);
    wheel(QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(f.HScroll()->value(), 6);
    QCOMPARE(f.VScroll()->value(), 0);
    wheel(QPoint(0, 120), Qt::ControlModifier);
    QCOMPARE(f.Zoom(), 1.5);
    wheel(QPoint(0, -240), Qt::ControlModifier);
    QCOMPARE(f.Zoom(), 0.75);
  }

  void layoutWaitsWhileMinimised() {
    auto s = Start("en");
    QVERIFY(s);
    MainForm& f = *s->form;
    f.setWindowState(Qt::WindowMinimized);
    f.resize(800, 700);
    QCOMPARE(f.FixedPicture1()->width(), 561);
    f.setWindowState(Qt::WindowNoState);
    QCOMPARE(f.FixedPicture1()->width(), 784);
  }

  void scrollBarsMoveTheCanvasInGridSteps() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    f.FixedPicture1()->resize(517, 297);  // 500 x 280 visible beside the scroll bars
    QCOMPARE(f.VScroll()->geometry(), QRect(500, 0, 17, 280));
    QCOMPARE(f.HScroll()->geometry(), QRect(0, 280, 500, 17));
    QCOMPARE(f.Corner()->geometry(), QRect(500, 280, 17, 17));
    QCOMPARE(f.HScroll()->maximum(), 82);
    QCOMPARE(f.VScroll()->maximum(), 73);
    f.HScroll()->setValue(82);
    QCOMPARE(f.Picture1()->x(), -657);
    QCOMPARE(f.Picture1()->geometry().right() + 1, 496);
    f.VScroll()->setValue(2);
    QCOMPARE(f.Picture1()->y(), -17);

    // Dragging the thumb moves the canvas as it goes.
    f.HScroll()->setSliderDown(true);
    f.HScroll()->setSliderPosition(3);
    QCOMPARE(f.Picture1()->x(), -25);
    f.HScroll()->setSliderDown(false);
  }

  void canvasIsCentredOnceItFitsAndScrollsAgainWhenNot() {
    auto s = Start("en");
    QVERIFY(s);
    MainForm& f = *s->form;
    f.HScroll()->setValue(10);
    f.VScroll()->setValue(5);
    QCOMPARE(f.Picture1()->pos(), QPoint(-81, -41));

    f.resize(1300, 1200);
    const int visibleW = f.FixedPicture1()->width() - f.VScroll()->width();
    const int visibleH = f.FixedPicture1()->height() - f.HScroll()->height();
    QVERIFY(visibleW >= 1153 && visibleH >= 865);
    QCOMPARE(f.HScroll()->maximum(), 0);
    QCOMPARE(f.VScroll()->maximum(), 0);
    const QPoint centred = f.Picture1()->pos();
    QCOMPARE((centred.x() + 1) % 8, 0);
    QCOMPARE((centred.y() + 1) % 8, 0);
    QVERIFY(qAbs(centred.x() - (visibleW - 1153) / 2) < 9);
    QVERIFY(qAbs(centred.y() - (visibleH - 865) / 2) < 9);

    f.resize(577, 531);
    QCOMPARE(f.HScroll()->value(), 0);
    QCOMPARE(f.VScroll()->value(), 0);
    QCOMPARE(f.Picture1()->pos(), QPoint(-1, -1));
    QCOMPARE(f.HScroll()->maximum(), 76);
  }

  void copiesTheSchematicWithAWhiteMargin() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    s->ctx.Options.ShowPartNames = false;
    s->ctx.Options.ShowValues = false;
    s->ctx.Options.ShowNodeNames = false;
    // The drawing spans canvas x 100 to 300: a resistor is 39 pixels wide.
    QVERIFY(s->ctx.Parts().AddNew("R", false, 0, 100, 96));
    QVERIFY(s->ctx.Parts().AddNew("R", false, 0, 261, 200));
    QVERIFY(f.btnScreenShot()->isEnabled());
    QTest::mouseClick(f.btnScreenShot(), Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), f.PictToCopy().size());
    QCOMPARE(copied.width(), 213);
    QVERIFY(copied.height() >= 224 - 96 + 13);
    for (QPoint p : {QPoint(0, 0), QPoint(5, 5), QPoint(copied.width() - 1, copied.height() - 6)})
      QCOMPARE(copied.pixelColor(p), QColor(Qt::white));
    // The symbols are there, on white: no grid dot between them (canvas 176, 160).
    bool drawn = false;
    for (int x = 0; x < copied.width() && !drawn; ++x)
      for (int y = 0; y < copied.height() && !drawn; ++y)
        drawn = copied.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(drawn);
    QCOMPARE(copied.pixelColor(176 - 100 + 6, 160 - 96 + 6), QColor(Qt::white));
    // The screen gets its grid back after the copy.
    QVERIFY(f.Canvas().Image().pixelColor(176, 160) != QColor(Qt::white));
  }

  void tabStripSwitchesTheResultView() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    f.TabStrip()->setCurrentIndex(1);
    QVERIFY(f.FormulaTxtBox()->isVisible() && !f.EqList()->isVisible());
    f.RunAnalysis(1);  // a run leaves the chosen view alone
    QVERIFY(f.FormulaTxtBox()->isVisible() && !f.EqList()->isVisible());
    QCOMPARE(static_cast<int>(s->ctx.Mode), 1);
    f.TabStrip()->setCurrentIndex(0);
    QVERIFY(!f.FormulaTxtBox()->isVisible() && f.EqList()->isVisible());
  }

  void choosingAnEquationAllowsItsPictureToBeCopied() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    s->ctx.ReplaceDocument(Opened("divider.kcir"));
    f.RunAnalysis(0);
    QListWidget* list = f.EqList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("(v0 - v1)/R0 - (v1 - 0)/R1 = 0"));
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(f.btnCopyGraphEQ()->isEnabled());
    QTest::mouseClick(f.btnCopyGraphEQ(), Qt::LeftButton);
    const QImage picture = QGuiApplication::clipboard()->image();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), f.PictToCopy().size());
    QVERIFY(picture.height() > picture.width() / 4);  // a fraction: two lines high
    QVERIFY(s->messages.shown.empty());

    // A press beside the items takes the choice away.
    const QPoint empty(list->viewport()->width() / 2, list->viewport()->height() - 3);
    QVERIFY(!list->itemAt(empty));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
    QVERIFY(!f.btnCopyGraphEQ()->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(f.btnCopyGraphEQ()->isEnabled());
    // A new run forgets the choice and lists its own equations.
    f.RunAnalysis(0);
    QVERIFY(!f.btnCopyGraphEQ()->isEnabled());
    QCOMPARE(list->count(), 2);
    QVERIFY(list->selectedItems().isEmpty());
  }

  // The window follows the session's document: a new one is drawn, edited and analysed, and
  // the results of the old one go with it.
  void followsTheDocumentTheSessionTakes() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    QVERIFY(s->ctx.Parts().AddNew("R", false, 0, 600, 96));
    f.RunAnalysis(0);
    QVERIFY(f.EqList()->count() > 0 || !s->messages.shown.empty());
    const QColor empty = f.Canvas().Image().pixelColor(620, 107);

    std::unique_ptr<kes::SchematicDocument> opened = Opened("divider.kcir");
    QVERIFY(opened);
    kes::SchematicDocument* divider = opened.get();
    s->ctx.ReplaceDocument(std::move(opened));
    QCOMPARE(&s->ctx.Document(), divider);
    QVERIFY(!s->ctx.LastResult());
    QCOMPARE(f.EqList()->count(), 0);
    QVERIFY(f.FormulaTxtBox()->toPlainText().isEmpty());
    QVERIFY(!f.btnCopyEQ()->isEnabled() && !f.btnCopyGraphEQ()->isEnabled());
    QVERIFY(f.btnScreenShot()->isEnabled() && f.btnDelete()->isEnabled());
    // The old resistor is gone from the canvas, the divider's symbols are there.
    QCOMPARE(f.Canvas().Image().pixelColor(620, 107), empty);
    const kes::clsPart& r0 = divider->Schematic().Parts.Item("R0");
    bool drawn = false;
    for (int x = r0.Left; x < r0.Left + r0.Width && !drawn; ++x)
      for (int y = r0.Top; y < r0.Top + r0.Height && !drawn; ++y)
        drawn = f.Canvas().Image().pixelColor(x, y) == QColor(Qt::black);
    QVERIFY(drawn);

    f.RunAnalysis(0);
    QCOMPARE(f.EqList()->count(), 2);
    QCOMPARE(f.EqList()->item(0)->text(), QStringLiteral("v0 - 0 = VDC0/s"));
    QVERIFY(f.btnCopyEQ()->isEnabled());
    QTest::mouseClick(f.btnCopyEQ(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), s->ctx.LastResult()->code);
    QVERIFY(s->ctx.LastResult()->code.find("(v0 - v1)/R0") != std::string::npos);
    QCOMPARE(s->ctx.LastResult()->parsed.size(), std::size_t{2});

    // Edits go to the new document: a drop from the palette, then Delete on the selection.
    const int before = divider->Schematic().Parts.Count();
    QVERIFY(DropResistor(f, QPoint(400, 240)));
    QCOMPARE(divider->Schematic().Parts.Count(), before + 1);
    QTest::mouseClick(f.btnDelete(), Qt::LeftButton);  // the whole schematic; the user says Yes
    QCOMPARE(divider->Schematic().Parts.Count(), 0);
    QVERIFY(!f.btnScreenShot()->isEnabled() && !f.btnDelete()->isEnabled());
  }

  void paletteDropLandsWhereTheScrolledCanvasShowsIt() {
    auto s = Start();
    QVERIFY(s);
    MainForm& f = *s->form;
    f.HScroll()->setValue(3);
    f.VScroll()->setValue(2);
    const QPoint target(200, 160);  // canvas pixels, a grid point inside the visible area
    QVERIFY(DropResistor(f, target));
    QCOMPARE(s->ctx.Parts().Count(), 1);
    const kes::clsPart& part = s->ctx.Parts().Item(1);
    QCOMPARE(QPoint(part.Left + part.Width / 2, part.Top + part.Height / 2), target);
    QVERIFY(f.btnScreenShot()->isEnabled() && f.btnDelete()->isEnabled());

    // Erasing the schematic (the user answers Yes) takes the copy and erase buttons away again.
    QTest::mouseClick(f.btnDelete(), Qt::LeftButton);
    QCOMPARE(s->ctx.Parts().Count(), 0);
    QVERIFY(!f.btnScreenShot()->isEnabled() && !f.btnDelete()->isEnabled());
  }

  void helpShowsItsMessage() {
    auto s = Start("en");
    QVERIFY(s);
    QTest::mouseClick(s->form->btnHelp(), Qt::LeftButton);
    QCOMPARE(s->messages.shown.size(), size_t(1));
    const kes::Message& m = s->messages.shown.front();
    QCOMPARE(m.text, *s->form->Texts().GetLangText("HelpMsgBox_Prompt"));
    QCOMPARE(m.title, *s->form->Texts().GetLangText("HelpMsgBox_Title"));
    QVERIFY(m.text.find('\r') != std::string::npos);
    QCOMPARE(int(m.buttons), int(kes::MsgButtons::Ok));
  }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
