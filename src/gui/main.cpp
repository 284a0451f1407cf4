#include <QApplication>

#include "localisation/LangFiles.h"
#include "platform/QtMessageService.h"
#include "platform/QtSettingsStore.h"
#include "shell/Context.h"
#include "shell/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrelion"));
  kes::Context ctx;
  kes::gui::QtMessageService messages;
  kes::gui::QtSettingsStore settings;
  kes::gui::MainForm window(ctx, messages, settings, kes::AppDir());
  // Cancelling the chooser of a first start ends the program before anything is shown.
  if (!window.Start()) return 0;
  return QApplication::exec();
}
