#include "AnalyseCommand.h"

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "analysis/ExtractEquations.h"
#include "analysis/JsonStringSink.h"
#include "analysis/MatlabScript.h"
#include "analysis/ScriptTarget.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes::cli {

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli analyse [--dc] [--numeric] "
    "[--format script|equations|json] [--target classic|matlab|octave|sympy] FILE\n";

struct Request {
  bool dc = false;
  bool numeric = false;
  std::string format = "script";
  ScriptTarget target = ScriptTarget::Classic;
  std::string file;
};

bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dc") {
      request.dc = true;
    } else if (a == "--numeric") {
      request.numeric = true;
    } else if (a == "--format" || a.starts_with("--format=")) {
      if (a == "--format") {
        if (++i >= args.size()) return false;
        request.format = args[i];
      } else {
        request.format = a.substr(9);
      }
      if (request.format != "script" && request.format != "equations" && request.format != "json")
        return false;
    } else if (a == "--target" || a.starts_with("--target=")) {
      std::string word;
      if (a == "--target") {
        if (++i >= args.size()) return false;
        word = args[i];
      } else {
        word = a.substr(9);
      }
      const std::optional<ScriptTarget> target = TargetOfWord(word);
      if (!target) return false;
      request.target = *target;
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

class StdoutSink : public ScriptSink {
 public:
  void Write(std::string_view piece) override {
    std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
};

// The JSON document with an empty "script" string; WriteJson streams the script into it.
std::string Json(const Circuit& ctx, const Request& request, const AnalysisResult& result,
                 const LoadedCircuit& circuit) {
  std::map<std::string, std::string> netOfNode;
  std::map<std::string, std::string> elementOfPart;
  if (circuit.import) {
    for (const auto& [net, node] : circuit.import->nodeNames) netOfNode[node] = net;
    for (const auto& [element, part] : circuit.import->partNames) elementOfPart[part] = element;
  }
  ordered_json out;
  out["mode"] = request.dc ? "dc" : "s";
  out["numeric"] = request.numeric;
  // Only a chosen target adds its key, so that the default document stays as it was.
  if (request.target != ScriptTarget::Classic) out["target"] = TargetWord(request.target);
  out["script"] = "";
  out["equations"] = ordered_json::array();
  for (const auto& item : result.equations)
    out["equations"].push_back({{"unknown", item.unknown}, {"equation", item.equation}});
  out["nodes"] = ordered_json::array();
  for (const clsNode& node : ctx.Nodes) {
    ordered_json n;
    n["name"] = node.Key;
    n["ground"] = IsGroundNode(node, ctx.Parts);
    if (auto it = netOfNode.find(node.Key); it != netOfNode.end()) n["netlist"] = it->second;
    out["nodes"].push_back(std::move(n));
  }
  out["parts"] = ordered_json::array();
  for (const clsPart& part : ctx.Parts) {
    ordered_json p;
    p["name"] = part.Key;
    p["class"] = part.Class();
    if (auto it = elementOfPart.find(part.Key); it != elementOfPart.end())
      p["netlist"] = it->second;
    p["values"] = ordered_json::object();
    for (const clsValue& v : part.Values) p["values"][v.Key] = v.Value;
    out["parts"].push_back(std::move(p));
  }
  out["message"] = result.stopped
                       ? MessageJson(result.stopMessage.promptKey, result.stopMessage.text)
                       : ordered_json(nullptr);
  out["warnings"] = ordered_json::array();
  if (circuit.import)
    for (const auto& note : circuit.import->notes) out["warnings"].push_back(MessageJson("", note));
  for (const auto& w : result.warnings) out["warnings"].push_back(MessageJson(w.promptKey, w.text));
  return out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

void WriteJson(const Circuit& ctx, const Request& request, const AnalysisResult& result,
               const LoadedCircuit& circuit) {
  const std::string document = Json(ctx, request, result, circuit);
  // "mode" and "numeric" come first with values of their own, so the first such text is the
  // script's.
  constexpr std::string_view kEmptyScript = "\"script\": \"\"";
  const std::size_t at = document.find(kEmptyScript) + kEmptyScript.size() - 1;
  StdoutSink out;
  out.Write(std::string_view(document).substr(0, at));
  JsonStringSink script(out);
  if (request.target == ScriptTarget::Classic) {
    WriteScript(script, result);
  } else {
    const std::string text =
        TargetScript(request.target, result, request.dc ? AnalysisMode::DC : AnalysisMode::SDomain,
                     request.numeric);
    for (std::size_t from = 0; from < text.size(); from += kScriptPieceSize)
      script.Write(std::string_view(text).substr(from, kScriptPieceSize));
  }
  script.Finish();
  out.Write(std::string_view(document).substr(at));
}

}  // namespace

int RunAnalyseCommand(CliTexts& texts, const std::vector<std::string>& args) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
  // Nothing is drawn: the netlist needs no wire geometry.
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
  // The list alone needs no script, whose size grows with the square of the unknowns; the
  // script goes out piece by piece, never held whole.
  AnalysisOptions options;
  // The other targets are written from the list and the header alone.
  options.writeScript = request.format != "equations" && request.target == ScriptTarget::Classic;
  options.codeLimit = 0;
  AnalysisResult result = ExtractEquations(input, options);

  if (request.format == "json") {
    WriteJson(ctx, request, result, circuit);
  } else if (request.format == "equations") {
    for (const auto& item : result.equations)
      std::cout << item.unknown << "\t" << item.equation << "\n";
  } else if (request.target == ScriptTarget::Classic) {
    StdoutSink out;
    WriteScript(out, result);
  } else {
    std::cout << TargetScript(request.target, result, input.mode, request.numeric);
  }
  std::cout.flush();
  // A full disk or a closed output must not pass for a written result.
  const bool written = static_cast<bool>(std::cout);
  if (circuit.import)
    for (const auto& note : circuit.import->notes)
      std::cerr << "kestrelion-cli: " << request.file << ": " << note << "\n";
  for (const auto& w : result.warnings)
    std::cerr << "kestrelion-cli: warning: " << OneLine(w.text) << "\n";
  // The process ends right after: freeing a model of many thousand parts piece by piece would
  // cost more than analysing it, so it is left to the system, still reachable (no leak).
  static Circuit* const kept = circuit.circuit.release();
  (void)kept;
  if (!written) {
    std::cerr << "kestrelion-cli: cannot write the output\n";
    return 2;
  }
  if (result.stopped) {
    std::cerr << "kestrelion-cli: " << OneLine(result.stopMessage.text) << "\n";
    return 1;
  }
  // The equations were written, but a solver would find no single value for some unknowns.
  for (const auto& w : result.warnings)
    if (w.promptKey == "Undetermined_MsgBox_Prompt") return 4;
  return 0;
}

}  // namespace kes::cli
