/*
 * Turns a circuit description into a live model and a model back into a description. BuildCircuit
 * runs the three steps of Builder in a fixed order: parts, then nodes, are checked into side
 * tables, and only then is the model filled from those tables. BuildImportedCircuit takes a
 * shorter way that fills the model while it makes fewer checks. Both stop at the first fault,
 * which travels as a thrown Refusal, and both then empty the model and return the error.
 * DescribeCircuit goes the other way, and LoadCircuitText joins the JSON reader to BuildCircuit.
 */
#include "fileformat/CircuitModelIO.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "base/TextCase.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/NameRules.h"
#include "model/Catalogue.h"
#include "model/Circuit.h"
#include "model/Geometry.h"
#include "model/clsBranch.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"
#include "model/clsPin.h"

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

// Carries the error out of nested checks in one throw. BuildCircuit and BuildImportedCircuit catch
// it by this type, so code that can refuse has to run inside their try blocks; other exceptions
// pass through them.
struct Refusal {
  CircuitFileError error;
};

// Being noreturn, it lets callers go on after a failed check without an else or a return, for
// instance when they dereference a pointer just tested.
[[noreturn]] void Refuse(std::string where, std::string what) {
  throw Refusal{{std::move(where), std::move(what)}};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string PointText(Point p) {
  return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
}

// Union-find over the ends of the branches: a dot is one vertex, any other pin its own.
class Forest {
 public:
  // Each vertex starts as its own root, so each is a tree of one until Join links it.
  explicit Forest(size_t size) : parent_(size) {
    for (size_t v = 0; v < size; ++v) parent_[v] = static_cast<int>(v);
  }
  // Finds the root and shortens the way there by pointing visited vertices at their grandparent.
  // With the chain 0, 1, 2, 3 (3 the root), Root(0) links 0 to 2, steps to 2 and then to 3, so the
  // next search from 0 takes fewer steps.
  int Root(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  // False when the two were already joined: the edge would close a loop.
  bool Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return false;
    // Only roots are linked. Linking a itself, had it not been replaced by its root, would tear it
    // from the rest of its tree.
    parent_[a] = b;
    return true;
  }

 private:
  std::vector<int> parent_;
};

// Indices in paths count from 0, as JSON pointers do, while the model's collections count from 1;
// the loops below convert with + 1 at the Item calls only.
std::string PartPath(size_t i) {
  return "/parts/" + std::to_string(i);
}
std::string NodePath(size_t n) {
  return "/nodes/" + std::to_string(n);
}
std::string BranchPath(size_t n, size_t b) {
  return NodePath(n) + "/branches/" + std::to_string(b);
}
std::string WirePath(size_t n, size_t b, size_t w) {
  return BranchPath(n, b) + "/wires/" + std::to_string(w);
}

// A new part as the description has it, values aside. The class is its name, or its catalogue
// entry when the caller has found that already.
template <class Class>
std::unique_ptr<clsPart> MakePart(const PartDescription& d, const Class& cls) {
  // Rotation and mirroring are applied as given, so the caller answers for their being allowed for
  // the class. Values keep what the class gives them until the caller fills them in.
  auto part = std::make_unique<clsPart>();
  part->Key = d.name;
  part->Class(cls);
  part->Flipped(d.flipped);
  // A fresh part already stands at rotation 0 with its symbol set; most parts stay there.
  if (d.rotation != part->Rotation()) part->Rotation(d.rotation);
  part->Left = d.left;
  part->Top = d.top;
  // Comes last, so that the two turns start from the rotation set above and end there again. The
  // class is not tested here; CheckPart refuses the flag for other classes before it calls this.
  if (d.reversed) {
    part->Rotate90();
    part->Rotate90();
  }
  return part;
}

// The error texts name JSON paths; they are put together only when something is refused, since
// a large circuit has hundreds of thousands of members that are all well.
class Builder {
 public:
  // Keeps references, so the description and the model must outlive the builder. The steps run
  // once each, in the order CheckParts, CheckNodes, Build: each reads the tables filled by the one
  // before, and Build moves the parts away.
  Builder(const CircuitDescription& circuit, Circuit& model, BuildOptions options)
      : circuit_(circuit), model_(model), options_(options) {}

  // Makes and checks the parts without touching the model, then numbers their pins in one row.
  // Parts with 2, 3 and 1 pins give pinBase_ the entries 0, 2, 5, 6 and pinUse_ six unused slots.
  // All part names are registered here, so node names can be tested against them and branch ends
  // can find their parts.
  void CheckParts() {
    parts_.reserve(circuit_.parts.size());
    names_.reserve(circuit_.parts.size() + circuit_.nodes.size());
    for (size_t i = 0; i < circuit_.parts.size(); ++i) parts_.push_back(CheckPart(i));
    pinBase_.reserve(parts_.size() + 1);
    size_t pins = 0;
    for (const auto& part : parts_) {
      pinBase_.push_back(pins);
      pins += static_cast<size_t>(part->Pins.Count());
    }
    pinBase_.push_back(pins);
    pinUse_.assign(pins, kUnused);
  }

  // Checks names, ends and segments, and that the branches of a node form one tree. Each branch is
  // an edge between two vertices: an edge within one tree is a loop, and more than one root at the
  // end means separate pieces. R1 to a dot, R2 to the dot and C1 to the dot are three edges over
  // four vertices with one root, which passes in whatever order they are listed.
  void CheckNodes() {
    // Vertices: one per part (a dot's), then one per pin.
    Forest forest(parts_.size() + pinUse_.size());
    // Per part, the index of the node that first used it as a dot, or -1. One forest can serve all
    // nodes because of this: a dot stays with one node and any other pin takes one branch, so
    // trees of different nodes cannot meet.
    std::vector<int> dotNode(parts_.size(), -1);
    std::vector<int> vertices;
    size_t branchCount = 0;
    for (const auto& node : circuit_.nodes) branchCount += node.branches.size();
    ends_.reserve(branchCount);
    for (size_t n = 0; n < circuit_.nodes.size(); ++n) {
      const auto& node = circuit_.nodes[n];
      CheckName(Use{false, n}, node.name, nullptr);
      if (node.branches.empty()) Refuse(NodePath(n) + "/branches", "a node has at least one wire");
      vertices.clear();
      for (size_t b = 0; b < node.branches.size(); ++b) {
        const auto& branch = node.branches[b];
        End start = CheckEnd(n, b, "/start", branch.start);
        End end = CheckEnd(n, b, "/end", branch.end);
        // pinUse_ guards single pins only, so two nodes could meet at one dot through different
        // pins; this test stops that. It runs before Join, so that the message names both nodes.
        for (const End* e : {&start, &end}) {
          if (!e->pin->Part->IsClass("DOT")) continue;
          int& owner = dotNode[e->part];
          if (owner >= 0 && owner != static_cast<int>(n))
            Refuse(BranchPath(n, b), "the junction dot " + e->pin->Part->Key + " joins the nodes " +
                                         circuit_.nodes[static_cast<size_t>(owner)].name + " and " +
                                         node.name + "; all wires at a dot belong to one node");
          owner = static_cast<int>(n);
        }
        CheckWires(n, b, branch, *start.pin, *end.pin);
        int a = VertexOf(start), z = VertexOf(end);
        vertices.push_back(a);
        vertices.push_back(z);
        if (!forest.Join(a, z))
          Refuse(BranchPath(n, b), "this wire closes a loop in node " + node.name +
                                       "; the wires of a node form a tree through junction dots");
        // Pushed in node and branch order. Build walks the description in the same order and takes
        // these entries one by one, so the two loops must stay in step.
        ends_.push_back({start.pin, end.pin});
      }
      // There is a first vertex, since a node without branches was refused above and each branch
      // adds two.
      int root = forest.Root(vertices.front());
      for (int v : vertices)
        if (forest.Root(v) != root)
          Refuse(NodePath(n), "the wires of node " + node.name + " are not all connected");
    }
  }

  // Fills the model from the checked tables. The pins in ends_ belong to the parts handed over
  // here, so the model has to keep these very objects for the pointers to hold.
  void Build() {
    model_.Parts.Reserve(static_cast<int>(parts_.size()));
    model_.Nodes.Reserve(static_cast<int>(circuit_.nodes.size()));
    for (size_t i = 0; i < parts_.size(); ++i) {
      // Copied before the move, because parts_[i] is null afterwards and the message still needs
      // the name.
      std::string name = parts_[i]->Key;
      Added<clsPart> added = model_.Parts.Add(std::move(parts_[i]));
      if (!added) Refuse(PartPath(i) + "/name", "the model refused the name " + name);
    }
    // Has to wait until all parts are in, as it compares the order the model gave them with the
    // order of the description.
    if (options_.keepOrder) CheckOrder();
    size_t next = 0;
    for (const auto& node : circuit_.nodes) {
      auto fresh = std::make_unique<clsNode>();
      fresh->Key = node.name;
      Added<clsNode> added = model_.Nodes.Add(std::move(fresh));
      added->Branches.Reserve(static_cast<int>(node.branches.size()));
      for (const auto& branch : node.branches) {
        clsBranch& b = added->Branches.AddNew();
        b.StartPin(ends_[next].first);
        b.EndPin(ends_[next].second);
        ++next;
        b.Wires.Reserve(static_cast<int>(branch.wires.size()));
        for (const auto& w : branch.wires) b.Wires.Add(w[0], w[1], w[2], w[3]);
      }
    }
  }

 private:
  // Where a name is used: a part's or a node's name member.
  struct Use {
    // True for an index into the parts, false for one into the nodes. CheckEnd relies on it to
    // turn down a reference that names a node.
    bool part;
    size_t index;
    std::string Path() const { return (part ? PartPath(index) : NodePath(index)) + "/name"; }
  };
  // A checked branch end: the pin, its part's index and the pin's number over all parts.
  struct End {
    clsPin* pin;
    size_t part;
    size_t slot;
  };
  // All bits set, which no branch id reaches unless both its node and its branch index are
  // 0xFFFFFFFF.
  static constexpr std::uint64_t kUnused = ~std::uint64_t{0};
  // Packs the node index into the upper 32 bits and the branch index into the lower 32: node 2,
  // branch 5 gives 0x0000000200000005. CheckEnd unpacks it the same way to name the wire already
  // on a pin.
  static std::uint64_t BranchId(size_t n, size_t b) {
    return (static_cast<std::uint64_t>(n) << 32) | static_cast<std::uint64_t>(b);
  }

  // Dots use the first parts_.size() numbers, other pins the numbers after them. With 4 parts, a
  // dot at index 2 is vertex 2 and a resistor pin in slot 5 is vertex 9, so the two ranges never
  // overlap.
  int VertexOf(const End& e) const {
    bool dot = e.pin->Part->IsClass("DOT");
    return static_cast<int>(dot ? e.part : parts_.size() + e.slot);
  }

  // Checks one part and returns it built, with its values filled in. The order matters: the class
  // comes first because the allowed rotations, the mirroring and the size all depend on it, and
  // the part is made only when these are in order.
  std::unique_ptr<clsPart> CheckPart(size_t i) {
    const PartDescription& d = circuit_.parts[i];
    if (!Catalogue::IsKnownClass(d.partClass)) {
      std::vector<std::string> classes(Catalogue::Classes().begin(), Catalogue::Classes().end());
      Refuse(PartPath(i) + "/class",
             Quoted(d.partClass) + " is not a part class (" + List(classes) + ")");
    }
    // The comparisons with "R", "D" or "DOT" below are exact, so they use the catalogue's spelling
    // and not the description's.
    std::string cls = Catalogue::CanonicalClass(d.partClass);
    std::vector<int> rotations = Catalogue::Rotations(cls);
    if (std::find(rotations.begin(), rotations.end(), d.rotation) == rotations.end()) {
      std::vector<std::string> allowed;
      for (int r : rotations) allowed.push_back(std::to_string(r));
      Refuse(PartPath(i) + "/rotation", "rotation " + std::to_string(d.rotation) +
                                            " is not allowed for " + cls + " (" + List(allowed) +
                                            ")");
    }
    if (d.flipped && !Catalogue::HasMirroredSymbols(cls))
      Refuse(PartPath(i) + "/flipped", "only NPN and PNP transistors can be flipped");
    bool twoWay = cls == "R" || cls == "L" || cls == "C";
    if (d.reversed && !twoWay)
      Refuse(PartPath(i) + "/reversed", "only resistors, inductors and capacitors can be reversed");
    // The result is dereferenced below without a test, so the checks of class, rotation and
    // mirroring have to stay above this call.
    auto size = Catalogue::SizeOf(cls, d.rotation, d.flipped);
    // Applies even when canvasLimits is off, and comes before the sums of position and size below,
    // which it keeps within the range of int.
    for (auto [value, name] : {std::pair{d.left, "left"}, std::pair{d.top, "top"}})
      if (value < -kCoordinateLimit || value > kCoordinateLimit)
        Refuse(PartPath(i) + "/" + name, "lies far beyond the canvas");
    if (options_.canvasLimits && cls == "DOT") {
      // The editor joins wires with a dot wherever they run, the margin beyond the canvas's
      // edges included, so the symbol of a dot may overhang the canvas: only its centre must lie
      // where a wire may.
      const int cx = d.left + size->Width / 2, cy = d.top + size->Height / 2;
      // Both bounds are allowed. For a dot symbol 8 pixels wide, left = -36 puts the centre at -32
      // and passes, while -37 puts it at -33 and is refused.
      if (cx < -kWireMargin || cx > kCanvasWidth + kWireMargin)
        Refuse(PartPath(i) + "/left", "the junction dot lies beyond the canvas, which is " +
                                          std::to_string(kCanvasWidth) + " pixels wide");
      if (cy < -kWireMargin || cy > kCanvasHeight + kWireMargin)
        Refuse(PartPath(i) + "/top", "the junction dot lies beyond the canvas, which is " +
                                         std::to_string(kCanvasHeight) + " pixels high");
    } else if (options_.canvasLimits) {
      // A part may touch the right edge: left + Width equal to kCanvasWidth passes.
      if (d.left < 0 || d.left + size->Width > kCanvasWidth)
        Refuse(PartPath(i) + "/left", "the part reaches beyond the canvas, which is " +
                                          std::to_string(kCanvasWidth) + " pixels wide");
      if (d.top < 0 || d.top + size->Height > kCanvasHeight)
        Refuse(PartPath(i) + "/top", "the part reaches beyond the canvas, which is " +
                                         std::to_string(kCanvasHeight) + " pixels high");
    }
    std::unique_ptr<clsPart> part = MakePart(d, cls);
    // Needs the finished part, because which names are reserved depends on its class. It also
    // registers the name for the lookups in CheckEnd.
    CheckName(Use{true, i}, d.name, part.get());
    if (d.values.size() != static_cast<size_t>(part->Values.Count())) {
      std::vector<std::string> keys;
      for (const auto& v : part->Values) keys.push_back(v.Key);
      Refuse(PartPath(i) + "/values", "a " + cls + " part has " + std::to_string(keys.size()) +
                                          " values (" + List(keys) + "), not " +
                                          std::to_string(d.values.size()));
    }
    // Values are matched by position and their keys must agree apart from case, so a list in
    // another order is refused. Item counts from 1, the path from 0: k = 0 reads Item(1) and is
    // reported as "/values/0".
    for (size_t k = 0; k < d.values.size(); ++k) {
      auto at = [&] { return PartPath(i) + "/values/" + std::to_string(k); };
      clsValue& value = part->Values.Item(static_cast<int>(k) + 1);
      if (!EqualsNoCase(value.Key, d.values[k].key))
        Refuse(at() + "/key", "value " + std::to_string(k + 1) + " of a " + cls + " part is " +
                                  Quoted(value.Key) + ", not " + Quoted(d.values[k].key));
      // Only the comparison uses the folded text; the mode is stored as the description spells it.
      // A diode has no saturated mode.
      if (EqualsNoCase(value.Key, "mode")) {
        std::string mode = FoldCase(d.values[k].value);
        bool ok = mode == "active" || mode == "cutoff" || (cls != "D" && mode == "saturated");
        if (!ok)
          Refuse(at() + "/value",
                 "the mode " + Quoted(d.values[k].value) + " is not one of " +
                     (cls == "D" ? "active, cutoff" : "active, cutoff, saturated"));
      }
      value.Value = d.values[k].value;
      value.Unit = d.values[k].unit;
    }
    return part;
  }

  // Names are unique over parts and nodes together, without regard to case.
  void CheckName(Use use, const std::string& name, const clsPart* part) {
    // Validity is tested first, then reserved names, then duplicates, so a malformed name is never
    // entered in names_. A null part means that the name is a node's.
    if (!rules_.IsValid(name))
      Refuse(use.Path(),
             Quoted(name) + " is not a valid name (a letter, then letters, digits and _)");
    bool allowed =
        part ? rules_.IsAllowedForPart(part->Class(), name) : rules_.IsAllowedForNode(name);
    if (!allowed)
      Refuse(use.Path(), Quoted(name) + " is reserved and cannot name " +
                             (part ? "a " + part->Class() + " part" : std::string("a node")));
    // emplace leaves an existing entry alone, so on a clash it->second is still the first use.
    // With parts "R1" and "r1" at indices 0 and 1, the second is refused at /parts/1/name and the
    // message points to /parts/0/name.
    auto [it, added] = names_.emplace(FoldCase(name), use);
    if (!added)
      Refuse(use.Path(), "the name " + Quoted(name) + " is already used at " + it->second.Path());
  }

  // Resolves a reference to a pin and claims that pin for the branch. It changes pinUse_, so it
  // must be called just once per end; side is "/start" or "/end" and completes the path of an
  // error.
  End CheckEnd(size_t n, size_t b, const char* side, const PinReference& ref) {
    auto where = [&] { return BranchPath(n, b) + side; };
    auto found = names_.find(FoldCase(ref.part));
    if (found == names_.end() || !found->second.part)
      Refuse(where() + "/part", "there is no part named " + Quoted(ref.part));
    size_t index = found->second.index;
    clsPart& part = *parts_[index];
    clsPin* pin = part.Pins.Find(ref.pin);
    if (!pin) {
      std::vector<std::string> keys;
      for (const auto& p : part.Pins) keys.push_back(Quoted(p.Key));
      Refuse(where() + "/pin",
             "the part " + part.Key + " has no pin " + Quoted(ref.pin) + " (" + List(keys) + ")");
    }
    // PositionOf counts from 1, hence the - 1. If the part's first pin has number 2, its second
    // pin gets slot 2 + 2 - 1 = 3.
    size_t slot = pinBase_[index] + static_cast<size_t>(part.Pins.PositionOf(*pin) - 1);
    std::uint64_t& use = pinUse_[slot];
    std::uint64_t branch = BranchId(n, b);
    // The start has claimed its pin by the time the end is checked, so finding this branch's own
    // id means both ends name one pin. This must precede the next test, which would report the
    // wire as a clash with itself.
    if (use == branch) Refuse(where(), "a wire cannot start and end on the same pin");
    if (use != kUnused)
      Refuse(where(), "the pin " + Quoted(ref.pin) + " of " + part.Key +
                          " already carries the wire " +
                          BranchPath(static_cast<size_t>(use >> 32), use & 0xffffffffu));
    use = branch;
    return {pin, index, slot};
  }

  // A wire starts or ends at its pin; at a junction dot it may also start or end at the dot's
  // centre (the stub of a wire drawn from a dot, the halves of a split wire).
  static bool IsEndPoint(const clsPin& pin, Point p) {
    if (pin.CanvasPosition() == p) return true;
    return pin.Part->IsClass("DOT") && pin.Part->Center() == p;
  }

  // Follows the segments from pin to pin: each must be in range, run straight along one axis and
  // begin where the last one ended.
  void CheckWires(size_t n, size_t b, const BranchDescription& branch, const clsPin& start,
                  const clsPin& end) {
    Point to = end.CanvasPosition();
    // A branch may have no segments when its ends already meet: both pins at one point, or a pin
    // and a dot's centre, whichever side the dot is on.
    if (branch.wires.empty()) {
      bool joined = IsEndPoint(start, to) ||
                    (end.Part->IsClass("DOT") && IsEndPoint(start, end.Part->Center()));
      if (!joined)
        Refuse(BranchPath(n, b) + "/wires", "no segments join the pins at " +
                                                PointText(start.CanvasPosition()) + " and " +
                                                PointText(to));
      return;
    }
    // End of the previous segment. The first segment is compared with the start pin instead, so
    // the initial value is never used.
    Point at{};
    for (size_t w = 0; w < branch.wires.size(); ++w) {
      const auto& s = branch.wires[w];
      // Even k are x coordinates, measured against the width, and odd k are y coordinates,
      // measured against the height.
      for (int k = 0; k < 4; ++k) {
        int size = k % 2 == 0 ? kCanvasWidth : kCanvasHeight;
        int low = options_.canvasLimits ? -kWireMargin : -kCoordinateLimit;
        int high = options_.canvasLimits ? size + kWireMargin : kCoordinateLimit;
        if (s[k] < low || s[k] > high)
          Refuse(WirePath(n, b, w), "the segment lies beyond the canvas");
      }
      // One pair of coordinates must be equal: [10, 20, 10, 50] is vertical and passes, [10, 20,
      // 30, 50] is refused. A segment of zero length passes too.
      if (s[0] != s[2] && s[1] != s[3])
        Refuse(WirePath(n, b, w), "the segment is neither horizontal nor vertical");
      Point first{s[0], s[1]};
      if (w == 0 && !IsEndPoint(start, first))
        Refuse(WirePath(n, b, w),
               "the wire does not start at its start pin " + PointText(start.CanvasPosition()));
      if (w > 0 && first != at)
        Refuse(WirePath(n, b, w),
               "the segment does not start where the previous one ends " + PointText(at));
      at = Point{s[2], s[3]};
    }
    if (!IsEndPoint(end, at))
      Refuse(WirePath(n, b, branch.wires.size() - 1),
             "the wire does not end at its end pin " + PointText(to));
  }

  // Looks for the first position where the model's order departs from the description's and blames
  // the entry that stands too late. If the description lists R2, R1 and the model puts R1 first,
  // then i = 0 and late = 1, and the error at /parts/1 says that "R1" must come before "R2".
  void CheckOrder() {
    for (size_t i = 0; i < circuit_.parts.size(); ++i) {
      const clsPart& placed = model_.Parts.Item(static_cast<int>(i) + 1);
      if (EqualsNoCase(placed.Key, circuit_.parts[i].name)) continue;
      size_t late = i;
      // Starting at i is enough, since all earlier positions matched and names are unique.
      for (size_t k = i; k < circuit_.parts.size(); ++k)
        if (EqualsNoCase(circuit_.parts[k].name, placed.Key)) late = k;
      Refuse(PartPath(late), Quoted(placed.Key) + " must come before " +
                                 Quoted(circuit_.parts[i].name) +
                                 ": parts named after their class stand in ascending number");
    }
  }

  const CircuitDescription& circuit_;
  Circuit& model_;
  BuildOptions options_;
  NameRules rules_;
  // Same indices as circuit_.parts. The builder owns the parts until Build moves them into the
  // model, so a refusal during the checks simply drops them.
  std::vector<std::unique_ptr<clsPart>> parts_;
  // Folded names of parts and nodes, where they are used.
  std::unordered_map<std::string, Use> names_;
  // Per part, the number of its first pin over all parts; one more entry holds the total.
  std::vector<size_t> pinBase_;
  // Per pin over all parts, the branch that ends on it (node and branch index), or kUnused.
  std::vector<std::uint64_t> pinUse_;
  // Start and end pin of each branch, in node and branch order. The pointers do not own the pins.
  std::vector<std::pair<clsPin*, clsPin*>> ends_;
};

// Whether the part's pins lie as a fresh part of its class, rotation and mirroring has them.
bool PinsAsDrawn(const clsPart& part) {
  // The probe is given no position, so the comparison depends on Center being measured within the
  // part and not on the canvas.
  clsPart probe;
  probe.Class(part.Class());
  probe.Flipped(part.Flipped());
  probe.Rotation(part.Rotation());
  // Without a pin for pin match there is nothing to compare, and the part counts as not reversed.
  if (probe.Pins.Count() != part.Pins.Count()) return true;
  for (int i = 1; i <= part.Pins.Count(); ++i) {
    const clsPin& a = probe.Pins.Item(i);
    const clsPin& b = part.Pins.Item(i);
    if (a.Center != b.Center || a.Orientation() != b.Orientation()) return false;
  }
  return true;
}

}  // namespace

