/*
 * Builds the main form's controls, binds them to the session and keeps them placed as the window
 * changes size. The constructor creates the controls, then registers the text source, the message
 * service and the view hooks with the session; the destructor withdraws them. Start is called
 * afterwards to settle the language, show the window and draw the first empty canvas. Scroll bars
 * and resizing move one canvas widget inside its viewport. The state of the analysis buttons goes
 * through ApplyButtons after list clicks, forgotten results and document changes.
 */
#include "app/MainForm.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include "app/CompactTabStyle.h"
#include "app/DesignFont.h"
#include "app/OptionsForm.h"
#include "app/ScriptChoice.h"
#include "app/Session.h"
#include "app/SolutionView.h"
#include "drawing/CanvasWidget.h"
#include "drawing/DrawGrid.h"
#include "drawing/QtCanvas.h"
#include "editor/EditorController.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageService.h"

namespace kes::gui {
namespace {

// Goes by width and height on purpose: QRect's right() is left + width - 1, so converting through
// the right and bottom edges would lose a pixel.
QRect ToQRect(const Rect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}
Rect FromQRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// The object name is what findChild looks a control up by. The design rectangle is only the
// starting place, since LayoutMainWindow moves the button later.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& design) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(design);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

MainForm::MainForm(Session& ctx, IMessageService& messages, ISettingsStore& settings,
                   std::string appDir, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      messages_(messages),
      settings_(settings),
      appDir_(std::move(appDir)),
      clipboard_(std::make_unique<QtClipboard>()),
      canvas_(std::make_unique<QtCanvas>(kCanvasWidth, kCanvasHeight)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Kestrelion, V. bêta 0.9"));
  setFont(DesignFont(font()));
  // Needs canvas_, which the initialiser list has already made, because the canvas widget takes a
  // reference to it. It also has to come before any resize event, since LayoutMainWindow
  // dereferences the controls without checking them.
  CreateControls();
  resize(577, 531);
  // Takes up the script target that ShowOptions stored in an earlier run.
  ctx_.Target = StoredScriptTarget(settings_);
  ctx_.SetMessageService(&messages_);
  ctx_.SetTextSource(&texts_);
  canvasView_ = std::make_unique<CanvasView>(ctx_, *canvas_, static_cast<IViewHooks*>(this));
  // The separator follows the default locale, for example a comma under a French one.
  canvasView_->SetDecimalSeparator(QLocale().decimalPoint().toStdString());
  ctx_.SetViewHooks(canvasView_.get());
  // Both handlers capture this form, so their connection ids are kept for the destructor to
  // disconnect.
  documentConnection_ = ctx_.DocumentReplaced.Connect([this] { FollowNewDocument(); });
  // Equations of a circuit that changed since are cleared, not left looking current.
  resultConnection_ = ctx_.ResultForgotten.Connect([this] {
    formulaTxtBox_->clear();
    eqList_->clear();
    // Works on a copy of the present state, so that only the two copy buttons go off and the rest
    // of the state is kept.
    AnalysisButtons buttons = buttons_;
    buttons.CopyEQ = buttons.CopyGraphEQ = false;
    ApplyButtons(buttons);
  });
}

// Goes further than the handler for a forgotten result: the solution view is reset as well, all
// analysis buttons return to their default state and the canvas is redrawn for the new document.
void MainForm::FollowNewDocument() {
  formulaTxtBox_->clear();
  eqList_->clear();
  solutionView_->Reset();
  ApplyButtons(AnalysisButtons{});
  RedrawForScreen();
}

MainForm::~MainForm() {
  // The editor drives the canvas widget, and the canvas widget reads the canvas while it goes; the
  // canvas is a member, not a child.
  delete editor_;
  editor_ = nullptr;
  delete picture1_;
  picture1_ = nullptr;
  // The session is held by reference and is not destroyed here. It must not keep callbacks into
  // this form or pointers to its members, such as the canvas view and the texts, once they are
  // gone.
  ctx_.DocumentReplaced.Disconnect(documentConnection_);
  ctx_.ResultForgotten.Disconnect(resultConnection_);
  ctx_.SetViewHooks(nullptr);
  ctx_.SetTextSource(nullptr);
  ctx_.SetMessageService(nullptr);
}

// Creates the controls at their design positions, in an order that matters: the editor comes last
// because it is given pointers to widgets made before it. Event filters are installed along the
// way, which is why eventFilter checks some members for null.
void MainForm::CreateControls() {
  fixedPicture1_ = new QWidget(this);
  fixedPicture1_->setObjectName(QStringLiteral("FixedPicture1"));
  fixedPicture1_->setGeometry(8, 64, 561, 281);
  fixedPicture1_->installEventFilter(this);

  // A child of the viewport widget, so the viewport clips it and moving it is what scrolling
  // amounts to.
  picture1_ = new CanvasWidget(*canvas_, fixedPicture1_);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->move(8, 0);
  picture1_->SyncSize();
  connect(picture1_, &CanvasWidget::RedrawWanted, this, &MainForm::RedrawForScreen);
  picture1_->installEventFilter(this);

  hScroll_ = new QScrollBar(Qt::Horizontal, fixedPicture1_);
  hScroll_->setObjectName(QStringLiteral("HScroll"));
  hScroll_->setGeometry(0, 224, 433, 17);
  vScroll_ = new QScrollBar(Qt::Vertical, fixedPicture1_);
  vScroll_->setObjectName(QStringLiteral("VScroll"));
  vScroll_->setGeometry(448, 0, 17, 217);
  // A provisional range; LayoutViewport replaces the maximum as soon as it runs.
  for (QScrollBar* bar : {hScroll_, vScroll_}) {
    bar->setRange(0, 100);
    bar->setPageStep(4);
    bar->setSingleStep(1);
  }
  // valueChanged reports every change of value, from arrows, keys or code, while sliderMoved
  // reports only the user's dragging. With Qt's default tracking a drag raises both, so the two
  // handlers can run for one movement.
  connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScrollChanged(true, v); });
  connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScrollChanged(false, v); });
  connect(hScroll_, &QScrollBar::sliderMoved, this, [this](int v) { OnScrollDragged(true, v); });
  connect(vScroll_, &QScrollBar::sliderMoved, this, [this](int v) { OnScrollDragged(false, v); });

  corner_ = new QWidget(fixedPicture1_);
  corner_->setObjectName(QStringLiteral("Corner"));
  corner_->setGeometry(240, 80, 25, 25);
  // Without its own background the canvas beneath would show through the corner between the scroll
  // bars.
  corner_->setAutoFillBackground(true);

  btnSDomain_ =
      MakeButton(this, "btnSDomain", QStringLiteral("Équations domaine S"), {8, 352, 89, 36});
  btnDCAnalysis_ =
      MakeButton(this, "btnDCAnalysis", QStringLiteral("Analyse DC"), {8, 392, 89, 36});
  btnCopyEQ_ =
      MakeButton(this, "btnCopyEQ", QStringLiteral("Copier le code matlab"), {8, 424, 89, 36});
  btnCopyGraphEQ_ = MakeButton(this, "btnCopyGraphEQ", QStringLiteral("Copier équation graphique"),
                               {8, 464, 89, 36});
  btnScreenShot_ = MakeButton(this, "btnScreenShot", QStringLiteral("Copier le schéma complet"),
                              {448, 352, 121, 36});
  btnDelete_ = MakeButton(this, "btnDelete", QStringLiteral("Effacer le schéma complet"),
                          {448, 392, 121, 36});
  btnOptions_ = MakeButton(this, "btnOptions", QStringLiteral("Options ..."), {448, 432, 121, 36});
  btnHelp_ = MakeButton(this, "btnHelp", QStringLiteral("Aide ..."), {448, 464, 121, 36});
  // Both stay off until MainButtonsChanged says otherwise.
  btnScreenShot_->setEnabled(false);
  btnDelete_->setEnabled(false);
  ApplyButtons(buttons_);

  tabPage_ = new QFrame(this);
  tabPage_->setObjectName(QStringLiteral("TabPage"));
  tabPage_->setFrameShape(QFrame::StyledPanel);
  tabStrip_ = new QTabBar(this);
  tabStrip_->setObjectName(QStringLiteral("TabStrip"));
  tabStrip_->setDrawBase(false);
  tabStrip_->setExpanding(false);
  auto* tabStyle = new CompactTabStyle;
  // Owned by the window and created after the strip, so it outlives the strip that uses it.
  tabStyle->setParent(this);
  tabStrip_->setStyle(tabStyle);
  // Captions that still do not fit (a longer translation) are shortened rather than scrolled out
  // of sight.
  tabStrip_->setElideMode(Qt::ElideRight);
  tabStrip_->setUsesScrollButtons(false);
  tabStrip_->addTab(QStringLiteral("Équations du circuit"));
  tabStrip_->setTabData(0, QStringLiteral("TabGraphEQ"));
  tabStrip_->addTab(QStringLiteral("Code Matlab complet"));
  tabStrip_->setTabData(1, QStringLiteral("TabMatlabCode"));
  tabStrip_->addTab(QStringLiteral("Solution"));
  tabStrip_->setTabData(2, QStringLiteral("TabSolution"));
  tabStrip_->move(104, 352);

  eqList_ = new QListWidget(this);
  eqList_->setObjectName(QStringLiteral("EqList"));
  // The equation list, the code view and the solution view share this one rectangle. The list
  // starts visible and the other two hidden.
  eqList_->setGeometry(112, 384, 321, 113);
  eqList_->setSelectionMode(QAbstractItemView::SingleSelection);
  eqList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // In an item view the mouse events go to the viewport, not to the list widget itself, so the
  // filter has to sit there.
  eqList_->viewport()->installEventFilter(this);
  CreateEquationCopyActions();
  formulaTxtBox_ = new QPlainTextEdit(this);
  formulaTxtBox_->setObjectName(QStringLiteral("FormulaTxtBox"));
  formulaTxtBox_->setGeometry(112, 384, 321, 113);
  formulaTxtBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The code view shows the last result, which the copy button takes from the session.
  formulaTxtBox_->setReadOnly(true);
  formulaTxtBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  formulaTxtBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  formulaTxtBox_->hide();
  solutionView_ = new SolutionView(ctx_, *clipboard_, this);
  solutionView_->setGeometry(112, 384, 321, 113);
  // A new analysis asked for in the solution view takes the same path as the two analysis buttons,
  // with the same mode numbers.
  solutionView_->SetReanalyse([this](int mode) { RunAnalysis(mode); });
  solutionView_->hide();
  // Connected only after the tabs and all three views exist: adding the first tab already emits
  // currentChanged, and the handler would otherwise run too early.
  connect(tabStrip_, &QTabBar::currentChanged, this,
          [this](int index) { ShowView(ViewForTab(index)); });

  // Mode 0 is the S-domain analysis and mode 1 the DC analysis.
  connect(btnSDomain_, &QPushButton::clicked, this, [this] { RunAnalysis(0); });
  connect(btnDCAnalysis_, &QPushButton::clicked, this, [this] { RunAnalysis(1); });
  connect(btnCopyEQ_, &QPushButton::clicked, this, &MainForm::CopyCode);
  connect(btnCopyGraphEQ_, &QPushButton::clicked, this, &MainForm::CopyGraphicEquation);
  connect(eqList_, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
    // Judges by the current item and its selection, not by the clicked item passed in, because a
    // press may have changed both before the click arrives.
    QListWidgetItem* current = eqList_->currentItem();
    ApplyButtons(ButtonsAfterItemClick(buttons_, current != nullptr,
                                       current != nullptr && current->isSelected()));
  });
  connect(btnScreenShot_, &QPushButton::clicked, this, &MainForm::CopySchematic);
  connect(btnOptions_, &QPushButton::clicked, this, &MainForm::ShowOptions);
  connect(btnHelp_, &QPushButton::clicked, this, &MainForm::ShowHelp);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);

  flagBox_ = new QLabel(this);
  flagBox_->setObjectName(QStringLiteral("FlagBox"));
  flagBox_->setGeometry(528, 512, 25, 17);
  flagBox_->setAutoFillBackground(true);
  // palette() gives a copy, so the changed colour takes effect only once it is set back. It shows
  // because the label fills its own background.
  QPalette white = flagBox_->palette();
  white.setColor(QPalette::Window, Qt::white);
  flagBox_->setPalette(white);
  flagBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  flagBox_->installEventFilter(this);

  // The editor brings the palette, the drag image, the context menu and the status panels.
  editor_ = new EditorController(ctx_, picture1_, fixedPicture1_, hScroll_, vScroll_, statusBar_,
                                 btnScreenShot_, btnDelete_, this);
  // No language is loaded yet: the authors' panel waits for its text rather than show a key.
  editor_->StatusPanel(2)->clear();
}

