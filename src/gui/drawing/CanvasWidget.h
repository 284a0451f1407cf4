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

// Shows the canvas image at 1:1 with the overlay above it, and hands the mouse and keys on to
// whoever drives the editor. It keeps no editing state of its own.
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

  QSize sizeHint() const override;

 signals:
  void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void MouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void KeyPressed(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtCanvas& canvas_;
  QVector<OverlayItem> overlay_;
};

}  // namespace kes::gui
