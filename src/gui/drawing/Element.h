#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace kes {
class clsPart;
}

namespace kes::gui {

// Shows one part symbol, as the palette, the drag image and the options preview use it. It
// never takes the focus or the mouse (events reach the window beneath) and its size is always
// its bitmap's, times the scale it is shown at (the drag image follows the canvas's zoom).
class Element final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Class READ Class WRITE SetClass NOTIFY ClassChanged)
  Q_PROPERTY(int Rotation READ Rotation WRITE SetRotation NOTIFY RotationChanged)
  Q_PROPERTY(bool Flipped READ Flipped WRITE SetFlipped NOTIFY FlippedChanged)
 public:
  explicit Element(QWidget* parent = nullptr);

  QString Class() const { return class_; }
  void SetClass(const QString& newClass);
  int Rotation() const { return rotation_; }
  // Stores the rotation rounded down to a quarter turn, within 0 to 270.
  void SetRotation(int newRotation);
  bool Flipped() const { return flipped_; }
  void SetFlipped(bool newFlipped);

  // Shows the part's symbol and remembers its key in Tag.
  void GetPartInfos(const clsPart& part);
  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }

  // Window pixels per bitmap pixel; 1 unless set.
  void SetScale(double scale);
  double Scale() const { return scale_; }

  // Moves the control into another window, so that a drag image can float above other controls.
  void SetParent(QWidget* newParent);

  // The name of the bitmap on show ("R90", "NPN0F").
  QString SymbolName() const { return symbolName_; }
  const QImage& Symbol() const { return symbol_; }

  QSize sizeHint() const override;

 signals:
  void ClassChanged();
  void RotationChanged();
  void FlippedChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void LoadSymbol();

  QString class_ = QStringLiteral("R");
  int rotation_ = 0;
  bool flipped_ = false;
  QString tag_;
  QString symbolName_;
  QImage symbol_;
  double scale_ = 1.0;
};

}  // namespace kes::gui