QLabel* MainForm::StatusPanel(int panel) const {
  return editor_->StatusPanel(panel);
}

QMenu* MainForm::Menu() const {
  return editor_->Menu();
}

// Finds an entry by its object name; the result is null when the menu has none of that name.
QAction* MainForm::MenuAction(const char* name) const {
  return editor_->Menu()->findChild<QAction*>(QString::fromLatin1(name));
}

bool MainForm::Start() {
  // A false result leaves before anything is shown, so the caller can end the run without a window
  // having appeared.
  if (!StartLanguage()) return false;
  // Inside the application window it is that window which is centred and shown.
  QWidget* top = window();
  if (QScreen* screen = top->screen()) {
    QRect frame = top->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    top->move(frame.topLeft());
  }
  top->show();
  // The options go back to their defaults before the grid is drawn, because DrawGrid reads
  // ShowGrid from them.
  ctx_.Options = OptionFlags{};
  // The order counts: the widget takes its size from the canvas, and the viewport layout then
  // reads the size of the widget.
  canvas_->Resize(kCanvasWidth, kCanvasHeight);
  picture1_->SyncSize();
  LayoutViewport();
  canvas_->Clear();
  DrawGrid(*canvas_, ctx_.Options.ShowGrid);
  canvas_->Refresh();
  ctx_.Editor().ObjUnderMouse = OnCanvas{};
  return true;
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutMainWindow();
}

