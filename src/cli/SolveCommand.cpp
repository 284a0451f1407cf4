#include "SolveCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "CircuitJsonMembers.h"
#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"

namespace kes::cli {

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli solve [--dc] [--numeric] [--poles] [--format text|json] "
    "FILE\n";

struct Request {
  bool dc = false;
  bool numeric = false;
  bool poles = false;
  std::string format = "text";
  std::string file;
};

bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dc") {
      request.dc = true;
    } else if (a == "--numeric") {
      request.numeric = true;
    } else if (a == "--poles") {
      request.poles = true;
    } else if (a == "--format" || a.starts_with("--format=")) {
      if (a == "--format") {
        if (++i >= args.size()) return false;
        request.format = args[i];
      } else {
        request.format = a.substr(9);
      }
      if (request.format != "text" && request.format != "json") return false;
    } else if (a.starts_with("-") && a != "-") {
      return false;
    } else if (request.file.empty()) {
      request.file = a;
    } else {
      return false;
    }
  }
  return !request.file.empty();
}

// A message on standard error stays on one line; the language file breaks lines with CR.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

ordered_json MessageJson(const std::string& key, const std::string& text) {
  ordered_json m;
  m["key"] = key.empty() ? ordered_json(nullptr) : ordered_json(key);
  m["text"] = text;
  return m;
}

std::string Json(const Request& request, const AnalysisResult& result,
                 const ExactSolution& solution, const LoadedCircuit& circuit) {
  ordered_json out;
  out["mode"] = request.dc ? "dc" : "s";
  out["numeric"] = request.numeric;
  out["solutions"] = ordered_json::array();
  auto Pairs = [](const std::vector<Complex>& values) {
    ordered_json list = ordered_json::array();
    for (const Complex& z : values) list.push_back({z.real(), z.imag()});
    return list;
  };
  for (const SolvedUnknown& s : solution.solutions) {
    ordered_json entry{{"unknown", s.unknown},
                       {"expression", s.expression},
                       {"numerator", s.numerator},
                       {"denominator", s.denominator}};
    if (s.expanded) {
      entry["poles"] = Pairs(s.poles);
      entry["residues"] = Pairs(s.residues);
      if (!s.polynomial.empty()) entry["polynomial"] = s.polynomial;
    }
    out["solutions"].push_back(std::move(entry));
  }
  AddNodesAndParts(out, circuit);
  out["message"] = solution.refused ? MessageJson(solution.message.promptKey, solution.message.text)
                                    : ordered_json(nullptr);
  out["warnings"] = ordered_json::array();
  if (circuit.import)
    for (const auto& note : circuit.import->notes) out["warnings"].push_back(MessageJson("", note));
  for (const auto& w : result.warnings) out["warnings"].push_back(MessageJson(w.promptKey, w.text));
  return out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

int RunSolveCommand(CliTexts& texts, const std::vector<std::string>& args) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
  auto loaded = LoadCircuitFile(request.file, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return 2;
  }
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  const Circuit& ctx = *circuit.circuit;
  const AnalysisInput input{ctx.Parts, ctx.Nodes,
                            request.dc ? AnalysisMode::DC : AnalysisMode::SDomain, request.numeric,
                            &texts.Source()};
  AnalysisOptions options;
  options.writeScript = false;
  options.keepParsed = true;
  const AnalysisResult result = ExtractEquations(input, options);
  SolveOptions solveOptions;
  solveOptions.partialFractions = request.poles;
  const ExactSolution solution = SolveExactly(input, result, solveOptions);

  if (request.format == "json") {
    std::cout << Json(request, result, solution, circuit);
  } else {
    for (const SolvedUnknown& s : solution.solutions)
      std::cout << s.unknown << " = " << s.expression << "\n";
  }
  std::cout.flush();
  const bool written = static_cast<bool>(std::cout);
  if (circuit.import)
    for (const auto& note : circuit.import->notes)
      std::cerr << "kestrelion-cli: " << request.file << ": " << note << "\n";
  for (const auto& w : result.warnings)
    std::cerr << "kestrelion-cli: warning: " << OneLine(w.text) << "\n";
  if (!written) {
    std::cerr << "kestrelion-cli: cannot write the output\n";
    return 2;
  }
  if (solution.refused) {
    std::cerr << "kestrelion-cli: " << OneLine(solution.message.text) << "\n";
    return 1;
  }
  if (!solution.undetermined.empty()) return 4;
  for (const auto& w : result.warnings)
    if (w.promptKey == "Undetermined_MsgBox_Prompt") return 4;
  return 0;
}

}  // namespace kes::cli
