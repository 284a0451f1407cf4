#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace kes::gui {

// The part symbols from the resource ":/symbols/<name>.png", each loaded once, with the
// transparent colour turned into real transparency so that drawing never shows it.
class SymbolCache {
 public:
  // A null image when there is no such symbol.
  const QImage& Get(const QString& name);

  static SymbolCache& Shared();

 private:
  QHash<QString, QImage> images_;
};

}  // namespace kes::gui
