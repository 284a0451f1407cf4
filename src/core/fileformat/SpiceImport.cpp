#include "fileformat/SpiceImport.h"

#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "model/Point.h"

#include "base/FoldedNumbers.h"
#include "base/TextCase.h"
#include "fileformat/NameRules.h"
#include "model/Catalogue.h"
#include "model/Circuit.h"
#include "model/FlatCircuit.h"
#include "model/Geometry.h"
#include "model/Names.h"
#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsPart.h"
#include "model/clsPin.h"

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

// The classes a netlist becomes, and the two symbols the layout adds.
constexpr std::array<std::string_view, 16> kClasses{"R",   "L",   "C",      "VAC", "VDC", "VDIRAC",
                                                    "IAC", "IDC", "IDIRAC", "DVS", "DCS", "D",
                                                    "NPN", "PNP", "GND",    "DOT"};
constexpr size_t kGround = 14;
constexpr size_t kDot = 15;

size_t ClassOf(const SpiceElement& e) {
  switch (e.kind) {
    case 'R':
      return 0;
    case 'L':
      return 1;
    case 'C':
      return 2;
    case 'V':
      return e.sine ? 3 : e.impulse ? 5 : 4;
    case 'I':
      return e.sine ? 6 : e.impulse ? 8 : 7;
    case 'E':
      return 9;
    case 'G':
      return 10;
    case 'D':
      return 11;
    default:
      return e.npn ? 12 : 13;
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

// What the layout reads from the catalogue for a class, asked once for each class it uses.
struct ClassInfo {
  bool known = false;
  const Catalogue::ClassEntry* entry = nullptr;
  int width = 0;
  int height = 0;
  std::span<const PinSpec> pins;
  std::vector<ValueDescription> values;
};

class ClassInfos {
 public:
  const ClassInfo& Of(size_t cls) {
    ClassInfo& info = infos_[cls];
    if (!info.known) {
      const Catalogue::ClassEntry& entry = *Catalogue::FindClass(kClasses[cls]);
      info.entry = &entry;
      auto size = Catalogue::SizeOf(entry, 0);
      info.width = size->Width;
      info.height = size->Height;
      info.pins = entry.Pins;
      for (const auto& v : entry.Values)
        info.values.push_back({std::string(v.Key), std::string(v.Value), std::string(v.Unit)});
      info.known = true;
    }
    return info;
  }

 private:
  std::array<ClassInfo, kClasses.size()> infos_;
};

// A prefix and a number, as one text.
std::string Numbered(std::string_view prefix, size_t n) {
  std::array<char, 32> buf{};
  size_t length = prefix.copy(buf.data(), 8);
  auto [end, ec] = std::to_chars(buf.data() + length, buf.data() + buf.size(), n);
  (void)ec;
  return std::string(buf.data(), end);
}

// Nets by name, in first-use order: one open-addressed table of net numbers, so that a netlist of
// many nets costs no allocation per net. The names are the elements' own, which outlive it.
class NetTable {
 public:
  explicit NetTable(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, 0);
  }

  // The net's number, a new one when the name is new.
  size_t Use(std::string_view name) {
    const size_t hash = std::hash<std::string_view>{}(name);
    const size_t i = Probe(name, hash);
    if (slots_[i]) return slots_[i] - 1;
    names_.push_back(name);
    hashes_.push_back(hash);
    slots_[i] = names_.size();
    if (4 * names_.size() > 3 * slots_.size()) Grow();
    return names_.size() - 1;
  }

  std::optional<size_t> Find(std::string_view name) const {
    const size_t i = Probe(name, std::hash<std::string_view>{}(name));
    if (!slots_[i]) return std::nullopt;
    return slots_[i] - 1;
  }

  size_t Count() const { return names_.size(); }
  std::string_view Name(size_t net) const { return names_[net]; }

 private:
  // The slot holding the name, or the free slot where it would go. Net names are compared as
  // written: the reader has folded their case already.
  size_t Probe(std::string_view name, size_t hash) const {
    size_t i = hash & (slots_.size() - 1);
    for (; slots_[i]; i = (i + 1) & (slots_.size() - 1))
      if (hashes_[slots_[i] - 1] == hash && names_[slots_[i] - 1] == name) break;
    return i;
  }

  void Grow() {
    slots_.assign(2 * slots_.size(), 0);
    for (size_t net = 0; net < names_.size(); ++net) {
      size_t i = hashes_[net] & (slots_.size() - 1);
      while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = net + 1;
    }
  }

  std::vector<size_t> slots_;  // net number + 1; 0 is a free slot
  std::vector<std::string_view> names_;
  std::vector<size_t> hashes_;
};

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

// A terminal with its net, noted as the parts are placed.
struct Attached {
  size_t net;
  Terminal terminal;
};

// The terminals of each net in the order they were attached: those of net n from firstOf[n] to
// firstOf[n + 1].
std::vector<Terminal> GroupByNet(const std::vector<Attached>& attached, size_t netCount,
                                 std::vector<size_t>& firstOf) {
  firstOf.assign(netCount + 1, 0);
  for (const Attached& a : attached) ++firstOf[a.net + 1];
  for (size_t n = 0; n < netCount; ++n) firstOf[n + 1] += firstOf[n];
  std::vector<Terminal> byNet(attached.size());
  std::vector<size_t> fill(firstOf.begin(), firstOf.end() - 1);
  for (const Attached& a : attached) byNet[fill[a.net]++] = a.terminal;
  return byNet;
}

// The values an element gives its part: first(value) sets the part's first value, set(key,
// value) the value of that key. E and G get theirs from ControlFormula once the nets have names.
template <class First, class Set>
void SetElementValues(const SpiceElement& e, First&& first, Set&& set) {
  switch (e.kind) {
    case 'R':
    case 'L':
    case 'C':
      first(e.value);
      break;
    case 'V':
    case 'I':
      if (e.sine) {
        first(e.amplitude);
        set("frequency", e.frequency);
      } else if (e.impulse) {
        first(e.weight);
      } else {
        first(e.value);
      }
      break;
    case 'D':
    case 'Q':
      for (const auto& [key, value] : e.params) set(key, value);
      break;
    default:
      break;
  }
}

// The formula of a controlled source (E, G): its gain times the voltage between its
// controlling nets, by their node names ("v" and the net's number).
std::string ControlFormula(const SpiceElement& e, const NetTable& nets) {
  std::string voltages[2];
  for (int k = 0; k < 2; ++k) {
    const std::string& net = e.nets[2 + static_cast<size_t>(k)];
    // The reader has made sure that every controlling net is connected.
    voltages[k] = net == "0" ? "0" : Numbered("v", nets.Find(net).value());
  }
  return e.value + "*(" + voltages[0] + " - " + voltages[1] + ")";
}

// The pins of a junction dot, as its wires take them.
constexpr std::array<std::string_view, 4> kDotPins{"1", "2", "3", "4"};

// Wires the terminals of one net as a tree: two terminals by one wire; a single one to a dot of
// its own; more hang off a chain of dots, each dot taking up to four branches. addDot() adds a
// dot and gives its part index, dotEnd(dot, pin) is the end of a wire at the dot's pin (1 to 4)
// and wire(a, b) puts down one wire. An end is a Terminal, or the pin itself when the wires
// are not drawn.
template <class End, class AddDot, class DotEnd, class Wire>
void WireNet(std::span<const End> t, AddDot& addDot, DotEnd& dotEnd, Wire& wire) {
  if (t.size() == 2) {
    wire(t[0], t[1]);
    return;
  }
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

// The dots WireNet adds for a net of `terminals` terminals.
size_t DotsOfNet(size_t terminals) {
  if (terminals == 2) return 0;
  size_t dots = 0;
  for (size_t next = 0; next < terminals; ++dots) {
    const size_t room = dots == 0 ? 4 : 3;
    const size_t left = terminals - next;
    next += left <= room ? left : room - 1;
  }
  return dots;
}

// The part name of each element: first every netlist name the naming rules allow is kept, then
// the others are derived, so that a kept name is never taken by a derived one. Derived names are
// kept in `derived`, which the views point into.
std::vector<std::string_view> PartNames(const SpiceNetlist& netlist,
                                        std::vector<std::string>& derived) {
  NameRules rules;
  const size_t count = netlist.elements.size();
  std::vector<std::string_view> names(count);
  size_t derivedCount = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    if (rules.IsAllowedForPart(kClasses[ClassOf(e)], e.name))
      names[i] = e.name;
    else
      ++derivedCount;
  }
  if (derivedCount > 0) {
    derived.reserve(derivedCount);
    // The names given so far, by their place among the elements.
    FoldedNumbers taken([&](size_t k) { return names[k]; });
    taken.Reserve(count);
    for (size_t i = 0; i < count; ++i)
      if (!names[i].empty()) taken.Add(i);
    for (size_t i = 0; i < count; ++i) {
      if (!names[i].empty()) continue;
      const auto& e = netlist.elements[i];
      std::string_view cls = kClasses[ClassOf(e)];
      std::string clean = Sanitized(e.name);
      std::string base = std::string(cls) + clean.substr(1);
      std::string name;
      for (const std::string& candidate : {clean, base})
        if (name.empty() && taken.Find(candidate) == taken.npos &&
            rules.IsAllowedForPart(cls, candidate))
          name = candidate;
      for (int k = 2; name.empty(); ++k) {
        std::string candidate = base + "_" + std::to_string(k);
        if (taken.Find(candidate) == taken.npos && rules.IsAllowedForPart(cls, candidate))
          name = candidate;
      }
      names[i] = derived.emplace_back(std::move(name));
      taken.Add(i);
    }
  }

  return names;
}

// The nets of every terminal, in the layout's order of first use, counted before anything is
// built so that the tables are reserved at their final sizes.
struct TerminalNets {
  explicit TerminalNets(const SpiceNetlist& netlist) : nets(netlist.elements.size()) {
    terminalNets.reserve(2 * netlist.elements.size());
    for (const SpiceElement& e : netlist.elements) {
      const size_t pins = PinsOf(e).size();
      for (size_t k = 0; k < pins; ++k) terminalNets.push_back(nets.Use(e.nets[k]));
    }
    netCount = nets.Count();
    ground = nets.Find("0");
    firstOf.assign(netCount + 1, 0);
    for (size_t net : terminalNets) ++firstOf[net + 1];
    if (ground) ++firstOf[*ground + 1];
    for (size_t n = 0; n < netCount; ++n) {
      dots += DotsOfNet(firstOf[n + 1]);
      firstOf[n + 1] += firstOf[n];
    }
  }

  NetTable nets;
  std::vector<size_t> terminalNets;  // per terminal, element by element
  size_t netCount = 0;
  std::optional<size_t> ground;
  // The terminals of net n, in the order they are attached, go from firstOf[n] to
  // firstOf[n + 1]; the ground symbol's is the ground net's last.
  std::vector<size_t> firstOf;
  size_t dots = 0;  // the junction dots of the layout
};

// The nets' names in the model, "v0", "v1" ..., beside the netlist's.
std::vector<std::pair<std::string, std::string>> NodeNames(const NetTable& nets) {
  std::vector<std::pair<std::string, std::string>> names;
  names.reserve(nets.Count());
  for (size_t n = 0; n < nets.Count(); ++n)
    names.emplace_back(std::string(nets.Name(n)), Numbered("v", n));
  return names;
}

// What an import carries from the netlist besides the circuit: its notes and AC sources.
ImportedCircuit ImportOf(const SpiceNetlist& netlist) {
  ImportedCircuit result;
  result.notes = netlist.notes;
  for (const SpiceElement& e : netlist.elements)
    if (e.ac) result.acSources.push_back(e.name);
  return result;
}

}  // namespace

