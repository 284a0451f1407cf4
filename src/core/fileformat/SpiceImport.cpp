#include "fileformat/SpiceImport.h"

#include <array>
#include <span>
#include <unordered_map>

#include "model/Point.h"

#include "fileformat/NameRules.h"
#include "model/Catalogue.h"
#include "model/FoldedIndex.h"
#include "model/TextCase.h"
#include "shell/Layout.h"

namespace kes {

namespace {

// Cells of the placement grid: centres on grid points, room for the wires between rows. The first
// row leaves room above it for a four-line label (a transistor's), which would be cut off there.
constexpr int kCell = 96;
constexpr int kColumns = 12;
constexpr int kFirstX = 48;
constexpr int kFirstY = 80;
// Wires run between the rows, each net at one of a few heights so that runs of different nets
// seldom lie on one line, and reach their pins through the gaps between the columns.
constexpr int kRunDrop = 24;
constexpr int kRunLanes = 7;
constexpr int kGapLanes = 3;
constexpr int kStep = 8;

struct Terminal {
  size_t part;           // index into the circuit's parts
  std::string_view pin;  // a catalogue pin key
  int x = 0;
  int y = 0;
  int orientation = 0;
  int cellX = 0;  // centre of the part's cell
  int cellY = 0;
};

struct Net {
  std::string name;
  std::vector<Terminal> terminals;
};

std::string_view ClassOf(const SpiceElement& e) {
  switch (e.kind) {
    case 'R':
      return "R";
    case 'L':
      return "L";
    case 'C':
      return "C";
    case 'V':
      return e.sine ? "VAC" : "VDC";
    case 'I':
      return e.sine ? "IAC" : "IDC";
    case 'E':
      return "DVS";
    case 'G':
      return "DCS";
    case 'D':
      return "D";
    default:
      return e.npn ? "NPN" : "PNP";
  }
}

// The part's pin for each of the element's nets, in the element's net order. A current source
// drives its current into the net on its "+" pin, which is SPICE's n- net.
std::span<const std::string_view> PinsOf(const SpiceElement& e) {
  static constexpr std::array<std::string_view, 2> kPlusFirst{"+", "-"};
  static constexpr std::array<std::string_view, 2> kMinusFirst{"-", "+"};
  static constexpr std::array<std::string_view, 3> kTransistor{"C", "B", "E"};
  switch (e.kind) {
    case 'V':
    case 'E':
    case 'D':
      return kPlusFirst;
    case 'Q':
      return kTransistor;
    default:
      return kMinusFirst;
  }
}

void SetValue(PartDescription& part, std::string_view key, const std::string& value) {
  for (auto& v : part.values)
    if (EqualsNoCase(v.key, key)) v.value = value;
}

std::string Sanitized(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) c = '_';
  }
  return out;
}

class Placement {
 public:
  // The centre of the next free cell.
  std::pair<int, int> Next() {
    int col = static_cast<int>(count_ % kColumns);
    int row = static_cast<int>(count_ / kColumns);
    ++count_;
    return {kFirstX + col * kCell, kFirstY + row * kCell};
  }

 private:
  size_t count_ = 0;
};

// From a pin out to a point in the gap beside its part, from where a wire may go up or down
// without crossing a part.
std::vector<Point> Access(const Terminal& t, size_t net) {
  int lane = kStep * static_cast<int>(net % kGapLanes);
  switch (t.orientation) {
    case 0:
      return {{t.x, t.y}, {t.x + kStep + lane, t.y}};
    case 180:
      return {{t.x, t.y}, {t.x - kStep - lane, t.y}};
    default: {  // up or down: out of the pin, then aside into the gap left of the part
      int out = t.orientation == 90 ? -kStep : kStep;
      int gap = t.cellX - 44 - lane / 4;
      return {{t.x, t.y}, {t.x, t.y + out}, {gap, t.y + out}};
    }
  }
}

BranchDescription Route(const std::string& startPart, const Terminal& a, const std::string& endPart,
                        const Terminal& b, size_t net) {
  BranchDescription branch{{startPart, std::string(a.pin)}, {endPart, std::string(b.pin)}, {}};
  std::vector<Point> path = Access(a, net);
  std::vector<Point> tail = Access(b, net);
  int run = a.cellY + kRunDrop + kStep * static_cast<int>(net % kRunLanes);
  path.push_back({path.back().X, run});
  path.push_back({tail.back().X, run});
  path.insert(path.end(), tail.rbegin(), tail.rend());
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] != path[i - 1])
      branch.wires.push_back({path[i - 1].X, path[i - 1].Y, path[i].X, path[i].Y});
  return branch;
}

