#include "drawing/SymbolCache.h"

// The resource is compiled into a static library, whose unreferenced initialiser the linker
// drops: it is registered by hand before the first symbol is read.
static void RegisterSymbolResource() {
  Q_INIT_RESOURCE(symbols);
}

namespace kes::gui {
namespace {

constexpr QRgb kTransparentRgb = 0x800080;

QImage LoadMasked(const QString& name) {
  QImage source(QStringLiteral(":/symbols/%1.png").arg(name));
  if (source.isNull()) return {};
  QImage out = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0xffffff) == kTransparentRgb) line[x] = 0;
  }
  return out;
}

}  // namespace

const QImage& SymbolCache::Get(const QString& name) {
  auto it = images_.find(name);
  if (it == images_.end()) it = images_.insert(name, LoadMasked(name));
  return *it;
}

SymbolCache& SymbolCache::Shared() {
  // Read-only pictures of the application's resources; the GUI thread is the only user.
  static SymbolCache cache = [] {
    RegisterSymbolResource();
    return SymbolCache();
  }();
  return cache;
}

}  // namespace kes::gui
