#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>
#include <iostream>
#include <string_view>

#include "app/AppWindow.h"
#include "app/MainForm.h"
#include "app/Session.h"
#include "app/Version.h"
#include "localisation/LangFiles.h"
#include "platform/QtMessageService.h"
#include "platform/QtSettingsStore.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrelion [--help] [--version] [--] [FILE]\n"
    "\n"
    "A schematic editor for electric circuits that extracts their node equations.\n"
    "FILE, a circuit file (.kcir) or a SPICE netlist (.cir, .net, .sp, .spice), is\n"
    "opened once the window is up.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of the options: the next argument is FILE even if it starts with -\n"
    "\n"
    "Qt's own options (for example -platform NAME or -style NAME) are accepted too.\n";

// --help and --version are answered from the raw arguments, before QApplication exists, so that
// they need no display. Anything after "--" is a file name, never an option.
int AnswerBeforeWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "kestrelion " << kes::Version() << "\n";
      return 0;
    }
  }
  return -1;
}

// The file to open from what Qt left of the arguments, or an error text for a usage error.
struct FileArgument {
  std::string file;
  std::string error;
};

FileArgument ParseFileArgument(const QStringList& args) {
  FileArgument parsed;
  bool optionsEnded = false;
  int files = 0;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const std::string arg = args.at(i).toStdString();
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    }
    if (++files > 1) {
      parsed.error = "one FILE at most, but '" + parsed.file + "' and '" + arg + "' were given";
      return parsed;
    }
    parsed.file = arg;
  }
  return parsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int answered = AnswerBeforeWindow(argc, argv); answered >= 0) return answered;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrelion"));
  // The desktop file's name lets Wayland compositors match the window with its icon and entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrelion.Kestrelion"));
  // The icons live in the static GUI library, whose resources are kept only when asked for.
  Q_INIT_RESOURCE(icons);
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/kestrelion-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
  // `kestrelion FILE` opens the file (a circuit file or a netlist) once the window is up.
  const FileArgument parsed = ParseFileArgument(QApplication::arguments());
  if (!parsed.error.empty()) {
    std::cerr << "kestrelion: " << parsed.error << " (try --help)\n";
    return 2;
  }
  const std::filesystem::path autosaves =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/autosave";
  kes::Session ctx;
  kes::gui::QtMessageService messages;
  kes::gui::QtSettingsStore settings;
  kes::gui::QtFileChooser files;
  kes::gui::AppWindow window(ctx, messages, settings, kes::AppDir(), files, autosaves);
  messages.SetTextSource(&window.Form()->Texts());
  // Cancelling the chooser of a first start ends the program before anything is shown.
  if (!window.Start(parsed.file)) return 0;
  return QApplication::exec();
}
