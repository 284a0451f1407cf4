#pragma once

#include <QFrame>
#include <QPoint>

namespace kes::gui {

class Element;

// One box of the palette strip, holding the symbol of a part kind. The symbol lets the mouse
// through, so the box reports presses, moves and releases at box positions; while a button is
// held the moves keep coming to the box it was pressed on.
class ElementBox final : public QFrame {
  Q_OBJECT
 public:
  ElementBox(int index, const QString& partClass, int rotation, QWidget* parent = nullptr);

  int Index() const { return index_; }
  Element* Symbol() const { return element_; }

 signals:
  void Pressed(int index, Qt::MouseButton button, QPoint pos);
  void Moved(int index, Qt::MouseButtons buttons, QPoint pos);
  void Released(int index, Qt::MouseButton button, QPoint pos);
  // The pointer came over the box (for the part's name in the status bar).
  void Entered(int index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  int index_;
  Element* element_;
};

}  // namespace kes::gui
