#include "TypesetCommand.h"

#include <cstdlib>
#include <iostream>

#include "DrawHelper.h"

#ifdef KES_CLI_HAS_QT
#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "RenderCommand.h"

#include "platform/MessageService.h"
#include "typeset/EquationPicture.h"
#endif

namespace kes::cli {

namespace {

#ifdef KES_CLI_HAS_QT
// Every message box becomes one line on standard error, without the program name and title.
class BareStderrMessages final : public IMessageService {
 public:
  MsgAnswer Show(const Message& message) override {
    std::cerr << message.text << "\n";
    return message.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
};
#endif

}  // namespace

int RunTypeset(const std::vector<std::string>& args, int argc, char** argv) {
  if (args.size() != 3) {
    std::cerr << "Usage: kestrelion-cli typeset \"EQUATION\" OUT.png\n";
    return 2;
  }
#ifdef KES_CLI_HAS_QT
  // Fonts need a GUI application; without a display the offscreen platform serves.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  BareStderrMessages messages;
  QImage image = gui::TypesetEquationImage(args[1], messages);
  if (image.isNull()) {
    std::cerr << "kestrelion-cli: typeset: the equation is too large to picture\n";
    return 1;
  }
  const std::string error = WritePicturePng(image, args[2]);
  if (!error.empty()) {
    std::cerr << "kestrelion-cli: typeset: cannot write '" << args[2] << "': " << error << "\n";
    return 1;
  }
  return 0;
#else
  (void)argc;
  return HandOverToDrawHelper("typeset", argv);
#endif
}

}  // namespace kes::cli
