/*
 * Turns one circuit file into one output file, whose extension picks the result: a drawing of the
 * schematic or of its equations, an equation document, or a SPICE netlist. The arguments are first
 * reduced to a Request, and the later steps rely on ParseRequest having refused combinations that
 * make no sense. A build without Qt hands drawings on before the circuit is read. Otherwise the
 * circuit is loaded once and converted in memory, and the bytes go out through Written as the last
 * step, so a refused circuit leaves an earlier output untouched.
 */
#include "ExportCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "CanvasCircuit.h"
#include "DrawHelper.h"
#include "analysis/ExtractEquations.h"
#include "base/FileAccess.h"
#include "base/TextCase.h"
#include "export/EquationMath.h"
#include "fileformat/CircuitSource.h"
#include "fileformat/SpiceWriter.h"

#ifdef KES_CLI_HAS_QT
#include <QBuffer>
#include <QGuiApplication>

#include "drawing/SchematicExport.h"
#include "typeset/EquationExport.h"
#endif

namespace kes::cli {

namespace {

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli export [--equations] [--dc] [--numeric] "
    "[--unknown NAME] [--scale 1|2|4] FILE OUT.svg|.pdf|.png|.tex|.mml|.cir\n";

// What the command line asked for. After a successful parse `format` is the folded extension with
// its dot, and `equations` is true for .tex and .mml even when --equations was not typed.
struct Request {
  bool equations = false;
  bool dc = false;
  bool numeric = false;
  std::optional<std::string> unknown;
  int scale = 0;  // 0: not given
  std::string file, out, format;
};

// On false `r` may be half filled and must not be used. The first bare argument is the input and
// the second the output; a third is refused. A lone "-" counts as a name, not an option.
bool ParseRequest(const std::vector<std::string>& args, Request& r) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--equations") {
      r.equations = true;
    } else if (a == "--dc") {
      r.dc = true;
    } else if (a == "--numeric") {
      r.numeric = true;
    } else if (a == "--unknown") {
      if (++i >= args.size()) return false;
      r.unknown = args[i];
    } else if (a == "--scale") {
      if (++i >= args.size()) return false;
      if (args[i] != "1" && args[i] != "2" && args[i] != "4") return false;
      r.scale = args[i][0] - '0';
    } else if (a.starts_with("-") && a != "-") {
      return false;
    } else if (r.file.empty()) {
      r.file = a;
    } else if (r.out.empty()) {
      r.out = a;
    } else {
      return false;
    }
  }
  if (r.out.empty()) return false;
  r.format = FoldCase(std::filesystem::path(r.out).extension().string());
  const bool picture = r.format == ".svg" || r.format == ".pdf" || r.format == ".png";
  const bool math = r.format == ".tex" || r.format == ".mml";
  if (!picture && !math && r.format != ".cir") return false;
  // This has to precede the tests below: `--dc in out.tex` gets `equations` set here and passes,
  // whereas `--dc in out.svg` leaves it false and is refused, since a plain schematic has no
  // analysis mode.
  if (math) r.equations = true;
  if (r.scale != 0 && r.format != ".png") return false;
  if (r.format == ".cir" && (r.equations || r.dc || r.numeric || r.unknown)) return false;
  if (!r.equations && (r.dc || r.numeric || r.unknown)) return false;
  return true;
}

bool NeedsQt(const Request& r) {
  return r.format == ".svg" || r.format == ".pdf" || r.format == ".png";
}

int Written(const Request& r, std::string_view bytes) {
  const std::string error = WriteFileAtomically(r.out, bytes);
  if (error.empty()) return 0;
  std::cerr << "kestrelion-cli: export: cannot write '" << r.out << "': " << error << "\n";
  return 1;
}

// The analysis's equations, the one of --unknown alone when asked; nothing after a refusal,
// which is then on standard error with its exit status.
std::optional<std::vector<EquationItem>> Equations(CliTexts& texts, const Request& r,
                                                   const Circuit& circuit, int& status) {
  const AnalysisInput input{circuit.Parts, circuit.Nodes,
                            r.dc ? AnalysisMode::DC : AnalysisMode::SDomain, r.numeric,
                            &texts.Source()};
  AnalysisOptions options;
  options.writeScript = false;
  options.AllowLongerCheck();
  options.codeLimit = 0;
  AnalysisResult result = ExtractEquations(input, options);
  // `status` is written only when nothing is returned: 1 for a circuit the analysis refused, 2
  // further down for a name that no equation solves, which counts as a usage error.
  if (result.stopped) {
    std::cerr << "kestrelion-cli: " << r.file << ": " << result.stopMessage.text << "\n";
    status = 1;
    return std::nullopt;
  }
  if (!r.unknown) return std::move(result.equations);
  for (EquationItem& item : result.equations)
    if (item.unknown == *r.unknown) return std::vector<EquationItem>{std::move(item)};
  std::cerr << "kestrelion-cli: " << r.file << ": no equation of the list solves '" << *r.unknown
            << "'\n";
  status = 2;
  return std::nullopt;
}