void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Covers maximising and restoring. Minimising is left out, so the controls keep their places
  // while the window is out of sight.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) LayoutMainWindow();
}

// Returning true swallows the event. That is done for the wheel and for releases on the flag box;
// resizes and list presses are only observed and still reach their widgets.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed before the canvas widget exists, and the destructor sets the pointer
  // to null, hence the check.
  if (watched == fixedPicture1_ && event->type() == QEvent::Resize && picture1_) {
    LayoutViewport();
  } else if ((watched == fixedPicture1_ || watched == picture1_) &&
             event->type() == QEvent::Wheel) {
    // The wheel over the canvas or beside it scrolls the viewport.
    auto* wheel = static_cast<QWheelEvent*>(event);
    // The position arrives in the coordinates of whichever widget had the pointer. Mapping it to
    // the viewport makes the canvas and the area around it report the same point.
    const QPoint at =
        static_cast<QWidget*>(watched)->mapTo(fixedPicture1_, wheel->position().toPoint());
    WheelOnViewport(wheel->angleDelta(), wheel->modifiers(), at);
    return true;
  } else if (eqList_ && watched == eqList_->viewport() &&
             event->type() == QEvent::MouseButtonPress) {
    ApplyButtons(ButtonsAfterListPress(buttons_));
    // A press beside the items takes the choice away, so that no later click can confirm it.
    auto* press = static_cast<QMouseEvent*>(event);
    if (!eqList_->itemAt(press->position().toPoint())) {
      eqList_->clearSelection();
      // Clearing the selection alone would leave a current item, which the itemClicked handler
      // looks at.
      eqList_->setCurrentItem(nullptr);
    }
  } else if (watched == flagBox_ && event->type() == QEvent::MouseButtonRelease) {
    auto* release = static_cast<QMouseEvent*>(event);
    // As with a button, dragging off the flag before letting go cancels the click.
    if (release->button() == Qt::LeftButton &&
        flagBox_->rect().contains(release->position().toPoint()))
      ChooseLanguage();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainForm::LayoutMainWindow() {
  // The status bar belongs to the window's bottom edge whatever the other controls do.
  const int statusHeight = statusBar_->sizeHint().height();
  statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);

  MainWindowControls c;
  // The layout starts from where the controls are now, not from stored design positions, so each
  // pass builds on the geometry left by the one before.
  c.Viewport = FromQRect(fixedPicture1_->geometry());
  // In the layout the tab strip stands for strip and page together, so its width is read from the
  // page frame and its height from tabStripHeight_, not from the narrower strip widget.
  c.TabStrip = {tabStrip_->x(), tabStrip_->y(), tabPage_->width(), tabStripHeight_};
  c.SDomain = FromQRect(btnSDomain_->geometry());
  c.DCAnalysis = FromQRect(btnDCAnalysis_->geometry());
  c.CopyEQ = FromQRect(btnCopyEQ_->geometry());
  c.CopyGraphEQ = FromQRect(btnCopyGraphEQ_->geometry());
  c.ScreenShot = FromQRect(btnScreenShot_->geometry());
  c.Delete = FromQRect(btnDelete_->geometry());
  c.Options = FromQRect(btnOptions_->geometry());
  c.Help = FromQRect(btnHelp_->geometry());
  // One view is enough to read, since all three are given the same rectangle below.
  c.Page = FromQRect(eqList_->geometry());
  c.FlagBox = FromQRect(flagBox_->geometry());

  MainWindowMetrics m;
  m.InnerWidth = width();
  m.InnerHeight = height();
  m.Minimised = isMinimized();
  m.StatusBarHeight = statusHeight;
  m.FirstTabHeight = tabStrip_->tabRect(0).height();
  // The qualifier is needed: inside this method the bare name would find the member function and
  // hide the free one. No result means that the controls stay where they are; the status bar has
  // been placed already.
  auto placed = kes::LayoutMainWindow(c, m);
  if (!placed) return;

  fixedPicture1_->setGeometry(ToQRect(placed->Viewport));
  const Rect& tab = placed->TabStrip;
  tabStrip_->setGeometry(tab.Left, tab.Top, tab.Width, m.FirstTabHeight);
  // The page overlaps the strip by one pixel so that its border meets the tabs. With a top of 352,
  // a total height of 150 and tabs 20 high, the page starts at 371 and is 131 high, ending at 502
  // like the whole. The height is held at zero when there is no room.
  tabPage_->setGeometry(tab.Left, tab.Top + m.FirstTabHeight - 1, tab.Width,
                        std::max(tab.Height - m.FirstTabHeight + 1, 0));
  btnSDomain_->setGeometry(ToQRect(placed->SDomain));
  btnDCAnalysis_->setGeometry(ToQRect(placed->DCAnalysis));
  btnCopyEQ_->setGeometry(ToQRect(placed->CopyEQ));
  btnCopyGraphEQ_->setGeometry(ToQRect(placed->CopyGraphEQ));
  btnScreenShot_->setGeometry(ToQRect(placed->ScreenShot));
  btnDelete_->setGeometry(ToQRect(placed->Delete));
  btnOptions_->setGeometry(ToQRect(placed->Options));
  btnHelp_->setGeometry(ToQRect(placed->Help));
  eqList_->setGeometry(ToQRect(placed->Page));
  formulaTxtBox_->setGeometry(ToQRect(placed->Page));
  solutionView_->setGeometry(ToQRect(placed->Page));
  flagBox_->setGeometry(ToQRect(placed->FlagBox));
  // Keeps the flag box above the siblings it may overlap, such as the status bar.
  flagBox_->raise();
}