bool Fits(const CircuitDescription& circuit) {
  for (const auto& p : circuit.parts) {
    auto size = Catalogue::SizeOf(p.partClass, p.rotation, p.flipped);
    if (!size || p.left < 0 || p.top < 0 || p.left + size->Width > kCanvasWidth ||
        p.top + size->Height > kCanvasHeight)
      return false;
  }
  for (const auto& n : circuit.nodes)
    for (const auto& b : n.branches)
      for (const auto& w : b.wires)
        for (int k = 0; k < 4; ++k)
          if (w[k] < 0 || w[k] > (k % 2 == 0 ? kCanvasWidth : kCanvasHeight)) return false;
  return true;
}

}  // namespace

std::variant<ImportedCircuit, SpiceError> LayOutNetlist(const SpiceNetlist& netlist,
                                                        LayoutDetail detail) {
  ImportedCircuit result;
  result.notes = netlist.notes;
  CircuitDescription& circuit = result.circuit;
  NameRules rules;
  const size_t count = netlist.elements.size();

  // Names: first keep every netlist name the naming rules allow, then derive the others, so that
  // a kept name is never taken by a derived one.
  std::vector<std::string> names(count);
  bool allKept = true;
  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    if (rules.IsAllowedForPart(ClassOf(e), e.name))
      names[i] = e.name;
    else
      allKept = false;
  }
  if (!allKept) {
    FoldedIndex<const std::string> taken;
    taken.Reserve(count);
    for (const std::string& name : names)
      if (!name.empty()) taken.Add(name, &name);
    for (size_t i = 0; i < count; ++i) {
      if (!names[i].empty()) continue;
      const auto& e = netlist.elements[i];
      std::string cls(ClassOf(e));
      std::string clean = Sanitized(e.name);
      std::string base = cls + clean.substr(1);
      std::string name;
      for (const std::string& candidate : {clean, base})
        if (name.empty() && !taken.Find(candidate) && rules.IsAllowedForPart(cls, candidate))
          name = candidate;
      for (int k = 2; name.empty(); ++k) {
        std::string candidate = base + "_" + std::to_string(k);
        if (!taken.Find(candidate) && rules.IsAllowedForPart(cls, candidate)) name = candidate;
      }
      names[i] = name;
      taken.Add(names[i], &names[i]);
    }
  }

  // Parts in netlist order, nets in order of first use.
  Placement place;
  std::vector<Net> nets;
  std::unordered_map<std::string_view, size_t> netIndex;
  netIndex.reserve(count);
  nets.reserve(count + 1);
  // Elements, the ground symbol, and about one dot for every two terminals of a shared net.
  circuit.parts.reserve(count + 1 + count);
  result.partNames.reserve(count);
  auto netOf = [&](const std::string& name) -> Net& {
    auto [it, added] = netIndex.try_emplace(name, nets.size());
    if (added) {
      nets.push_back(Net{name, {}});
      nets.back().terminals.reserve(4);  // most nets join two or three
    }
    return nets[it->second];
  };
  auto addPart = [&](std::string name, std::string_view cls) -> PartDescription& {
    auto [cx, cy] = place.Next();
    auto size = Catalogue::SizeOf(cls, 0);
    PartDescription& part = circuit.parts.emplace_back();
    part.name = std::move(name);
    part.partClass = std::string(cls);
    part.left = cx - size->Width / 2;
    part.top = cy - size->Height / 2;
    std::span<const ValueSpec> values = Catalogue::Values(cls);
    part.values.reserve(values.size());
    for (const auto& v : values)
      part.values.push_back({std::string(v.Key), std::string(v.Value), std::string(v.Unit)});
    return part;
  };
  auto attach = [&](size_t partIndex, std::string_view pin, Net& net) {
    const auto& part = circuit.parts[partIndex];
    auto size = Catalogue::SizeOf(part.partClass, 0);
    for (const auto& pinDef : Catalogue::Pins(part.partClass))
      if (pinDef.Key == pin)
        net.terminals.push_back({partIndex, pinDef.Key, part.left + pinDef.X, part.top + pinDef.Y,
                                 pinDef.Orientation, part.left + size->Width / 2,
                                 part.top + size->Height / 2});
  };

  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    std::string_view cls = ClassOf(e);
    result.partNames.emplace_back(e.name, names[i]);
    PartDescription& part = addPart(std::move(names[i]), cls);
    switch (e.kind) {
      case 'R':
      case 'L':
      case 'C':
        part.values[0].value = e.value;
        break;
      case 'V':
      case 'I':
        if (e.sine) {
          part.values[0].value = e.amplitude;
          SetValue(part, "frequency", e.frequency);
        } else {
          part.values[0].value = e.value;
        }
        break;
      case 'D':
      case 'Q':
        for (const auto& [key, value] : e.params) SetValue(part, key, value);
        break;
      default:
        break;  // E and G get their formula once the nets have names
    }
    std::span<const std::string_view> pins = PinsOf(e);
    for (size_t k = 0; k < pins.size(); ++k) attach(i, pins[k], netOf(e.nets[k]));
  }

  // Node names follow the nets' first use; ground is a node like the others, with its symbol.
  auto nodeName = [](size_t n) { return "v" + std::to_string(n); };
  result.nodeNames.reserve(nets.size());
  for (size_t n = 0; n < nets.size(); ++n) result.nodeNames.emplace_back(nets[n].name, nodeName(n));
  if (auto ground = netIndex.find("0"); ground != netIndex.end()) {
    addPart("GND0", "GND");
    attach(circuit.parts.size() - 1, "G", nets[ground->second]);
  }

  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    if (e.kind != 'E' && e.kind != 'G') continue;
    std::string voltages[2];
    for (int k = 0; k < 2; ++k) {
      const std::string& net = e.nets[2 + k];
      // The reader has made sure that every controlling net is connected.
      voltages[k] = net == "0" ? "0" : nodeName(netIndex.at(net));
    }
    circuit.parts[i].values[0].value = e.value + "*(" + voltages[0] + " - " + voltages[1] + ")";
  }

  // Each net becomes one node. Two terminals are joined by one wire; a single one is wired to a
  // dot of its own; more hang off a chain of dots, each dot taking up to four branches.
  static constexpr std::array<std::string_view, 4> kDotPins{"1", "2", "3", "4"};
  size_t dots = 0;
  auto addDot = [&]() -> size_t {
    addPart("DOT" + std::to_string(dots++), "DOT");
    return circuit.parts.size() - 1;
  };
  // A wire at a dot starts or ends at its centre and leaves it to the left.
  auto dotEnd = [&](size_t dot, int pin) {
    const auto& d = circuit.parts[dot];
    int cx = d.left + 12, cy = d.top + 12;
    return Terminal{dot, kDotPins[static_cast<size_t>(pin - 1)], cx, cy, 180, cx, cy};
  };
  const bool drawing = detail == LayoutDetail::Drawing;
  circuit.nodes.reserve(nets.size());
  for (size_t n = 0; n < nets.size(); ++n) {
    const auto& t = nets[n].terminals;
    NodeDescription& node = circuit.nodes.emplace_back();
    node.name = nodeName(n);
    // Two terminals take one branch; more take one per terminal and one per link of the chain.
    node.branches.reserve(t.size() == 2 ? 1 : t.size() + t.size() / 2);
    auto wire = [&](const Terminal& a, const Terminal& b) {
      result.endParts.push_back(static_cast<std::uint32_t>(a.part));
      result.endParts.push_back(static_cast<std::uint32_t>(b.part));
      const std::string& from = circuit.parts[a.part].name;
      const std::string& to = circuit.parts[b.part].name;
      if (drawing) {
        node.branches.push_back(Route(from, a, to, b, n));
      } else {
        node.branches.push_back({{from, std::string(a.pin)}, {to, std::string(b.pin)}, {}});
      }
    };
    if (t.size() == 2) {
      wire(t[0], t[1]);
    } else {
      size_t next = 0;
      size_t previous = 0;
      bool first = true;
      while (next < t.size()) {
        size_t dot = addDot();
        int pin = 1;
        if (!first) wire(dotEnd(previous, 4), dotEnd(dot, pin++));
        size_t left = t.size() - next;
        size_t room = first ? 4 : 3;
        size_t take = left <= room ? left : room - 1;
        for (size_t k = 0; k < take; ++k) wire(t[next++], dotEnd(dot, pin++));
        previous = dot;
        first = false;
      }
    }
  }
  result.fitsCanvas = drawing && Fits(circuit);
  return result;
}

}  // namespace kes