#ifdef KES_CLI_HAS_QT
std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // A failure gives an empty string, which ExportPicture reports together with other empty
  // results.
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

int ExportPicture(CliTexts& texts, const Request& r, Circuit& circuit, int argc, char** argv) {
  // Text measures need a GUI application; without a display the offscreen platform serves.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps a reference to `argc`, so that variable must outlive the application object; as a
  // parameter of this function it does. The platform variable is read when the application starts
  // and must be set before this line.
  QGuiApplication app(argc, argv);
  const int scale = r.scale == 0 ? 1 : r.scale;
  std::string bytes;
  if (r.equations) {
    int status = 0;
    const auto items = Equations(texts, r, circuit, status);
    if (!items) return status;
    const EquationListPicture picture = gui::EquationList(*items, !r.unknown);
    if (r.format == ".svg") bytes = EquationListSvg(picture);
    if (r.format == ".pdf") bytes = gui::EquationListPdf(picture).toStdString();
    if (r.format == ".png") bytes = PngBytes(gui::EquationListImage(picture, scale));
  } else {
    const OptionFlags options;
    const SchematicScene scene{circuit, options, false, nullptr, &texts.Source()};
    const std::optional<gui::SchematicVector> vector = gui::DrawSchematicVector(scene);
    if (!vector) {
      std::cerr << "kestrelion-cli: " << r.file << ": nothing to export: the circuit is empty\n";
      return 2;
    }
    if (r.format == ".svg") bytes = VectorDrawingSvg(vector->drawing, vector->view);
    if (r.format == ".pdf") bytes = gui::VectorPdf(vector->drawing, vector->view).toStdString();
    if (r.format == ".png") bytes = PngBytes(gui::SchematicPicture(scene, scale));
  }
  // No SVG, PDF or PNG is empty, so one test covers the six conversions above and keeps an empty
  // file from replacing OUT.
  if (bytes.empty()) {
    std::cerr << "kestrelion-cli: export: '" << r.out << "': the picture could not be made\n";
    return 1;
  }
  return Written(r, bytes);
}
#endif

}  // namespace

int RunExportCommand(CliTexts& texts, const std::vector<std::string>& args, int argc, char** argv) {
  Request r;
  if (!ParseRequest(args, r)) {
    std::cerr << kUsageLine;
    return 2;
  }
#ifndef KES_CLI_HAS_QT
  // Decided before the file is opened: the helper gets the whole command line, so loading the
  // circuit here would be wasted.
  if (NeedsQt(r)) return HandOverToDrawHelper("export", argv);
  (void)argc;
#endif
  std::optional<LoadedCircuit> loaded;
  // Only the schematic drawing needs the circuit prepared for the canvas; a picture of the
  // equations is loaded like the text formats.
  if (NeedsQt(r) && !r.equations) {
    loaded = LoadCircuitForCanvas(r.file, "drawn");
    if (!loaded) return 2;
  } else {
    auto read = LoadCircuitFile(r.file, LoadPurpose::AnalysisOnly);
    if (auto* error = std::get_if<std::string>(&read)) {
      std::cerr << "kestrelion-cli: " << *error << "\n";
      return 2;
    }
    loaded = std::move(std::get<LoadedCircuit>(read));
  }
  Circuit& circuit = *loaded->circuit;

  if (r.format == ".cir") {
    const SpiceWriting netlist = WriteSpiceNetlist(
        circuit, "Kestrelion: " + std::filesystem::path(r.file).filename().string());
    for (const std::string& refusal : netlist.refusals)
      std::cerr << "kestrelion-cli: " << r.file << ": " << refusal << "\n";
    // The refusals are all named first, so that one run shows them together; a single one is
    // enough for no netlist to be written.
    if (!netlist.refusals.empty()) return 1;
    return Written(r, netlist.text);
  }
  if (r.format == ".tex" || r.format == ".mml") {
    int status = 0;
    const auto items = Equations(texts, r, circuit, status);
    if (!items) return status;
    const ExportText doc =
        r.format == ".tex" ? EquationsLatexDocument(*items) : EquationsMathMlDocument(*items);
    if (!doc.error.empty()) {
      std::cerr << "kestrelion-cli: " << r.file << ": " << doc.error << "\n";
      return 1;
    }
    return Written(r, doc.text);
  }
#ifdef KES_CLI_HAS_QT
  return ExportPicture(texts, r, circuit, argc, argv);
#else
  return 3;
#endif
}

}  // namespace kes::cli
