#include "AnalyseCommand.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

class StdoutSink : public ScriptSink {
 public:
  void Write(std::string_view piece) override {
    std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
};

// Writes the JSON document as it goes, laid out and escaped byte for byte as the JSON library
// dumps it with an indent of two: no tree of the document is built, and the script is never
// held whole.
class JsonWriter {
 public:
  explicit JsonWriter(ScriptSink& out) : out_(out) {}
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void Raw(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kScriptPieceSize) Flush();
  }
  void String(std::string_view text) {
    buffer_.push_back('"');
    AppendJsonEscaped(buffer_, text);
    buffer_.push_back('"');
    if (buffer_.size() >= kScriptPieceSize) Flush();
  }
  // A member's key, after its comma and line break when it is not the first of its object.
  void Key(int depth, bool first, std::string_view key) {
    Raw(first ? "\n" : ",\n");
    buffer_.append(static_cast<std::size_t>(2 * depth), ' ');
    String(key);
    Raw(": ");
  }
  void Message(int depth, const std::string& key, const std::string& text) {
    Raw("{");
    Key(depth + 1, true, "key");
    if (key.empty()) {
      Raw("null");
    } else {
      String(key);
    }
    Key(depth + 1, false, "text");
    String(text);
    Close(depth, '}');
  }
  void Close(int depth, char bracket) {
    Raw("\n");
    buffer_.append(static_cast<std::size_t>(2 * depth), ' ');
    buffer_.push_back(bracket);
  }
  // The opening of an array's item (or its closing bracket when there are none, with first).
  void Item(int depth, bool first) {
    Raw(first ? "\n" : ",\n");
    buffer_.append(static_cast<std::size_t>(2 * depth), ' ');
  }
  // Pieces already at most kScriptPieceSize long go out as they are, after what is held.
  void Flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const std::string_view piece = rest.substr(0, kScriptPieceSize);
      out_.Write(piece);
      rest.remove_prefix(piece.size());
    }
    buffer_.clear();
  }
  ScriptSink& Out() {
    Flush();
    return out_;
  }

 private:
  ScriptSink& out_;
  std::string buffer_;
};

void WriteScriptMember(ScriptSink& out, const Request& request, const AnalysisResult& result) {
  if (request.target == ScriptTarget::Classic) {
    WriteScriptJsonEscaped(out, result);
    return;
  }
  JsonStringSink script(out);
  const std::string text =
      TargetScript(request.target, result, request.dc ? AnalysisMode::DC : AnalysisMode::SDomain,
                   request.numeric);
  for (std::size_t from = 0; from < text.size(); from += kScriptPieceSize)
    script.Write(std::string_view(text).substr(from, kScriptPieceSize));
  script.Finish();
}

