/*
 * Converts between circuit file text and the plain CircuitDescription, without touching the model.
 * Reading runs in three stages: a prescan of the raw text, the JSON parser, then a walk from
 * Circuit down through Part, Branch and Pin. Each step of the walk passes along the JSON pointer
 * of the value it looks at, so that a failed check can name its place; the failure travels up as a
 * thrown Refusal and leaves ReadCircuitJson as an ordinary result. Writing puts the text together
 * by hand in one fixed layout.
 */
#include "fileformat/CircuitJson.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "fileformat/JsonPrescan.h"

namespace kes {

namespace {

using nlohmann::json;

// Thrown only inside the reader; ReadCircuitJson turns it into its result.
struct Refusal {
  CircuitFileError error;
};

// Since this does not return, the code after a check can rely on what was checked.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw Refusal{{where, what}};
}

// Names a type for an error message. Signed and unsigned integers both fall to the default, while
// a fraction is named apart because Whole refuses it.
std::string TypeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a true/false value";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    case json::value_t::number_float:
      return "a fractional number";
    default:
      return "a number";
  }
}

// Demands exactly the given members, none more and none fewer. Callers run it before they use
// j["..."]: on a const json, looking up an absent key that way is undefined behaviour.
void Members(const json& j, const std::string& where, std::initializer_list<const char*> names) {
  if (!j.is_object()) Refuse(where, "must be an object, not " + TypeName(j));
  std::set<std::string> allowed(names.begin(), names.end());
  // Unknown members are looked for first, so a misspelt "rotaton" is reported as unknown at its
  // own path rather than as a missing "rotation".
  for (const auto& [key, value] : j.items())
    if (!allowed.count(key)) Refuse(where + "/" + key, "is not a member this format knows");
  for (const char* name : names)
    if (!j.contains(name)) Refuse(where, std::string("the member \"") + name + "\" is missing");
}

// Returns a reference into the parsed document, not a copy, so the result is usable only while the
// root lives.
const json& Array(const json& j, const std::string& where) {
  if (!j.is_array()) Refuse(where, "must be a list, not " + TypeName(j));
  return j;
}

std::string Text(const json& j, const std::string& where) {
  if (!j.is_string()) Refuse(where, "must be a text, not " + TypeName(j));
  return j.get<std::string>();
}

bool Flag(const json& j, const std::string& where) {
  if (!j.is_boolean()) Refuse(where, "must be true or false, not " + TypeName(j));
  return j.get<bool>();
}

// Accepts integers that fit an int. A number written as 3.0 is parsed as a fraction and refused,
// although its value is whole.
int Whole(const json& j, const std::string& where) {
  if (!j.is_number_integer()) Refuse(where, "must be a whole number, not " + TypeName(j));
  // The parser keeps non-negative integers as unsigned 64-bit values. They are compared as such,
  // because 18446744073709551615 read as a signed number would turn into -1 and pass the range
  // check.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      Refuse(where, "is too large");
  } else {
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      Refuse(where, "is too large");
  }
  return j.get<int>();
}

PinReference Pin(const json& j, const std::string& where) {
  Members(j, where, {"part", "pin"});
  // Braced initialisers are evaluated from left to right, so a bad part name is reported before a
  // bad pin name.
  return {Text(j["part"], where + "/part"), Text(j["pin"], where + "/pin")};
}