std::variant<ImportedCircuit, SpiceError> LayOutNetlist(const SpiceNetlist& netlist) {
  ImportedCircuit result = ImportOf(netlist);
  CircuitDescription& circuit = result.circuit;
  const size_t count = netlist.elements.size();

  std::vector<std::string> derived;  // the names below view into it
  const std::vector<std::string_view> names = PartNames(netlist, derived);

  // Parts in netlist order, nets in order of first use. Each terminal is noted with its net, and
  // the terminals are gathered by net once all are known.
  Placement place;
  ClassInfos classes;
  NetTable nets(count);
  std::vector<Attached> attached;
  attached.reserve(2 * count + 1);
  // Elements, the ground symbol, and about one dot for every two terminals of a shared net.
  circuit.parts.reserve(count + 1 + count);
  result.partNames.reserve(count);
  auto addPart = [&](std::string&& name, size_t cls) -> PartDescription& {
    auto [cx, cy] = place.Next();
    const ClassInfo& info = classes.Of(cls);
    PartDescription& part = circuit.parts.emplace_back();
    part.name = std::move(name);
    part.partClass = kClasses[cls];
    part.left = cx - info.width / 2;
    part.top = cy - info.height / 2;
    part.values = info.values;
    return part;
  };
  auto attach = [&](size_t partIndex, size_t cls, std::string_view pin, size_t net) {
    const auto& part = circuit.parts[partIndex];
    const ClassInfo& info = classes.Of(cls);
    for (const auto& pinDef : info.pins)
      if (pinDef.Key == pin)
        attached.push_back(
            {net,
             {partIndex, pinDef.Key, part.left + pinDef.X, part.top + pinDef.Y, pinDef.Orientation,
              part.left + info.width / 2, part.top + info.height / 2}});
  };

  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    const size_t cls = ClassOf(e);
    PartDescription& part = addPart(std::string(names[i]), cls);
    result.partNames.emplace_back(e.name, part.name);
    SetElementValues(
        e, [&](const std::string& value) { part.values[0].value = value; },
        [&](std::string_view key, const std::string& value) { SetValue(part, key, value); });
    std::span<const std::string_view> pins = PinsOf(e);
    for (size_t k = 0; k < pins.size(); ++k) attach(i, cls, pins[k], nets.Use(e.nets[k]));
  }

  // Node names follow the nets' first use; ground is a node like the others, with its symbol.
  const size_t netCount = nets.Count();
  result.nodeNames = NodeNames(nets);
  if (auto ground = nets.Find("0")) {
    addPart("GND0", kGround);
    attach(circuit.parts.size() - 1, kGround, "G", *ground);
  }

  for (size_t i = 0; i < count; ++i) {
    const auto& e = netlist.elements[i];
    if (e.kind == 'E' || e.kind == 'G') circuit.parts[i].values[0].value = ControlFormula(e, nets);
  }

  std::vector<size_t> firstOf;
  const std::vector<Terminal> byNet = GroupByNet(attached, netCount, firstOf);

  // Each net becomes one node.
  size_t dots = 0;
  auto addDot = [&]() -> size_t {
    addPart(JunctionDotName(dots++), kDot);
    return circuit.parts.size() - 1;
  };
  // A wire at a dot starts or ends at its centre and leaves it to the left.
  auto dotEnd = [&](size_t dot, int pin) {
    const auto& d = circuit.parts[dot];
    int cx = d.left + 12, cy = d.top + 12;
    return Terminal{dot, kDotPins[static_cast<size_t>(pin - 1)], cx, cy, 180, cx, cy};
  };
  circuit.nodes.reserve(netCount);
  for (size_t n = 0; n < netCount; ++n) {
    std::span<const Terminal> t(byNet.data() + firstOf[n], firstOf[n + 1] - firstOf[n]);
    NodeDescription& node = circuit.nodes.emplace_back();
    node.name = result.nodeNames[n].second;
    // Two terminals take one branch; more take one per terminal and one per link of the chain.
    node.branches.reserve(t.size() == 2 ? 1 : t.size() + t.size() / 2);
    auto wire = [&](const Terminal& a, const Terminal& b) {
      node.branches.push_back(
          Route(circuit.parts[a.part].name, a, circuit.parts[b.part].name, b, n));
    };
    WireNet(t, addDot, dotEnd, wire);
  }
  result.fitsCanvas = Fits(circuit);
  return result;
}

