/*
 * Hands each call straight to the application's QClipboard, looked up afresh, so a QGuiApplication
 * must exist before these methods are called.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace kes::gui {

void QtClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void QtClipboard::SetImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

}  // namespace kes::gui
