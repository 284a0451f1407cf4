#include "fileformat/SpiceWriter.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "base/Numbers.h"
#include "base/TextCase.h"
#include "fileformat/SpiceNetlist.h"
#include "fileformat/SpiceValue.h"

namespace kes {
namespace {

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// A value as a SPICE number, or nothing when it is not a constant the reader takes.
std::optional<std::string> SpiceNumber(std::string_view value) {
  const std::string plain = WithoutSpaces(value);
  if (plain.empty()) return std::nullopt;
  if (ReadsAsNumber(plain)) return plain;
  return std::nullopt;
}

struct Gain {
  std::string gain;
  std::string plus, minus;  // node voltage names; "0" for ground
};

// "g*(va - vb)", "(va - vb)*g", "g*va", "va*g", "(va - vb)", "va": a gain of a node-voltage
// difference, the nodes named as in the equations.
std::optional<Gain> ReadGain(std::string_view formula, const std::set<std::string>& nodes) {
  std::string f = WithoutSpaces(formula);
  Gain g{"1", "", "0"};
  auto difference = [&](std::string_view d) {
    if (d.size() > 2 && d.front() == '(' && d.back() == ')') d = d.substr(1, d.size() - 2);
    const size_t minus = d.find('-');
    const std::string a(d.substr(0, minus));
    const std::string b = minus == std::string_view::npos ? "0" : std::string(d.substr(minus + 1));
    if ((a != "0" && !nodes.count(a)) || (b != "0" && !nodes.count(b))) return false;
    g.plus = a;
    g.minus = b;
    return true;
  };
  const size_t star = f.find('*');
  if (star == std::string::npos) return difference(f) ? std::optional(g) : std::nullopt;
  const std::string left = f.substr(0, star), right = f.substr(star + 1);
  for (auto [number, rest] : {std::pair{left, right}, std::pair{right, left}}) {
    if (ReadsAsNumber(number) && difference(rest)) {
      g.gain = number;
      return g;
    }
  }
  return std::nullopt;
}

struct ClassForm {
  std::string_view cls;
  char letter;
  std::vector<std::string_view> pins;  // in the element's net order
};

// The pin of each net as the reader assigns them: a current source and a passive part take
// their n+ net on the "-" pin, since a current source drives its current into its "+" pin.
const std::vector<ClassForm>& Forms() {
  static const std::vector<ClassForm> forms{
      {"R", 'R', {"-", "+"}},        {"L", 'L', {"-", "+"}},        {"C", 'C', {"-", "+"}},
      {"VDC", 'V', {"+", "-"}},      {"VAC", 'V', {"+", "-"}},      {"VDIRAC", 'V', {"+", "-"}},
      {"IDC", 'I', {"-", "+"}},      {"IAC", 'I', {"-", "+"}},      {"IDIRAC", 'I', {"-", "+"}},
      {"DVS", 'E', {"+", "-"}},      {"DCS", 'G', {"-", "+"}},      {"D", 'D', {"+", "-"}},
      {"NPN", 'Q', {"C", "B", "E"}}, {"PNP", 'Q', {"C", "B", "E"}},
  };
  return forms;
}

}  // namespace

SpiceWriting WriteSpiceNetlist(const Circuit& circuit, const std::string& title) {
  SpiceWriting out;
  std::set<std::string> nodeNames;
  std::map<std::string, std::string> folded;  // net name folded to case -> node name
  for (const clsNode& node : circuit.Nodes) {
    const std::string name = NodeVoltageName(node, circuit.Parts);
    nodeNames.insert(name);
    const auto [it, added] = folded.emplace(FoldCase(name), name);
    if (!added && it->second != name)
      out.refusals.push_back("the nodes " + it->second + " and " + name +
                             " differ only in case, which SPICE does not tell apart");
  }

  // Element names are compared without regard to case, as the reader compares them.
  std::set<std::string> partNames, taken;
  for (const clsPart& part : circuit.Parts) partNames.insert(FoldCase(part.Key));
  std::string body;
  bool diodes = false, npn = false, pnp = false;
  for (const clsPart& part : circuit.Parts) {
    if (part.IsClass("DOT") || part.IsClass("GND")) continue;
    const ClassForm* form = nullptr;
    for (const ClassForm& f : Forms())
      if (part.IsClass(f.cls)) form = &f;
    if (!form) {
      out.refusals.push_back(part.Key + ": a part of class " + part.Class() + " has no SPICE form");
      continue;
    }
    const std::string& key = part.Key;
    // SPICE tells an element's kind by its first letter: a part whose name starts otherwise
    // is written with the letter in front, and a number after it where that name is taken.
    std::string name = key;
    if (std::toupper(static_cast<unsigned char>(key[0])) != form->letter) {
      name = std::string(1, form->letter) + key;
      for (int k = 2; partNames.count(FoldCase(name)) || taken.count(FoldCase(name)); ++k)
        name = std::string(1, form->letter) + key + "_" + std::to_string(k);
      out.renamed.emplace_back(key, name);
    }
    taken.insert(FoldCase(name));
    std::string line = name;
    bool ok = true;
    for (std::string_view pinKey : form->pins) {
      const clsPin* pin = part.Pins.Find(pinKey);
      const clsNode* node = pin ? pin->Node() : nullptr;
      if (!node) {
        out.refusals.push_back(key + ": the pin " + std::string(pinKey) + " is not connected");
        ok = false;
        break;
      }
      line += " " + FoldCase(NodeVoltageName(*node, circuit.Parts));
    }
    if (!ok) continue;
    auto number = [&](std::string_view valueKey) -> std::string {
      const std::string value = part.Values.ValueOf(valueKey);
      if (auto n = SpiceNumber(value)) return *n;
      out.refusals.push_back(key + ": the value " + std::string(valueKey) + " = '" + value +
                             "' is not a number, which a netlist needs");
      ok = false;
      return {};
    };
    const std::string_view cls = form->cls;
    if (cls == "R") {
      line += " " + number("resistance");
    } else if (cls == "L") {
      line += " " + number("Inductance");
    } else if (cls == "C") {
      line += " " + number("Capacitance");
    } else if (cls == "VDC" || cls == "IDC") {
      line += " DC " + number(cls == "VDC" ? "voltage" : "current");
    } else if (cls == "VAC" || cls == "IAC") {
      const std::string amplitude = number(cls == "VAC" ? "voltage" : "current");
      line += " SIN(0 " + amplitude + " " + number("frequency") + ")";
    } else if (cls == "VDIRAC" || cls == "IDIRAC") {
      line += " DIRAC(" + number(cls == "VDIRAC" ? "voltage" : "current") + ")";
    } else if (cls == "DVS" || cls == "DCS") {
      const std::string formula = part.Values.ValueOf("formula");
      const std::optional<Gain> gain = ReadGain(formula, nodeNames);
      if (!gain) {
        out.refusals.push_back(key + ": the formula '" + formula +
                               "' is not a gain of a node-voltage difference, which is all a "
                               "SPICE controlled source can be");
        continue;
      }
      line += " " + FoldCase(gain->plus) + " " + FoldCase(gain->minus) + " " + gain->gain;
    } else if (cls == "D") {
      diodes = true;
      line += " dmod mode=" + FoldCase(part.Values.ValueOf("Mode")) + " vk=" + number("VK");
    } else {
      (cls == "NPN" ? npn : pnp) = true;
      line += std::string(cls == "NPN" ? " qn" : " qp") +
              " mode=" + FoldCase(part.Values.ValueOf("Mode")) + " beta=" + number("Beta") +
              " vbe=" + number("Vbe") + " va=" + number("VA");
    }
    if (ok) body += line + "\n";
  }
  if (!out.refusals.empty()) return out;

  // The first line is the title whatever it holds; it must stay one line.
  std::string text = title.empty() ? std::string("Kestrelion circuit") : title;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  text += "\n" + body;
  if (diodes) text += ".model dmod D\n";
  if (npn) text += ".model qn NPN\n";
  if (pnp) text += ".model qp PNP\n";
  text += ".end\n";
  // What the reader would refuse is refused here, naming the line, rather than written.
  auto read = ParseSpiceNetlist(text);
  if (const SpiceError* error = std::get_if<SpiceError>(&read)) {
    out.refusals.push_back("the netlist would not read back: " + error->Describe());
    return out;
  }
  out.text = std::move(text);
  return out;
}

}  // namespace kes