std::string JunctionDotName(std::size_t k) {
  return Numbered("DOT", k);
}

std::variant<ImportedCircuit, CircuitFileError> BuildNetlistModel(SpiceNetlist&& netlist,
                                                                  Circuit& fresh) {
  if (fresh.Parts.Count() != 0 || fresh.Nodes.Count() != 0)
    return CircuitFileError{"", "a circuit is built into an empty schematic only"};
  ImportedCircuit result = ImportOf(netlist);
  result.fitsCanvas = false;
  const size_t count = netlist.elements.size();
  std::vector<std::string> derived;  // the names below view into it
  std::vector<std::string_view> names = PartNames(netlist, derived);

  TerminalNets terminals(netlist);
  NetTable& nets = terminals.nets;
  std::vector<size_t>& terminalNets = terminals.terminalNets;
  const size_t netCount = terminals.netCount;
  const std::optional<size_t> ground = terminals.ground;
  const std::vector<size_t>& firstOf = terminals.firstOf;
  const size_t partCount = count + (ground ? 1 : 0) + terminals.dots;
  std::vector<clsPin*> byNet(firstOf[netCount], nullptr);
  std::vector<size_t> fill(firstOf.begin(), firstOf.end() - 1);

  Placement place;
  ClassInfos classes;
  std::vector<clsPart*> placed;
  placed.reserve(partCount);
  // Every name is free: PartNames makes the elements' unique, the naming rules keep them off the
  // automatic names of the ground and the dots, and the nodes' are numbered. Nothing is looked up
  // as the parts and nodes go in, so that their collections need no index.
  fresh.Parts.ReserveUnindexed(static_cast<int>(partCount));
  fresh.Nodes.ReserveUnindexed(static_cast<int>(netCount));
  result.partNames.reserve(count);

  // A new part as the layout places it, its values still the catalogue's; added to the model by
  // Add once they are set.
  auto makePart = [&](std::string_view name, size_t cls) {
    auto [cx, cy] = place.Next();
    const ClassInfo& info = classes.Of(cls);
    auto part = std::make_unique<clsPart>();
    part->Key = name;
    part->Class(*info.entry);
    part->Left = cx - info.width / 2;
    part->Top = cy - info.height / 2;
    return part;
  };
  auto add = [&](std::unique_ptr<clsPart>&& part) {
    placed.push_back(&fresh.Parts.AddUnique(std::move(part)));
  };
  // The model's pins are those of the catalogue, in its order.
  auto attach = [&](size_t partIndex, size_t cls, std::string_view pin, size_t net) {
    clsPart& part = *placed[partIndex];
    const ClassInfo& info = classes.Of(cls);
    for (size_t k = 0; k < info.pins.size(); ++k)
      if (info.pins[k].Key == pin) byNet[fill[net]++] = &part.Pins.Item(static_cast<int>(k) + 1);
  };
  auto setValue = [](clsPart& part, std::string_view key, const std::string& value) {
    for (clsValue& v : part.Values)
      if (EqualsNoCase(v.Key, key)) v.Value = value;
  };

  size_t terminal = 0;
  for (size_t i = 0; i < count; ++i) {
    const SpiceElement& e = netlist.elements[i];
    const size_t cls = ClassOf(e);
    std::unique_ptr<clsPart> part = makePart(names[i], cls);
    result.partNames.emplace_back(e.name, part->Key);
    clsPart& made = *part;
    SetElementValues(
        e, [&](const std::string& value) { made.Values.Item(1).Value = value; },
        [&](std::string_view key, const std::string& value) { setValue(made, key, value); });
    add(std::move(part));
    std::span<const std::string_view> pins = PinsOf(e);
    for (size_t k = 0; k < pins.size(); ++k) attach(i, cls, pins[k], terminalNets[terminal++]);
  }

  result.nodeNames = NodeNames(nets);
  if (ground) {
    add(makePart("GND0", kGround));
    attach(placed.size() - 1, kGround, "G", *ground);
  }
  for (size_t i = 0; i < count; ++i) {
    const SpiceElement& e = netlist.elements[i];
    if (e.kind == 'E' || e.kind == 'G') placed[i]->Values.Item(1).Value = ControlFormula(e, nets);
  }
  // The rest is built from the parts alone: the netlist, and what views into it, is let go before
  // the dots, nodes and branches take their room.
  nets = NetTable(0);
  names = std::vector<std::string_view>();
  derived = std::vector<std::string>();
  terminalNets = std::vector<size_t>();
  fill = std::vector<size_t>();
  netlist = SpiceNetlist();

  // Each net becomes one node.
  auto addNode = [&](size_t n) -> clsNode& {
    auto node = std::make_unique<clsNode>();
    node->Key = result.nodeNames[n].second;
    return fresh.Nodes.AddUnique(std::move(node));
  };
  auto pinsOf = [&](size_t n) {
    return std::span<clsPin* const>(byNet.data() + firstOf[n], firstOf[n + 1] - firstOf[n]);
  };
  auto join = [](clsNode& node, clsPin* a, clsPin* b) {
    clsBranch& branch = node.Branches.AddNew();
    branch.StartPin(a);
    branch.EndPin(b);
  };

  // The dots go into the model as each net is wired.
  size_t dots = 0;
  auto addDot = [&]() -> size_t {
    add(makePart(JunctionDotName(dots++), kDot));
    return placed.size() - 1;
  };
  auto dotEnd = [&](size_t dot, int pin) {
    return placed[dot]->Pins.Find(kDotPins[static_cast<size_t>(pin - 1)]);
  };
  for (size_t n = 0; n < netCount; ++n) {
    clsNode& node = addNode(n);
    const std::span<clsPin* const> t = pinsOf(n);
    // Two terminals take one branch; more take one each and one per link of the chain of dots.
    node.Branches.Reserve(static_cast<int>(t.size() == 2 ? 1 : t.size() + DotsOfNet(t.size()) - 1));
    auto wire = [&](clsPin* a, clsPin* b) { join(node, a, b); };
    WireNet(t, addDot, dotEnd, wire);
  }
  return result;
}