// Measured afresh from the widgets on each call, so the layout and the scroll handlers work from
// the same present sizes and zoom.
ViewportMetrics MainForm::CurrentViewportMetrics() const {
  ViewportMetrics m;
  m.InnerWidth = fixedPicture1_->width();
  m.InnerHeight = fixedPicture1_->height();
  m.VScrollWidth = vScroll_->width();
  m.HScrollHeight = hScroll_->height();
  m.CanvasWidth = picture1_->width();
  m.CanvasHeight = picture1_->height();
  m.Zoom = picture1_->Zoom();
  return m;
}

// Gathers the canvas position and the scroll state, lets the free function work out the new ones,
// and applies them all at once.
void MainForm::LayoutViewport() {
  ViewportState current;
  current.CanvasLeft = picture1_->x();
  current.CanvasTop = picture1_->y();
  current.H = {hScroll_->value(), hScroll_->maximum()};
  current.V = {vScroll_->value(), vScroll_->maximum()};
  const ViewportLayout out = kes::LayoutViewport(CurrentViewportMetrics(), current);

  vScroll_->setGeometry(ToQRect(out.VScroll));
  hScroll_->setGeometry(ToQRect(out.HScroll));
  corner_->setGeometry(ToQRect(out.Corner));
  // The layout has already worked out where a change of value puts the canvas.
  for (auto [bar, axis] : {std::pair{hScroll_, out.State.H}, std::pair{vScroll_, out.State.V}}) {
    // setMaximum can change the value by itself: a bar at 80 whose maximum drops to 50 is cut to
    // 50. Unblocked, that signal would run OnScrollChanged in the middle of the update.
    const QSignalBlocker quiet(bar);
    bar->setMaximum(axis.Maximum);
    bar->setValue(axis.Value);
  }
  picture1_->move(out.State.CanvasLeft, out.State.CanvasTop);
  // The canvas is a sibling of the scroll bars and the corner and must stay beneath them.
  picture1_->lower();
}