std::optional<CircuitFileError> BuildCircuit(const CircuitDescription& circuit, Circuit& fresh,
                                             BuildOptions options) {
  // Required because a refusal clears the whole model, which would also take away whatever was
  // there before.
  if (fresh.Parts.Count() != 0 || fresh.Nodes.Count() != 0)
    return CircuitFileError{"", "a circuit is built into an empty schematic only"};
  Builder builder(circuit, fresh, options);
  try {
    builder.CheckParts();
    builder.CheckNodes();
    builder.Build();
  } catch (const Refusal& refusal) {
    // Nodes go first, since their branches refer to pins that the parts own. There is something to
    // clear only when Build itself refused; the checks leave the model untouched.
    fresh.Nodes.Clear();
    fresh.Parts.Clear();
    return refusal.error;
  }
  return std::nullopt;
}

namespace {

// Adds parts and nodes straight to the model and checks just the classes, the values' count and
// keys, the names as the model accepts them, and the pins. Rotations, mirroring, positions,
// segments and the tree shape of nodes are not tested, so it is a precondition that the
// description has them right. All parts go in before the first node, because branch ends are
// looked up in the model.
void BuildTrusted(const CircuitDescription& circuit, Circuit& fresh) {
  fresh.Parts.Reserve(static_cast<int>(circuit.parts.size()));
  fresh.Nodes.Reserve(static_cast<int>(circuit.nodes.size()));
  for (size_t i = 0; i < circuit.parts.size(); ++i) {
    const PartDescription& d = circuit.parts[i];
    const Catalogue::ClassEntry* cls = Catalogue::FindClass(d.partClass);
    if (!cls) Refuse(PartPath(i) + "/class", Quoted(d.partClass) + " is not a part class");
    std::unique_ptr<clsPart> part = MakePart(d, *cls);
    if (d.values.size() != static_cast<size_t>(part->Values.Count()))
      Refuse(PartPath(i) + "/values", "a " + part->Class() + " part has " +
                                          std::to_string(part->Values.Count()) + " values");
    for (size_t k = 0; k < d.values.size(); ++k) {
      clsValue& value = part->Values.Item(static_cast<int>(k) + 1);
      if (!EqualsNoCase(value.Key, d.values[k].key))
        Refuse(PartPath(i) + "/values/" + std::to_string(k) + "/key",
               "value " + std::to_string(k + 1) + " of a " + part->Class() + " part is " +
                   Quoted(value.Key) + ", not " + Quoted(d.values[k].key));
      value.Value = d.values[k].value;
      value.Unit = d.values[k].unit;
    }
    Added<clsPart> added = fresh.Parts.Add(std::move(part));
    if (!added) Refuse(PartPath(i) + "/name", "the model refused the name " + d.name);
  }
  auto pinOf = [&](size_t n, size_t b, const char* side, const PinReference& ref) -> clsPin& {
    clsPart* part = fresh.Parts.Find(ref.part);
    // A missing part gives a null pin too, so one test covers both cases, and part is known to be
    // set in the message further down.
    clsPin* pin = part ? part->Pins.Find(ref.pin) : nullptr;
    if (!pin)
      Refuse(BranchPath(n, b) + side,
             "there is no pin " + Quoted(ref.pin) + " of a part named " + Quoted(ref.part));
    // Takes the place of Builder's pinUse_ table: it relies on a pin knowing its branch once
    // StartPin or EndPin has been given it.
    if (pin->Branch)
      Refuse(BranchPath(n, b) + side,
             "the pin " + Quoted(ref.pin) + " of " + part->Key + " already carries a wire");
    return *pin;
  };
  for (size_t n = 0; n < circuit.nodes.size(); ++n) {
    const NodeDescription& node = circuit.nodes[n];
    auto made = std::make_unique<clsNode>();
    made->Key = node.name;
    Added<clsNode> added = fresh.Nodes.Add(std::move(made));
    if (!added) Refuse(NodePath(n) + "/name", "the model refused the name " + node.name);
    added->Branches.Reserve(static_cast<int>(node.branches.size()));
    for (size_t b = 0; b < node.branches.size(); ++b) {
      const BranchDescription& branch = node.branches[b];
      clsBranch& madeBranch = added->Branches.AddNew();
      // The start is attached before the end is looked up, so a branch naming the same pin twice
      // is caught by the test in pinOf.
      madeBranch.StartPin(&pinOf(n, b, "/start", branch.start));
      madeBranch.EndPin(&pinOf(n, b, "/end", branch.end));
      madeBranch.Wires.Reserve(static_cast<int>(branch.wires.size()));
      for (const auto& w : branch.wires) madeBranch.Wires.Add(w[0], w[1], w[2], w[3]);
    }
  }
}

}  // namespace