FlatImport BuildFlatNetlist(SpiceNetlist&& netlist, bool names) {
  FlatImport out;
  out.import = ImportOf(netlist);
  ImportedCircuit& result = out.import;
  result.fitsCanvas = false;
  const size_t count = netlist.elements.size();
  std::vector<std::string> derived;  // the names below view into it
  std::vector<std::string_view> partNames = PartNames(netlist, derived);
  TerminalNets terminals(netlist);
  const size_t netCount = terminals.netCount;
  const std::optional<size_t> ground = terminals.ground;
  result.dotsLeftOut = terminals.dots;

  // Every table is sized before the first run into it is made.
  ClassInfos classes;
  size_t pinCount = 0, valueCount = 0;
  auto room = [&](size_t cls) {
    const Catalogue::ClassEntry& entry = *classes.Of(cls).entry;
    pinCount += entry.Pins.size();
    valueCount += entry.Values.size();
  };
  for (const SpiceElement& e : netlist.elements) room(ClassOf(e));
  if (ground) room(kGround);
  // The parts take the places the model's collection would give them as they are added.
  std::vector<std::pair<std::string_view, std::string_view>> added;
  added.reserve(count + 1);
  for (size_t i = 0; i < count; ++i)
    added.emplace_back(partNames[i], classes.Of(ClassOf(netlist.elements[i])).entry->Name);
  if (ground) added.emplace_back("GND0", classes.Of(kGround).entry->Name);
  const std::vector<size_t> places = PlacesOfAdded(added);
  added = {};
  out.circuit = std::make_unique<FlatCircuit>();
  FlatCircuit& flat = *out.circuit;
  flat.Parts.items.resize(places.size());
  flat.pins.reserve(pinCount);
  flat.values.reserve(valueCount);
  flat.Nodes.items.resize(netCount);
  std::vector<size_t> byNet(terminals.firstOf[netCount], 0);  // pin numbers, net by net
  std::vector<size_t> fill(terminals.firstOf.begin(), terminals.firstOf.end() - 1);

  // The next part added, with the catalogue's pins, in its order, and its default values.
  size_t next = 0;
  auto add = [&](std::string_view name, size_t cls) -> FlatPart& {
    const Catalogue::ClassEntry& entry = *classes.Of(cls).entry;
    FlatPart& part = flat.Parts.items[places[next++]];
    part.Key = name;
    part.cls = entry.Name;
    const size_t firstPin = flat.pins.size(), firstValue = flat.values.size();
    for (const PinSpec& pin : entry.Pins) flat.pins.push_back({pin.Key, &part, nullptr});
    for (const ValueSpec& v : entry.Values) flat.values.push_back({v.Key, std::string(v.Value)});
    part.Pins = FlatRun<FlatPin>(flat.pins.data() + firstPin, entry.Pins.size());
    part.Values = FlatRun<FlatValue>(flat.values.data() + firstValue, entry.Values.size());
    return part;
  };
  auto value = [&](const FlatPart& part, int position) -> std::string& {
    const auto first = static_cast<size_t>(part.Values.begin() - flat.values.data());
    return flat.values[first + static_cast<size_t>(position) - 1].Value;
  };
  auto attach = [&](const FlatPart& part, std::string_view pin, size_t net) {
    for (const FlatPin& p : part.Pins)
      if (p.Key == pin) byNet[fill[net]++] = static_cast<size_t>(&p - flat.pins.data());
  };

  size_t terminal = 0;
  for (size_t i = 0; i < count; ++i) {
    const SpiceElement& e = netlist.elements[i];
    const FlatPart& part = add(partNames[i], ClassOf(e));
    if (names) result.partNames.emplace_back(e.name, part.Key);
    SetElementValues(
        e, [&](const std::string& text) { value(part, 1) = text; },
        [&](std::string_view key, const std::string& text) {
          for (int k = 1; k <= part.Values.Count(); ++k)
            if (EqualsNoCase(part.Values.Item(k).Key, key)) value(part, k) = text;
        });
    for (std::string_view pin : PinsOf(e)) attach(part, pin, terminals.terminalNets[terminal++]);
  }
  if (names) result.nodeNames = NodeNames(terminals.nets);
  if (ground) attach(add("GND0", kGround), "G", *ground);
  for (size_t i = 0; i < count; ++i) {
    const SpiceElement& e = netlist.elements[i];
    if (e.kind == 'E' || e.kind == 'G')
      value(flat.Parts.items[places[i]], 1) = ControlFormula(e, terminals.nets);
  }
  netlist = SpiceNetlist();

  // Each net becomes one node. Two terminals take one branch; more take one each, in the order
  // the layout's dots would take them, with its far end free.
  size_t branchCount = 0;
  for (size_t n = 0; n < netCount; ++n) {
    const size_t t = terminals.firstOf[n + 1] - terminals.firstOf[n];
    branchCount += t == 2 ? 1 : t;
  }
  flat.branches.reserve(branchCount);
  for (size_t n = 0; n < netCount; ++n) {
    FlatNode& node = flat.Nodes.items[n];
    node.Key = Numbered("v", n);
    const std::span<const size_t> t(byNet.data() + terminals.firstOf[n],
                                    terminals.firstOf[n + 1] - terminals.firstOf[n]);
    for (size_t pin : t) flat.pins[pin].node = &node;
    const size_t first = flat.branches.size();
    if (t.size() == 2) {
      flat.branches.push_back({&flat.pins[t[0]], &flat.pins[t[1]]});
    } else {
      for (size_t pin : t) flat.branches.push_back({&flat.pins[pin], nullptr});
    }
    node.Branches = FlatRun<FlatBranch>(flat.branches.data() + first, flat.branches.size() - first);
  }
  return out;
}

}  // namespace kes
