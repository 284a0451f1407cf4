#include <QApplication>
#include <QStandardPaths>
#include <QStringList>

#include "app/AppWindow.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "localisation/LangFiles.h"
#include "platform/QtMessageService.h"
#include "platform/QtSettingsStore.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrelion"));
  // `kestrelion FILE` opens the file (a circuit file or a netlist) once the window is up.
  const QStringList args = QApplication::arguments();
  const std::string file = args.size() > 1 ? args.at(1).toStdString() : std::string();
  const std::filesystem::path autosaves =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/autosave";
  kes::Session ctx;
  kes::gui::QtMessageService messages;
  kes::gui::QtSettingsStore settings;
  kes::gui::QtFileChooser files;
  kes::gui::AppWindow window(ctx, messages, settings, kes::AppDir(), files, autosaves);
  messages.SetTextSource(&window.Form()->Texts());
  // Cancelling the chooser of a first start ends the program before anything is shown.
  if (!window.Start(file)) return 0;
  return QApplication::exec();
}
