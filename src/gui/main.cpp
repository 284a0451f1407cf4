#include <QApplication>

#include "app/MainForm.h"
#include "app/Session.h"
#include "localisation/LangFiles.h"
#include "platform/QtMessageService.h"
#include "platform/QtSettingsStore.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrelion"));
  kes::Session ctx;
  kes::gui::QtMessageService messages;
  kes::gui::QtSettingsStore settings;
  kes::gui::MainForm window(ctx, messages, settings, kes::AppDir());
  // Cancelling the chooser of a first start ends the program before anything is shown.
  if (!window.Start()) return 0;
  return QApplication::exec();
}
