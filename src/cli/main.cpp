// kestrelion-cli: the headless front end of Kestrelion.
#include <csignal>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>
#include "AnalyseCommand.h"
#include "CliTexts.h"
#include "ConvertCommand.h"
#include "DrawHelper.h"
#include "ExportCommand.h"
#include "HeapTuning.h"
#include "RenderCommand.h"
#include "TextCommand.h"
#if defined(KES_CLI_HAS_SOLVER)
#include "SolveCommand.h"
#include "TfCommand.h"
#endif
#include "TypesetCommand.h"
#include "app/Version.h"

namespace {

// Goes to standard output with status 0 when help is asked for, and to standard error with status
// 2 when no command is given. The text is printed as it stands, so the language chosen with --lang
// does not change it.
constexpr std::string_view kUsage =
    "Usage: kestrelion-cli [--help] [--version] [--lang ID] COMMAND [ARGS...]\n"
    "\n"
    "Extracts the node equations of an electric circuit and writes the MATLAB script\n"
    "that solves them.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --lang ID   language of the texts, from LANGUAGE/LANGUAGE.INI (default: en)\n"
    "\n"
    "Commands:\n"
    "  analyse [--dc] [--numeric] [--format script|equations|json]\n"
    "          [--target classic|matlab|octave|sympy] FILE\n"
    "              analyse a circuit file (.kcir) or a SPICE netlist (.cir, .net, .sp,\n"
    "              .spice): the S-domain equations, or with --dc the DC analysis; part\n"
    "              names as symbols, or with --numeric their values; the script for the\n"
    "              classic MATLAB interface (default), current MATLAB, GNU Octave with\n"
    "              its symbolic package, or Python with SymPy\n"
    "  solve [--dc] [--numeric] [--poles] [--time] [--digits N] [--only NAME,...]\n"
    "        [--max-seconds N] [--max-memory MB] [--max-terms N] [--format text|json] FILE\n"
    "              the exact value of every unknown, as a reduced fraction of\n"
    "              polynomials in s and the part names (or their values with --numeric);\n"
    "              --poles adds the partial fractions of numeric S-domain values (JSON),\n"
    "              --time v(t) as well, to N significant digits (default 6); --only\n"
    "              solves the unknowns named; DC with diodes or transistors checks their\n"
    "              modes. Limits: 600 s, 8192 MB of address space, answers of 1e6 terms\n"
    "              (0: none); a passed limit exits with status 5, a broken mode with 6\n"
    "  tf [--in SOURCE] --out NODE[,NODE]|i(PART) [--zin NODE,NODE] [--numeric]\n"
    "     [--format text|json|csv] [--freq START:STOP:POINTS] FILE\n"
    "              the transfer function from a source (default: the netlist's AC\n"
    "              source) to a node voltage, a voltage between two nodes or a part's\n"
    "              current, or with --zin the impedance between two nodes; its poles,\n"
    "              zeros and gains, and the frequency response (Hz, log grid) as CSV\n"
    "  convert FILE.cir OUT.kcir\n"
    "              lay a SPICE netlist out as a schematic and save it as a circuit file\n"
    "  render FILE OUT.png [--copy]\n"
    "              draw a circuit file or netlist as the canvas shows it, or with --copy\n"
    "              as the copied picture of the schematic (white, no grid, cropped)\n"
    "  export [--equations] [--dc] [--numeric] [--unknown NAME] [--scale 1|2|4]\n"
    "         FILE OUT\n"
    "              write the schematic as OUT.svg, OUT.pdf or OUT.png (--scale: 2x or 4x),\n"
    "              or with --equations the equation list in those formats; OUT.tex\n"
    "              (LaTeX) and OUT.mml (MathML) hold the equation list, OUT.cir the\n"
    "              circuit as a SPICE netlist; --unknown keeps the one equation of NAME\n"
    "  text KEY    print the text of KEY in the chosen language\n"
    "  typeset \"EQUATION\" OUT.png\n"
    "              write the typeset picture of an equation\n";

}  // namespace

// Options are looked at only in front of the command: first --help or --version, then one --lang,
// then the command name. Status 2 reports a usage error found here; otherwise the exit status is
// whatever the command returns.
int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG instead of killing the program, so that the
  // writer can remove its temporary file and report the error.
  std::signal(SIGXFSZ, SIG_IGN);
  // Stands before the argument vector is built, the first thing in main that allocates.
  kes::cli::TuneHeapForBatchRun();
  // The program name is left out, so args[0] is the first option or the command. These are copies:
  // edits to args leave argv as the caller gave it.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // Answered before any CliTexts is built, so help and version do not depend on the language
  // files.
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "kestrelion-cli " << kes::Version() << "\n";
    return 0;
  }
  std::string lang = "en";
  // Two spellings: "--lang de" takes two arguments, "--lang=de" takes one. The prefix "--lang=" is
  // 7 characters long, so substr(7) leaves "de".
  if (args[0] == "--lang" || args[0].starts_with("--lang=")) {
    const bool separate = args[0] == "--lang";
    if (separate && args.size() > 1) lang = args[1];
    if (!separate) lang = args[0].substr(7);
    // A lone "--lang" leaves lang at its default "en", which is not empty, so the count has to be
    // tested as well. The test for empty catches "--lang=" and an empty second argument.
    if (lang.empty() || (separate && args.size() < 2)) {
      std::cerr << "kestrelion-cli: --lang needs a language identifier\n";
      return 2;
    }
    // Brings the command to the front: {"--lang", "de", "tf", "a.cir"} becomes {"tf", "a.cir"}.
    // With nothing after the language the list is empty, and args[0] below must not be read. A
    // second --lang would be taken for a command name.
    args.erase(args.begin(), args.begin() + (separate ? 2 : 1));
    if (args.empty()) {
      std::cerr << kUsage;
      return 2;
    }
  }
  // Built once the language is settled; the commands borrow it by reference and it lives until
  // main returns.
  kes::cli::CliTexts texts(lang);
  // The arguments without the command name. args holds at least one element here, so begin() + 1
  // is valid.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "export") return kes::cli::RunExportCommand(texts, rest, argc, argv);
  if (args[0] == "text") return kes::cli::RunTextCommand(texts, rest);
  if (args[0] == "analyse" || args[0] == "analyze") return kes::cli::RunAnalyseCommand(texts, rest);
#if defined(KES_CLI_HAS_SOLVER)
  if (args[0] == "solve") return kes::cli::RunSolveCommand(texts, rest);
  if (args[0] == "tf") return kes::cli::RunTfCommand(texts, rest);
#else
  // Without the solver both names stay known commands. The helper gets the untouched argv, in
  // which a --lang option is still present.
  if (args[0] == "solve" || args[0] == "tf") return kes::cli::HandOverToSolveHelper(args[0], argv);
#endif
  if (args[0] == "convert") return kes::cli::RunConvertCommand(rest);
  if (args[0] == "render") return kes::cli::RunRenderCommand(texts, rest, argc, argv);
  // Unlike the others, this command takes args with its own name at the front: it expects exactly
  // three elements, the equation in args[1] and the output file in args[2].
  if (args[0] == "typeset") return kes::cli::RunTypeset(args, argc, argv);
  // Also reached by an option that follows --lang, as in "--lang de --help", since options are no
  // longer looked for at this point.
  std::cerr << "kestrelion-cli: unknown command '" << args[0] << "' (try --help)\n";
  return 2;
}