void MainForm::OnScrollChanged(bool horizontal, int value) {
  const ViewportMetrics m = CurrentViewportMetrics();
  if (horizontal) {
    // An empty result means the canvas is not to be moved. The other coordinate is passed back as
    // it is, so each bar affects only its own axis.
    if (auto left = CanvasLeftAfterHScroll(m, value)) picture1_->move(*left, picture1_->y());
  } else {
    if (auto top = CanvasTopAfterVScroll(m, value)) picture1_->move(picture1_->x(), *top);
  }
}

void MainForm::OnScrollDragged(bool horizontal, int value) {
  // Depends only on the slider position and the zoom, without the viewport sizes that
  // OnScrollChanged takes into account.
  const int edge = CanvasOffsetForScroll(value, picture1_->Zoom());
  if (horizontal)
    picture1_->move(edge, picture1_->y());
  else
    picture1_->move(picture1_->x(), edge);
}

void MainForm::MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) {
  btnDelete_->setEnabled(deleteEnabled);
  btnScreenShot_->setEnabled(screenShotEnabled);
}

void MainForm::ShowHelp() {
  Message m;
  // Looked up at each call, so the text follows a language chosen since.
  m.text = ctx_.Text("HelpMsgBox_Prompt");
  m.title = ctx_.Text("HelpMsgBox_Title");
  m.buttons = MsgButtons::Ok;
  messages_.Show(m);
}