// The parts and nodes are the model's or the flat circuit's.
template <class Parts, class Nodes>
void WriteJson(const Parts& parts, const Nodes& nodes, const Request& request,
               const AnalysisResult& result, const LoadedCircuit& circuit) {
  std::unordered_map<std::string_view, std::string_view> netOfNode;
  std::unordered_map<std::string_view, std::string_view> elementOfPart;
  // A name given twice keeps the last, as an assignment of each in turn would.
  if (circuit.import) {
    for (const auto& [net, node] : circuit.import->nodeNames) netOfNode[node] = net;
    for (const auto& [element, part] : circuit.import->partNames) elementOfPart[part] = element;
  }
  std::unordered_set<const void*> grounds;
  for (const auto& part : parts) {
    if (part.IsClass("GND") && part.Pins.Count() > 0) grounds.insert(part.Pins.Item(1).Node());
  }
  StdoutSink out;
  JsonWriter json(out);
  json.Raw("{");
  json.Key(1, true, "mode");
  json.String(request.dc ? "dc" : "s");
  json.Key(1, false, "numeric");
  json.Raw(request.numeric ? "true" : "false");
  // Only a chosen target adds its key, so that the default document stays as it was.
  if (request.target != ScriptTarget::Classic) {
    json.Key(1, false, "target");
    json.String(TargetWord(request.target));
  }
  json.Key(1, false, "script");
  json.Raw("\"");
  WriteScriptMember(json.Out(), request, result);
  json.Raw("\"");

  json.Key(1, false, "equations");
  json.Raw("[");
  bool first = true;
  for (const auto& item : result.equations) {
    json.Item(2, first);
    json.Raw("{");
    json.Key(3, true, "unknown");
    json.String(item.unknown);
    json.Key(3, false, "equation");
    json.String(item.equation);
    json.Close(2, '}');
    first = false;
  }
  if (first) {
    json.Raw("]");
  } else {
    json.Close(1, ']');
  }

  json.Key(1, false, "nodes");
  json.Raw("[");
  first = true;
  for (const auto& node : nodes) {
    json.Item(2, first);
    json.Raw("{");
    json.Key(3, true, "name");
    json.String(node.Key);
    json.Key(3, false, "ground");
    json.Raw(grounds.contains(&node) ? "true" : "false");
    if (auto it = netOfNode.find(node.Key); it != netOfNode.end()) {
      json.Key(3, false, "netlist");
      json.String(it->second);
    }
    json.Close(2, '}');
    first = false;
  }
  if (first) {
    json.Raw("]");
  } else {
    json.Close(1, ']');
  }

  json.Key(1, false, "parts");
  json.Raw("[");
  first = true;
  std::vector<std::pair<std::string_view, std::string_view>> values;
  for (const auto& part : parts) {
    json.Item(2, first);
    json.Raw("{");
    json.Key(3, true, "name");
    json.String(part.Key);
    json.Key(3, false, "class");
    json.String(part.Class());
    if (auto it = elementOfPart.find(part.Key); it != elementOfPart.end()) {
      json.Key(3, false, "netlist");
      json.String(it->second);
    }
    json.Key(3, false, "values");
    // A key given twice stays in its first place with its last value, as in an object.
    values.clear();
    for (const auto& v : part.Values) {
      auto same = std::find_if(values.begin(), values.end(),
                               [&](const auto& kv) { return kv.first == v.Key; });
      if (same != values.end()) {
        same->second = v.Value;
      } else {
        values.emplace_back(v.Key, v.Value);
      }
    }
    json.Raw("{");
    for (std::size_t k = 0; k < values.size(); ++k) {
      json.Key(4, k == 0, values[k].first);
      json.String(values[k].second);
    }
    if (values.empty()) {
      json.Raw("}");
    } else {
      json.Close(3, '}');
    }
    json.Close(2, '}');
    first = false;
  }
  // The junction dots a netlist read for its equations is built without, listed where the
  // layout puts them: last.
  const std::size_t dots = circuit.import ? circuit.import->dotsLeftOut : 0;
  for (std::size_t k = 0; k < dots; ++k) {
    json.Item(2, first);
    json.Raw("{");
    json.Key(3, true, "name");
    json.String(JunctionDotName(k));
    json.Key(3, false, "class");
    json.String("DOT");
    json.Key(3, false, "values");
    json.Raw("{}");
    json.Close(2, '}');
    first = false;
  }
  if (first) {
    json.Raw("]");
  } else {
    json.Close(1, ']');
  }

  json.Key(1, false, "message");
  if (result.stopped) {
    json.Message(1, result.stopMessage.promptKey, result.stopMessage.text);
  } else {
    json.Raw("null");
  }
  json.Key(1, false, "warnings");
  json.Raw("[");
  first = true;
  if (circuit.import) {
    for (const auto& note : circuit.import->notes) {
      json.Item(2, first);
      json.Message(2, "", note);
      first = false;
    }
  }
  for (const auto& w : result.warnings) {
    json.Item(2, first);
    json.Message(2, w.promptKey, w.text);
    first = false;
  }
  if (first) {
    json.Raw("]");
  } else {
    json.Close(1, ']');
  }
  json.Close(0, '}');
  json.Raw("\n");
}

}  // namespace

int RunAnalyseCommand(CliTexts& texts, const std::vector<std::string>& args) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
  // Nothing is drawn: the netlist needs no wire geometry, nor the junction dots.
  // Only the JSON document gives the netlist's names of parts and nodes.
  auto loaded =
      LoadCircuitFile(request.file, request.format == "json" ? LoadPurpose::EquationsAndNames
                                                             : LoadPurpose::EquationsOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return 2;
  }
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  const AnalysisMode mode = request.dc ? AnalysisMode::DC : AnalysisMode::SDomain;
  // The list alone needs no script, whose size grows with the square of the unknowns; the
  // script goes out piece by piece, never held whole.
  AnalysisOptions options;
  // The other targets are written from the list and the header alone.
  options.writeScript = request.format != "equations" && request.target == ScriptTarget::Classic;
  options.AllowLongerCheck();
  options.codeLimit = 0;
  // A netlist comes as the flat circuit, a circuit file as its model.
  const AnalysisResult result =
      circuit.flat ? ExtractEquations(FlatAnalysisInput{circuit.flat->Parts, circuit.flat->Nodes,
                                                        mode, request.numeric, &texts.Source()},
                                      options)
                   : ExtractEquations(AnalysisInput{circuit.circuit->Parts, circuit.circuit->Nodes,
                                                    mode, request.numeric, &texts.Source()},
                                      options);

  if (request.format == "json") {
    if (circuit.flat) {
      WriteJson(circuit.flat->Parts, circuit.flat->Nodes, request, result, circuit);
    } else {
      WriteJson(circuit.circuit->Parts, circuit.circuit->Nodes, request, result, circuit);
    }
  } else if (request.format == "equations") {
    for (const auto& item : result.equations)
      std::cout << item.unknown << "\t" << item.equation << "\n";
  } else if (request.target == ScriptTarget::Classic) {
    StdoutSink out;
    WriteScript(out, result);
  } else {
    std::cout << TargetScript(request.target, result, mode, request.numeric);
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
  static FlatCircuit* const keptFlat = circuit.flat.release();
  (void)kept;
  (void)keptFlat;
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
