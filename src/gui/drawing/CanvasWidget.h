#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "drawing/QtCanvas.h"

namespace kes::gui {

// A movable shape painted above the canvas image; a redraw of the canvas does not erase it.
struct OverlayItem {
  enum class Kind { Rectangle, FilledCircle, Line };
  Kind kind = Kind::Rectangle;
  QRect rect;  // rectangle outline; circle bounds
  QLine line;
  QColor colour = Qt::black;
  int width = 1;
  bool dotted = false;
};

// Shows the canvas at its zoom with the overlay above it, and hands the mouse and keys on to
// whoever drives the editor, in canvas pixels. At 100 % on a display of density 1 it shows the
// canvas image itself; otherwise it draws the canvas's primitives again at the view's scale
// (see QtCanvas::SetRecording), so that lines and texts stay sharp. It keeps no editing state.
class CanvasWidget final : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QtCanvas& canvas, QWidget* parent = nullptr);
  ~CanvasWidget() override;

  QtCanvas& Canvas() { return canvas_; }
  void SetOverlay(QVector<OverlayItem> items);
  const QVector<OverlayItem>& Overlay() const { return overlay_; }
  // Follows the canvas image's size; call after resizing the canvas.
  void SyncSize();
  // Window pixels per canvas pixel. The first zoom other than 100 % asks for a redraw of the
  // canvas (RedrawWanted), which the scaled view draws from.
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }
  // The canvas pixel under a position of the widget, and back.
  QPoint ToCanvas(QPointF widgetPos) const;
  QPoint FromCanvas(QPoint canvasPos) const;

  QSize sizeHint() const override;

 signals:
  void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void KeyPressed(int key, Qt::KeyboardModifiers modifiers);
  // The canvas must be drawn again for the scaled view to have what it draws from.
  void RedrawWanted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Where a part of the canvas (canvas pixels) shows on the widget.
  QRegion ToWidget(const QRegion& canvasRegion) const;
  // Starts the canvas's list of primitives when the view is scaled.
  void NeedScaledView(double scale);

  QtCanvas& canvas_;
  QVector<OverlayItem> overlay_;
  double zoom_ = 1.0;
};

}  // namespace kes::gui
