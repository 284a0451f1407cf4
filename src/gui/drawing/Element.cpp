#include "drawing/Element.h"

#include <QPainter>
#include <cmath>

#include "drawing/SymbolCache.h"
#include "drawing/SymbolName.h"
#include "model/clsPart.h"

namespace kes::gui {

Element::Element(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  LoadSymbol();
}

void Element::SetClass(const QString& newClass) {
  class_ = newClass;
  LoadSymbol();
  emit ClassChanged();
}

void Element::SetRotation(int newRotation) {
  rotation_ = NormalisedRotation(newRotation);
  LoadSymbol();
  emit RotationChanged();
}

void Element::SetFlipped(bool newFlipped) {
  flipped_ = newFlipped;
  LoadSymbol();
  emit FlippedChanged();
}

void Element::GetPartInfos(const clsPart& part) {
  rotation_ = NormalisedRotation(part.Rotation());
  flipped_ = part.Flipped();
  class_ = QString::fromStdString(part.Class());
  tag_ = QString::fromStdString(part.Key);
  LoadSymbol();
}

void Element::SetParent(QWidget* newParent) {
  const bool wasVisible = isVisible();
  setParent(newParent);
  // Qt hides a widget that changes parent; the control stays as visible as it was.
  if (wasVisible) show();
}

void Element::SetScale(double scale) {
  if (scale == scale_ || !(scale > 0)) return;
  scale_ = scale;
  LoadSymbol();
}

QSize Element::sizeHint() const {
  return scale_ == 1.0 ? symbol_.size() : (QSizeF(symbol_.size()) * scale_).toSize();
}

void Element::LoadSymbol() {
  symbolName_ =
      QString::fromStdString(kes::ElementSymbolName(class_.toStdString(), rotation_, flipped_));
  symbol_ = SymbolCache::Shared().Get(symbolName_);
  // A fixed size keeps layouts and resizes from ever changing it.
  setFixedSize(sizeHint());
  update();
}

void Element::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (scale_ == 1.0) {
    p.drawImage(0, 0, symbol_);
    return;
  }
  // Whole multiples keep the symbol's pixels sharp; other scales are smoothed.
  p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != std::floor(scale_));
  p.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), symbol_);
}

}  // namespace kes::gui