// Checks types only. Whether the class exists, the rotation suits it or the values match it is
// left to the model builder.
PartDescription Part(const json& j, const std::string& where) {
  Members(j, where, {"name", "class", "left", "top", "rotation", "flipped", "reversed", "values"});
  PartDescription part;
  part.name = Text(j["name"], where + "/name");
  part.partClass = Text(j["class"], where + "/class");
  part.left = Whole(j["left"], where + "/left");
  part.top = Whole(j["top"], where + "/top");
  part.rotation = Whole(j["rotation"], where + "/rotation");
  part.flipped = Flag(j["flipped"], where + "/flipped");
  part.reversed = Flag(j["reversed"], where + "/reversed");
  const json& values = Array(j["values"], where + "/values");
  for (size_t i = 0; i < values.size(); ++i) {
    // The second value of the fourth part, for example, is at "/parts/3/values/1".
    std::string at = where + "/values/" + std::to_string(i);
    Members(values[i], at, {"key", "value", "unit"});
    part.values.push_back({Text(values[i]["key"], at + "/key"),
                           Text(values[i]["value"], at + "/value"),
                           Text(values[i]["unit"], at + "/unit")});
  }
  return part;
}

BranchDescription Branch(const json& j, const std::string& where) {
  Members(j, where, {"start", "end", "wires"});
  BranchDescription branch;
  branch.start = Pin(j["start"], where + "/start");
  branch.end = Pin(j["end"], where + "/end");
  const json& wires = Array(j["wires"], where + "/wires");
  for (size_t i = 0; i < wires.size(); ++i) {
    std::string at = where + "/wires/" + std::to_string(i);
    const json& w = Array(wires[i], at);
    // The length is settled before w[k] is read, since indexing a const array past its end is
    // undefined.
    if (w.size() != 4) Refuse(at, "a segment is [x1, y1, x2, y2]");
    WireDescription segment{};
    for (size_t k = 0; k < 4; ++k) segment[k] = Whole(w[k], at + "/" + std::to_string(k));
    branch.wires.push_back(segment);
  }
  return branch;
}

CircuitDescription Circuit(const json& root) {
  // The empty path is the JSON pointer of the whole document.
  Members(root, "", {"format", "version", "parts", "nodes"});
  if (Text(root["format"], "/format") != kCircuitFormatName)
    Refuse("/format", std::string("must be \"") + kCircuitFormatName + "\"");
  // The version is settled before any part or node is read, so a file of another version is
  // refused for that and not for some detail inside it.
  int version = Whole(root["version"], "/version");
  if (version > kCircuitFormatVersion)
    Refuse("/version", "version " + std::to_string(version) +
                           " was written by a newer program; this one reads version " +
                           std::to_string(kCircuitFormatVersion));
  if (version < 1) Refuse("/version", "must be 1");
  CircuitDescription circuit;
  const json& parts = Array(root["parts"], "/parts");
  for (size_t i = 0; i < parts.size(); ++i)
    circuit.parts.push_back(Part(parts[i], "/parts/" + std::to_string(i)));
  const json& nodes = Array(root["nodes"], "/nodes");
  for (size_t i = 0; i < nodes.size(); ++i) {
    std::string where = "/nodes/" + std::to_string(i);
    Members(nodes[i], where, {"name", "branches"});
    NodeDescription node;
    node.name = Text(nodes[i]["name"], where + "/name");
    const json& branches = Array(nodes[i]["branches"], where + "/branches");
    for (size_t b = 0; b < branches.size(); ++b)
      node.branches.push_back(Branch(branches[b], where + "/branches/" + std::to_string(b)));
    circuit.nodes.push_back(std::move(node));
  }
  return circuit;
}

