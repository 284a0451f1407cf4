#include "fileformat/CircuitModelIO.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "fileformat/CircuitJson.h"
#include "fileformat/NameRules.h"
#include "model/Catalogue.h"
#include "model/TextCase.h"
#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"
#include "model/clsPin.h"
#include "shell/Context.h"
#include "shell/Layout.h"

namespace kes {

namespace {

// Beyond the canvas check, coordinates stay far from overflow when pin offsets are added.
constexpr int kCoordinateLimit = 1 << 28;
// The router detours around a part by up to half its size, so a wire at a part by the edge
// may run a little beyond the canvas.
constexpr int kWireMargin = 32;

std::string List(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

struct Refusal {
  CircuitFileError error;
};

[[noreturn]] void Refuse(std::string where, std::string what) {
  throw Refusal{{std::move(where), std::move(what)}};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string PointText(Point p) {
  return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
}

// Union-find over the ends of one node's branches: a dot is one vertex, any other pin its own.
class Forest {
 public:
  int Add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  int Root(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  // False when the two were already joined: the edge would close a loop.
  bool Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return false;
    parent_[a] = b;
    return true;
  }

 private:
  std::vector<int> parent_;
};

class Builder {
 public:
  Builder(const CircuitDescription& circuit, Context& context, BuildOptions options)
      : circuit_(circuit), context_(context), options_(options) {}

  void CheckParts() {
    for (size_t i = 0; i < circuit_.parts.size(); ++i) parts_.push_back(CheckPart(i));
  }

  void CheckNodes() {
    std::unordered_map<const clsPart*, size_t> dotNode;
    for (size_t n = 0; n < circuit_.nodes.size(); ++n) {
      const auto& node = circuit_.nodes[n];
      std::string where = "/nodes/" + std::to_string(n);
      CheckName(where + "/name", node.name, nullptr);
      if (node.branches.empty()) Refuse(where + "/branches", "a node has at least one wire");
      Forest forest;
      std::unordered_map<const void*, int> vertex;
      auto vertexOf = [&](const clsPin* pin) {
        const void* id = pin->Part->IsClass("DOT") ? static_cast<const void*>(pin->Part)
                                                   : static_cast<const void*>(pin);
        auto [it, added] = vertex.emplace(id, 0);
        if (added) it->second = forest.Add();
        return it->second;
      };
      for (size_t b = 0; b < node.branches.size(); ++b) {
        std::string at = where + "/branches/" + std::to_string(b);
        const auto& branch = node.branches[b];
        clsPin* start = CheckEnd(at + "/start", branch.start, at);
        clsPin* end = CheckEnd(at + "/end", branch.end, at);
        for (clsPin* pin : {start, end}) {
          if (!pin->Part->IsClass("DOT")) continue;
          auto [it, added] = dotNode.emplace(pin->Part, n);
          if (!added && it->second != n)
            Refuse(at, "the junction dot " + pin->Part->Key + " joins the nodes " +
                           circuit_.nodes[it->second].name + " and " + node.name +
                           "; all wires at a dot belong to one node");
        }
        CheckWires(at, branch, *start, *end);
        if (!forest.Join(vertexOf(start), vertexOf(end)))
          Refuse(at, "this wire closes a loop in node " + node.name +
                         "; the wires of a node form a tree through junction dots");
        ends_.push_back({start, end});
      }
      int root = forest.Root(vertex.begin()->second);
      for (const auto& [id, v] : vertex)
        if (forest.Root(v) != root)
          Refuse(where, "the wires of node " + node.name + " are not all connected");
    }
  }

  void Build() {
    for (size_t i = 0; i < parts_.size(); ++i) {
      std::string name = parts_[i]->Key;
      if (!context_.Parts.Add(std::move(parts_[i])))
        Refuse("/parts/" + std::to_string(i) + "/name", "the model refused the name " + name);
    }
    if (options_.keepOrder) CheckOrder();
    size_t next = 0;
    for (const auto& node : circuit_.nodes) {
      auto fresh = std::make_unique<clsNode>();
      fresh->Key = node.name;
      clsNode* added = context_.Nodes.Add(std::move(fresh));
      for (const auto& branch : node.branches) {
        clsBranch& b = added->Branches.AddNew();
        b.StartPin(ends_[next].first);
        b.EndPin(ends_[next].second);
        ++next;
        for (const auto& w : branch.wires) b.Wires.Add(w[0], w[1], w[2], w[3]);
      }
    }
  }

 private:
  std::unique_ptr<clsPart> CheckPart(size_t i) {
    const PartDescription& d = circuit_.parts[i];
    std::string where = "/parts/" + std::to_string(i);
    if (!Catalogue::IsKnownClass(d.partClass)) {
      std::vector<std::string> classes(Catalogue::Classes().begin(), Catalogue::Classes().end());
      Refuse(where + "/class",
             Quoted(d.partClass) + " is not a part class (" + List(classes) + ")");
    }
    std::string cls = Catalogue::CanonicalClass(d.partClass);
    std::vector<int> rotations = Catalogue::Rotations(cls);
    if (std::find(rotations.begin(), rotations.end(), d.rotation) == rotations.end()) {
      std::vector<std::string> allowed;
      for (int r : rotations) allowed.push_back(std::to_string(r));
      Refuse(where + "/rotation", "rotation " + std::to_string(d.rotation) +
                                      " is not allowed for " + cls + " (" + List(allowed) + ")");
    }
    if (d.flipped && !Catalogue::HasMirroredSymbols(cls))
      Refuse(where + "/flipped", "only NPN and PNP transistors can be flipped");
    bool twoWay = cls == "R" || cls == "L" || cls == "C";
    if (d.reversed && !twoWay)
      Refuse(where + "/reversed", "only resistors, inductors and capacitors can be reversed");
    auto size = Catalogue::SizeOf(cls, d.rotation, d.flipped);
    for (auto [value, name] : {std::pair{d.left, "left"}, std::pair{d.top, "top"}})
      if (value < -kCoordinateLimit || value > kCoordinateLimit)
        Refuse(where + "/" + name, "lies far beyond the canvas");
    if (options_.canvasLimits && cls == "DOT") {
      // The editor joins wires with a dot wherever they run, the canvas's edges included, so
      // the symbol of a dot may overhang the canvas: only its centre must lie on it.
      const int cx = d.left + size->Width / 2, cy = d.top + size->Height / 2;
      if (cx < 0 || cx > kCanvasWidth)
        Refuse(where + "/left", "the junction dot lies beyond the canvas, which is " +
                                    std::to_string(kCanvasWidth) + " pixels wide");
      if (cy < 0 || cy > kCanvasHeight)
        Refuse(where + "/top", "the junction dot lies beyond the canvas, which is " +
                                   std::to_string(kCanvasHeight) + " pixels high");
    } else if (options_.canvasLimits) {
      if (d.left < 0 || d.left + size->Width > kCanvasWidth)
        Refuse(where + "/left", "the part reaches beyond the canvas, which is " +
                                    std::to_string(kCanvasWidth) + " pixels wide");
      if (d.top < 0 || d.top + size->Height > kCanvasHeight)
        Refuse(where + "/top", "the part reaches beyond the canvas, which is " +
                                   std::to_string(kCanvasHeight) + " pixels high");
    }
    auto part = std::make_unique<clsPart>();
    part->Key = d.name;
    part->Class(cls);
    part->Flipped(d.flipped);
    part->Rotation(d.rotation);
    part->Left = d.left;
    part->Top = d.top;
    if (d.reversed) {
      part->Rotate90();
      part->Rotate90();
    }
    CheckName(where + "/name", d.name, part.get());
    if (d.values.size() != static_cast<size_t>(part->Values.Count())) {
      std::vector<std::string> keys;
      for (const auto& v : part->Values) keys.push_back(v.Key);
      Refuse(where + "/values", "a " + cls + " part has " + std::to_string(keys.size()) +
                                    " values (" + List(keys) + "), not " +
                                    std::to_string(d.values.size()));
    }
    for (size_t k = 0; k < d.values.size(); ++k) {
      std::string at = where + "/values/" + std::to_string(k);
      clsValue& value = part->Values.Item(static_cast<int>(k) + 1);
      if (FoldCase(value.Key) != FoldCase(d.values[k].key))
        Refuse(at + "/key", "value " + std::to_string(k + 1) + " of a " + cls + " part is " +
                                Quoted(value.Key) + ", not " + Quoted(d.values[k].key));
      if (FoldCase(value.Key) == "mode") {
        std::string mode = FoldCase(d.values[k].value);
        bool ok = mode == "active" || mode == "cutoff" || (cls != "D" && mode == "saturated");
        if (!ok)
          Refuse(at + "/value", "the mode " + Quoted(d.values[k].value) + " is not one of " +
                                    (cls == "D" ? "active, cutoff" : "active, cutoff, saturated"));
      }
      value.Value = d.values[k].value;
      value.Unit = d.values[k].unit;
    }
    return part;
  }

  // Names are unique over parts and nodes together, without regard to case.
  void CheckName(const std::string& where, const std::string& name, const clsPart* part) {
    if (!rules_.IsValid(name))
      Refuse(where, Quoted(name) + " is not a valid name (a letter, then letters, digits and _)");
    bool allowed =
        part ? rules_.IsAllowedForPart(part->Class(), name) : rules_.IsAllowedForNode(name);
    if (!allowed)
      Refuse(where, Quoted(name) + " is reserved and cannot name " +
                        (part ? "a " + part->Class() + " part" : std::string("a node")));
    auto [it, added] = names_.emplace(FoldCase(name), where);
    if (!added) Refuse(where, "the name " + Quoted(name) + " is already used at " + it->second);
  }

  clsPin* CheckEnd(const std::string& where, const PinReference& ref, const std::string& branch) {
    auto found = partIndex_.find(FoldCase(ref.part));
    if (found == partIndex_.end()) {
      if (partIndex_.empty())
        for (size_t i = 0; i < circuit_.parts.size(); ++i)
          partIndex_.emplace(FoldCase(circuit_.parts[i].name), i);
      found = partIndex_.find(FoldCase(ref.part));
      if (found == partIndex_.end())
        Refuse(where + "/part", "there is no part named " + Quoted(ref.part));
    }
    clsPart& part = *parts_[found->second];
    clsPin* pin = part.Pins.Find(ref.pin);
    if (!pin) {
      std::vector<std::string> keys;
      for (const auto& p : part.Pins) keys.push_back(Quoted(p.Key));
      Refuse(where + "/pin",
             "the part " + part.Key + " has no pin " + Quoted(ref.pin) + " (" + List(keys) + ")");
    }
    auto [it, added] = pinUse_.emplace(pin, branch);
    if (!added && it->second == branch)
      Refuse(where, "a wire cannot start and end on the same pin");
    if (!added)
      Refuse(where, "the pin " + Quoted(ref.pin) + " of " + part.Key +
                        " already carries the wire " + it->second);
    return pin;
  }

  // A wire starts or ends at its pin; at a junction dot it may also start or end at the dot's
  // centre (the stub of a wire drawn from a dot, the halves of a split wire).
  static bool IsEndPoint(const clsPin& pin, Point p) {
    if (pin.CanvasPosition() == p) return true;
    return pin.Part->IsClass("DOT") && pin.Part->Center() == p;
  }

  void CheckWires(const std::string& where, const BranchDescription& branch, const clsPin& start,
                  const clsPin& end) {
    Point to = end.CanvasPosition();
    if (branch.wires.empty()) {
      bool joined = IsEndPoint(start, to) ||
                    (end.Part->IsClass("DOT") && IsEndPoint(start, end.Part->Center()));
      if (!joined)
        Refuse(where + "/wires", "no segments join the pins at " +
                                     PointText(start.CanvasPosition()) + " and " + PointText(to));
      return;
    }
    Point at{};
    for (size_t w = 0; w < branch.wires.size(); ++w) {
      const auto& s = branch.wires[w];
      std::string path = where + "/wires/" + std::to_string(w);
      for (int k = 0; k < 4; ++k) {
        int size = k % 2 == 0 ? kCanvasWidth : kCanvasHeight;
        int low = options_.canvasLimits ? -kWireMargin : -kCoordinateLimit;
        int high = options_.canvasLimits ? size + kWireMargin : kCoordinateLimit;
        if (s[k] < low || s[k] > high) Refuse(path, "the segment lies beyond the canvas");
      }
      if (s[0] != s[2] && s[1] != s[3])
        Refuse(path, "the segment is neither horizontal nor vertical");
      Point first{s[0], s[1]};
      if (w == 0 && !IsEndPoint(start, first))
        Refuse(path,
               "the wire does not start at its start pin " + PointText(start.CanvasPosition()));
      if (w > 0 && first != at)
        Refuse(path, "the segment does not start where the previous one ends " + PointText(at));
      at = Point{s[2], s[3]};
    }
    if (!IsEndPoint(end, at))
      Refuse(where + "/wires/" + std::to_string(branch.wires.size() - 1),
             "the wire does not end at its end pin " + PointText(to));
  }

  void CheckOrder() {
    for (size_t i = 0; i < circuit_.parts.size(); ++i) {
      const clsPart& placed = context_.Parts.Item(static_cast<int>(i) + 1);
      if (FoldCase(placed.Key) == FoldCase(circuit_.parts[i].name)) continue;
      size_t late = i;
      for (size_t k = i; k < circuit_.parts.size(); ++k)
        if (FoldCase(circuit_.parts[k].name) == FoldCase(placed.Key)) late = k;
      Refuse("/parts/" + std::to_string(late),
             Quoted(placed.Key) + " must come before " + Quoted(circuit_.parts[i].name) +
                 ": parts named after their class stand in ascending number");
    }
  }

  const CircuitDescription& circuit_;
  Context& context_;
  BuildOptions options_;
  NameRules rules_;
  std::vector<std::unique_ptr<clsPart>> parts_;
  std::unordered_map<std::string, std::string> names_;
  std::unordered_map<std::string, size_t> partIndex_;
  std::unordered_map<const clsPin*, std::string> pinUse_;
  std::vector<std::pair<clsPin*, clsPin*>> ends_;
};

// Whether the part's pins lie as a fresh part of its class, rotation and mirroring has them.
bool PinsAsDrawn(const clsPart& part) {
  clsPart probe;
  probe.Class(part.Class());
  probe.Flipped(part.Flipped());
  probe.Rotation(part.Rotation());
  if (probe.Pins.Count() != part.Pins.Count()) return true;
  for (int i = 1; i <= part.Pins.Count(); ++i) {
    const clsPin& a = probe.Pins.Item(i);
    const clsPin& b = part.Pins.Item(i);
    if (a.Center != b.Center || a.Orientation() != b.Orientation()) return false;
  }
  return true;
}

}  // namespace

std::optional<CircuitFileError> BuildCircuit(const CircuitDescription& circuit, Context& fresh,
                                             BuildOptions options) {
  if (fresh.Parts.Count() != 0 || fresh.Nodes.Count() != 0)
    return CircuitFileError{"", "a circuit is built into an empty schematic only"};
  Builder builder(circuit, fresh, options);
  try {
    builder.CheckParts();
    builder.CheckNodes();
    builder.Build();
  } catch (const Refusal& refusal) {
    fresh.Nodes.Clear();
    fresh.Parts.Clear();
    return refusal.error;
  }
  return std::nullopt;
}

CircuitDescription DescribeCircuit(const Context& context) {
  CircuitDescription circuit;
  for (const clsPart& part : context.Parts) {
    PartDescription d;
    d.name = part.Key;
    d.partClass = part.Class();
    d.left = part.Left;
    d.top = part.Top;
    d.rotation = part.Rotation();
    d.flipped = part.Flipped();
    d.reversed = !PinsAsDrawn(part);
    for (const clsValue& v : part.Values) d.values.push_back({v.Key, v.Value, v.Unit});
    circuit.parts.push_back(std::move(d));
  }
  for (const clsNode& node : context.Nodes) {
    NodeDescription d{node.Key, {}};
    for (const clsBranch& branch : node.Branches) {
      BranchDescription b;
      if (const clsPin* p = branch.StartPin()) b.start = {p->Part ? p->Part->Key : "", p->Key};
      if (const clsPin* p = branch.EndPin()) b.end = {p->Part ? p->Part->Key : "", p->Key};
      for (const clsWire& w : branch.Wires) b.wires.push_back({w.X1, w.Y1, w.X2, w.Y2});
      d.branches.push_back(std::move(b));
    }
    circuit.nodes.push_back(std::move(d));
  }
  return circuit;
}

std::variant<std::unique_ptr<Context>, CircuitFileError> LoadCircuitText(std::string_view text) {
  auto read = ReadCircuitJson(text);
  if (auto* error = std::get_if<CircuitFileError>(&read)) return *error;
  auto context = std::make_unique<Context>();
  if (auto error = BuildCircuit(std::get<CircuitDescription>(read), *context)) return *error;
  return context;
}

}  // namespace kes
