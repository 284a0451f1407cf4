// The zoom of the canvas view and the wheel over it.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "app/MainForm.h"
#include "app/Session.h"
#include "app/ViewZoom.h"
#include "drawing/CanvasWidget.h"
#include "editor/EditorController.h"
#include "editor/SchematicEditor.h"

namespace kes::gui {
namespace {

// A notch of the wheel (120 in Qt's eighths of a degree) scrolls this many window pixels.
constexpr int kWheelNotch = 120;
constexpr int kWheelPixels = 48;

}  // namespace

double MainForm::Zoom() const {
  return picture1_->Zoom();
}

void MainForm::SetZoom(double zoom, std::optional<QPoint> anchor) {
  zoom = ClampZoom(zoom);
  const double before = picture1_->Zoom();
  if (zoom == before) {
    ShowZoomStatus();
    return;
  }
  ViewportMetrics m = CurrentViewportMetrics();
  const QPoint at = anchor.value_or(
      QPoint((m.InnerWidth - m.VScrollWidth) / 2, (m.InnerHeight - m.HScrollHeight) / 2));
  const double canvasX = (at.x() - picture1_->x()) / before;
  const double canvasY = (at.y() - picture1_->y()) / before;
  picture1_->SetZoom(zoom);
  LayoutViewport();
  m = CurrentViewportMetrics();
  const int h = ScrollToShow(canvasX, at.x(), zoom, hScroll_->maximum());
  const int v = ScrollToShow(canvasY, at.y(), zoom, vScroll_->maximum());
  for (auto [bar, value] : {std::pair{hScroll_, h}, std::pair{vScroll_, v}}) {
    const QSignalBlocker quiet(bar);
    bar->setValue(value);
  }
  // Every edge follows the new scale, whether or not a value changed.
  const QPoint edge(CanvasLeftAfterHScroll(m, hScroll_->value()).value_or(picture1_->x()),
                    CanvasTopAfterVScroll(m, vScroll_->value()).value_or(picture1_->y()));
  picture1_->move(edge);
  ShowZoomStatus();
}

void MainForm::ZoomIn() {
  SetZoom(kes::ZoomIn(Zoom()));
}

void MainForm::ZoomOut() {
  SetZoom(kes::ZoomOut(Zoom()));
}

void MainForm::ZoomActual() {
  SetZoom(1.0);
}

void MainForm::ZoomFit() {
  const DrawingExtent& drawn = canvasView_->Extent();
  const ViewportMetrics m = CurrentViewportMetrics();
  const int visibleW = m.InnerWidth - m.VScrollWidth, visibleH = m.InnerHeight - m.HScrollHeight;
  if (drawn.IsEmpty()) {
    SetZoom(1.0);
    return;
  }
  // The drawing's centre goes to the viewport's centre.
  const double zoom = FitZoom(drawn, visibleW, visibleH);
  const QPoint centre(visibleW / 2, visibleH / 2);
  const double cx = (drawn.MinX + drawn.MaxX + 1) / 2.0, cy = (drawn.MinY + drawn.MaxY + 1) / 2.0;
  SetZoom(zoom, centre);
  const ViewportMetrics after = CurrentViewportMetrics();
  const int h = ScrollToShow(cx, centre.x(), Zoom(), hScroll_->maximum());
  const int v = ScrollToShow(cy, centre.y(), Zoom(), vScroll_->maximum());
  for (auto [bar, value] : {std::pair{hScroll_, h}, std::pair{vScroll_, v}}) {
    const QSignalBlocker quiet(bar);
    bar->setValue(value);
  }
  picture1_->move(CanvasLeftAfterHScroll(after, hScroll_->value()).value_or(picture1_->x()),
                  CanvasTopAfterVScroll(after, vScroll_->value()).value_or(picture1_->y()));
}

void MainForm::WheelOnViewport(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint pos) {
  if (modifiers & Qt::ControlModifier) {
    wheelRest_.ry() += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    while (std::abs(wheelRest_.y()) >= kWheelNotch) {
      const bool in = wheelRest_.y() > 0;
      wheelRest_.ry() -= in ? kWheelNotch : -kWheelNotch;
      SetZoom(in ? kes::ZoomIn(Zoom()) : kes::ZoomOut(Zoom()), pos);
    }
    return;
  }
  // Shift turns the wheel's vertical turn into a horizontal one (some systems already did).
  const bool horizontal = (modifiers & Qt::ShiftModifier) || angleDelta.y() == 0;
  const int turn = angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
  int& rest = horizontal ? wheelRest_.rx() : wheelRest_.ry();
  rest += turn;
  // A step is 8 canvas pixels: at a higher zoom fewer steps cover the same distance.
  const int stepsPerNotch = std::max(1, int(std::lround(kWheelPixels / (kScrollStep * Zoom()))));
  const int notches = rest / kWheelNotch;
  rest -= notches * kWheelNotch;
  if (notches == 0) return;
  QScrollBar* bar = horizontal ? hScroll_ : vScroll_;
  // Turning the wheel away from oneself scrolls up (left), as everywhere.
  bar->setValue(bar->value() - notches * stepsPerNotch);
}

void MainForm::ShowZoomStatus() {
  const int percent = int(std::lround(Zoom() * 100));
  if (QLabel* panel = StatusPanel(1))
    panel->setText(QString::fromStdString(ctx_.Text("Status_Zoom")) +
                   QStringLiteral(" %1 %").arg(percent));
}

QSize MainForm::MinimumFormSize() const {
  MainWindowNeeds needs;
  for (const PaletteEntry& e : Palette())
    needs.PaletteRight = std::max(needs.PaletteRight, e.left + e.width);
  needs.ViewportLeft = fixedPicture1_->x();
  needs.ViewportTop = fixedPicture1_->y();
  needs.LeftColumn = btnSDomain_->width();
  needs.RightColumn = btnScreenShot_->width();
  // Every tab at its whole caption.
  needs.Tabs = tabStrip_->sizeHint().width();
  needs.TabStripHeight = tabStripHeight_;
  needs.StatusBarHeight = statusBar_->sizeHint().height();
  const InnerSize size = MinimumInnerSize(needs);
  return QSize(size.Width, size.Height);
}

}  // namespace kes::gui
