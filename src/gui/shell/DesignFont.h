#pragma once

#include <QFont>

namespace kes::gui {

// The windows were designed for an 8-point system font (11 pixels); the design sizes of their
// controls only hold captions of that size.
inline QFont DesignFont(QFont base) {
  base.setPixelSize(11);
  return base;
}

}  // namespace kes::gui
