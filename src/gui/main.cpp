#include <QApplication>

#include "shell/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrelion"));
  kes::gui::MainForm window;
  window.show();
  return QApplication::exec();
}