// Shares BuildCircuit's contract: the model must be empty at the start and is empty again after a
// refusal, whose error is returned; nullopt means it was built.
std::optional<CircuitFileError> BuildImportedCircuit(const CircuitDescription& circuit,
                                                     Circuit& fresh) {
  if (fresh.Parts.Count() != 0 || fresh.Nodes.Count() != 0)
    return CircuitFileError{"", "a circuit is built into an empty schematic only"};
  try {
    BuildTrusted(circuit, fresh);
  } catch (const Refusal& refusal) {
    fresh.Nodes.Clear();
    fresh.Parts.Clear();
    return refusal.error;
  }
  return std::nullopt;
}

// Reads parts, values, nodes, branches and segments in the model's own order, which is the order
// CheckOrder compares with when the description is built again. The model is not changed.
CircuitDescription DescribeCircuit(const Circuit& model) {
  CircuitDescription circuit;
  for (const clsPart& part : model.Parts) {
    PartDescription d;
    d.name = part.Key;
    d.partClass = part.Class();
    d.left = part.Left;
    d.top = part.Top;
    d.rotation = part.Rotation();
    d.flipped = part.Flipped();
    // The model keeps no such flag that is read here; it is worked out by comparing the pins with
    // those of a fresh part.
    d.reversed = !PinsAsDrawn(part);
    for (const clsValue& v : part.Values) d.values.push_back({v.Key, v.Value, v.Unit});
    circuit.parts.push_back(std::move(d));
  }
  for (const clsNode& node : model.Nodes) {
    NodeDescription d{node.Key, {}};
    for (const clsBranch& branch : node.Branches) {
      BranchDescription b;
      // An end without a pin leaves both strings of the reference empty; a pin without a part
      // still gives its key.
      if (const clsPin* p = branch.StartPin()) b.start = {p->Part ? p->Part->Key : "", p->Key};
      if (const clsPin* p = branch.EndPin()) b.end = {p->Part ? p->Part->Key : "", p->Key};
      for (const clsWire& w : branch.Wires) b.wires.push_back({w.X1, w.Y1, w.X2, w.Y2});
      d.branches.push_back(std::move(b));
    }
    circuit.nodes.push_back(std::move(d));
  }
  return circuit;
}

// Shape errors from the reader and content errors from the builder come back in the same form.
// BuildCircuit runs with its default options, and on failure the new circuit is destroyed with its
// pointer.
std::variant<std::unique_ptr<Circuit>, CircuitFileError> LoadCircuitText(std::string_view text) {
  auto read = ReadCircuitJson(text);
  if (auto* error = std::get_if<CircuitFileError>(&read)) return *error;
  auto circuit = std::make_unique<Circuit>();
  if (auto error = BuildCircuit(std::get<CircuitDescription>(read), *circuit)) return *error;
  return circuit;
}

}  // namespace kes