int LineOf(std::string_view text, size_t byte) {
  int line = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Leaves non-ASCII characters as they are. With the replace handler, bytes that are not UTF-8
// become U+FFFD; the default handler would throw and stop the writing.
std::string Quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::variant<CircuitDescription, CircuitFileError> ReadCircuitJson(std::string_view text) {
  // A non-empty result is one string that is split at its first ": " into the place and the
  // problem, so the prescan's texts have to contain that separator.
  if (std::string problem = PrescanJson(text); !problem.empty()) {
    size_t colon = problem.find(": ");
    return CircuitFileError{problem.substr(0, colon), problem.substr(colon + 2)};
  }
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library's message names the line and column itself; keep only what it says is wrong.
    std::string what = e.what();
    if (size_t at = what.find(": "); at != std::string::npos) what = what.substr(at + 2);
    // The parser counts bytes from 1, so one less is the index of the last character it read; the
    // test keeps a count of 0 from wrapping round.
    return CircuitFileError{"line " + std::to_string(LineOf(text, e.byte > 0 ? e.byte - 1 : 0)),
                            "JSON syntax error: " + what};
  } catch (const json::exception& e) {
    // A number too large for any type ("1e999") is refused by the parser without a position;
    // the message quotes the number, which finds the line.
    std::string what = e.what();
    // Cuts off the library's bracketed exception name. If no quoted number follows, or the text
    // does not contain it, the place stays empty and the error carries the message alone.
    if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    std::string where;
    if (size_t open = what.find('\''), close = what.rfind('\'');
        open != std::string::npos && close > open) {
      if (size_t at = text.find(what.substr(open + 1, close - open - 1));
          at != std::string_view::npos)
        where = "line " + std::to_string(LineOf(text, at));
    }
    return CircuitFileError{where, "JSON error: " + what};
  }
  try {
    return Circuit(root);
  } catch (const Refusal& refusal) {
    return refusal.error;
  }
}

// Members come in a fixed order, with each part and each branch on a line of its own. Nothing
// depends on how the JSON library would lay out or sort an object.
std::string WriteCircuitJson(const CircuitDescription& circuit) {
  std::string out;
  out += "{\n  \"format\": " + Quoted(kCircuitFormatName) + ",\n";
  out += "  \"version\": " + std::to_string(kCircuitFormatVersion) + ",\n";
  out += "  \"parts\": [";
  for (size_t i = 0; i < circuit.parts.size(); ++i) {
    const auto& p = circuit.parts[i];
    // The separator goes before an element, not after it, so the last one leaves no trailing
    // comma.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"name\": " + Quoted(p.name) + ", \"class\": " + Quoted(p.partClass) +
           ", \"left\": " + std::to_string(p.left) + ", \"top\": " + std::to_string(p.top) +
           ", \"rotation\": " + std::to_string(p.rotation) +
           ", \"flipped\": " + (p.flipped ? "true" : "false") +
           ", \"reversed\": " + (p.reversed ? "true" : "false") + ", \"values\": [";
    for (size_t v = 0; v < p.values.size(); ++v) {
      const auto& value = p.values[v];
      out += v == 0 ? "" : ", ";
      out += "{\"key\": " + Quoted(value.key) + ", \"value\": " + Quoted(value.value) +
             ", \"unit\": " + Quoted(value.unit) + "}";
    }
    out += "]}";
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket gets its own line.
  // Branches and nodes follow the same pattern.
  out += circuit.parts.empty() ? "],\n" : "\n  ],\n";
  out += "  \"nodes\": [";
  for (size_t n = 0; n < circuit.nodes.size(); ++n) {
    const auto& node = circuit.nodes[n];
    out += n == 0 ? "\n" : ",\n";
    out += "    {\"name\": " + Quoted(node.name) + ", \"branches\": [";
    for (size_t b = 0; b < node.branches.size(); ++b) {
      const auto& branch = node.branches[b];
      out += b == 0 ? "\n" : ",\n";
      out += "      {\"start\": {\"part\": " + Quoted(branch.start.part) +
             ", \"pin\": " + Quoted(branch.start.pin) +
             "}, \"end\": {\"part\": " + Quoted(branch.end.part) +
             ", \"pin\": " + Quoted(branch.end.pin) + "}, \"wires\": [";
      for (size_t w = 0; w < branch.wires.size(); ++w) {
        const auto& s = branch.wires[w];
        out += w == 0 ? "[" : ", [";
        out += std::to_string(s[0]) + ", " + std::to_string(s[1]) + ", " + std::to_string(s[2]) +
               ", " + std::to_string(s[3]) + "]";
      }
      out += "]}";
    }
    out += node.branches.empty() ? "]}" : "\n    ]}";
  }
  out += circuit.nodes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace kes
