#pragma once

#include <QFont>
#include <QStringList>

namespace kes::gui {

// The windows were designed for an 8-point system font (11 pixels) of Arial's proportions; the
// design sizes of their controls only hold captions of that size and width. A wider sans serif
// (the usual Linux default) overflows the buttons, tabs and dialog rows.
inline QFont DesignFont(QFont base) {
  base.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arimo"), QStringLiteral("Helvetica")});
  base.setPixelSize(11);
  return base;
}

}  // namespace kes::gui