void MainForm::ShowOptions() {
  // Kept so that a change of script target can be noticed once the dialog has closed.
  const ScriptTarget before = ctx_.Target;
  OptionsForm dialog(ctx_.Options, ctx_.Target, texts_, this);
  connect(&dialog, &OptionsForm::Confirmed, this, [this] {
    // The grid lives in the canvas's background picture: it is drawn afresh or taken away.
    if (ctx_.Options.ShowGrid) {
      // The old background goes first, so that the new grid is not drawn over an earlier one. The
      // redraw after the branches brings the circuit back in both cases.
      canvas_->RemoveBackground();
      canvas_->Clear();
      DrawGrid(*canvas_, true);
    } else {
      canvas_->RemoveBackground();
    }
    RedrawForScreen();
  });
  dialog.exec();
  // Like the other options the choice holds from the click on, and it is kept for later runs.
  if (ctx_.Target == before) return;
  // Reached only when the target really changed, so closing the dialog without a new choice writes
  // nothing to the settings.
  StoreScriptTarget(settings_, ctx_.Target);
  ApplyCodeTabCaption();
  if (const std::optional<AnalysisResult>& result = ctx_.LastResult()) {
    formulaTxtBox_->clear();
    // The last result is shown again in the new target without another analysis. When the result
    // does not allow copying, ShowScript is not called at all and the code view stays empty.
    ApplyButtons(ButtonsAfterRun(result->copyEnabled && ShowScript(*result)));
  }
}

}  // namespace kes::gui
