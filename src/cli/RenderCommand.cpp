/*
 * Draws a circuit on an in-memory canvas and saves it as a PNG. RunRenderCommand parses the
 * arguments, loads the circuit, clears the canvas, lays the grid and then the schematic on it, and
 * takes either the whole canvas or the copy picture from it. Without Qt it only parses the
 * arguments and hands the command line to the drawing helper, so usage errors are reported here in
 * both builds.
 */
#include "RenderCommand.h"

#include <cstdlib>
#include <iostream>

#include "CanvasCircuit.h"
#include "DrawHelper.h"
#include "model/Geometry.h"

#ifdef KES_CLI_HAS_QT
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "base/FileAccess.h"
#include "drawing/DrawGrid.h"
#include "drawing/QtCanvas.h"
#include "drawing/RedrawSchematic.h"
#include "drawing/SchematicCopyImage.h"
#include "drawing/SchematicScene.h"
#endif

namespace kes::cli {

namespace {

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli render FILE OUT.png [--copy]\n";

struct Request {
  bool copy = false;
  std::string file;
  std::string out;
};

// Options and names mix freely; a third name is refused. The extension of OUT is not looked at:
// the output is PNG whatever it is called.
bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  for (const std::string& a : args) {
    if (a == "--copy") {
      request.copy = true;
    } else if (a.starts_with("-") && a != "-") {
      return false;
    } else if (request.file.empty()) {
      request.file = a;
    } else if (request.out.empty()) {
      request.out = a;
    } else {
      return false;
    }
  }
  return !request.out.empty();
}

}  // namespace

#ifdef KES_CLI_HAS_QT
std::string WritePicturePng(const QImage& picture, const std::string& path) {
  // PNG data contains zero bytes, so the view passed on below is made with an explicit size.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
    return "the picture could not be encoded";
  return WriteFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
#endif

int RunRenderCommand(CliTexts& texts, const std::vector<std::string>& args, int argc, char** argv) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
#ifdef KES_CLI_HAS_QT
  std::optional<LoadedCircuit> circuit = LoadCircuitForCanvas(request.file, "drawn");
  if (!circuit) return 2;
  const OptionFlags options;
  const SchematicScene scene{*circuit->circuit, options, false, nullptr, &texts.Source()};

  // Text measures need a GUI application; without a display the offscreen platform serves.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Has to exist before the canvas and be destroyed after it, which the order of declaration
  // gives.
  QGuiApplication app(argc, argv);
  gui::QtCanvas canvas(kCanvasWidth, kCanvasHeight);
  canvas.Clear();
  DrawGrid(canvas, options.ShowGrid);
  QImage picture;
  if (request.copy) {
    // RedrawSchematic returns the extent it drew, which the copy picture is made from; for an
    // empty circuit that picture is null and nothing is written.
    const DrawingExtent drawn = RedrawSchematic(scene, canvas, false);
    picture = gui::SchematicCopyImage(canvas.Image(), drawn);
    if (picture.isNull()) {
      std::cerr << "kestrelion-cli: " << request.file
                << ": nothing to copy: the circuit is empty\n";
      return 2;
    }
  } else {
    RedrawSchematic(scene, canvas, true);
    picture = canvas.Image();
  }
  const std::string error = WritePicturePng(picture, request.out);
  if (!error.empty()) {
    std::cerr << "kestrelion-cli: render: cannot write '" << request.out << "': " << error << "\n";
    return 1;
  }
  return 0;
#else
  (void)texts;
  (void)argc;
  return HandOverToDrawHelper("render", argv);
#endif
}

}  // namespace kes::cli
