/*
 * Answers questions about how a circuit hangs together: which currents meet at a node and the
 * nodes merged with it, whether a path through suitable parts joins two pins, and which part
 * closes a loop of fixed voltages. The first two walk the nodes depth first on explicit stacks, so
 * deep circuits do not use up the call stack, and share one set of node marks. Path tests clear
 * the marks when done; a current sum leaves them, so later sums skip its nodes until ClearMarks.
 * Grounds act as one node throughout. Schematic and flat circuits share the code and differ in how
 * nodes are numbered.
 */
#include "analysis/CircuitSearch.h"

#include <numeric>
#include <type_traits>

#include "analysis/ElementExpressions.h"
#include "analysis/PartKind.h"
#include "base/TextCase.h"
#include "model/FlatCircuit.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

namespace {

// Chosen at compile time, so the code for one kind of circuit may use members that the other kind
// lacks.
template <class In>
constexpr bool kFlat = std::is_same_v<In, FlatAnalysisInput>;

// The walks step end through 0 and 1 to see both ends of a branch.
template <class Branch>
auto EndOf(const Branch& b, int end) {
  return end == 0 ? b.StartPin() : b.EndPin();
}

// Accepts null, so the result of Pins.Find can be passed without a check.
template <class Pin>
bool Connected(const Pin* pin) {
  return pin && pin->Connected();
}

// The pin currents of an active transistor are set only when its three pins are connected.
template <class Part>
bool CurrentsSet(const Part& transistor) {
  return ModeIs(transistor, "active") && Connected(transistor.Pins.Find("E")) &&
         Connected(transistor.Pins.Find("B")) && Connected(transistor.Pins.Find("C"));
}

}  // namespace

// Gathers the first pin of each ground symbol, connected or not, and numbers the nodes for the
// marks. The pointers kept here tie the search to the circuit's pins and nodes staying where they
// are.
template <class In>
BasicCircuitSearch<In>::BasicCircuitSearch(const In& input)
    : parts_(input.parts), nodes_(input.nodes), dc_(input.Dc()) {
  for (const Part& part : parts_) {
    if (KindOf(part) == PartKind::GND && part.Pins.Count() > 0)
      grounds_.push_back(&part.Pins.Item(1));
  }
  nextGround_.resize(grounds_.size() + 1);
  ResetGrounds();
  const auto count = static_cast<std::size_t>(nodes_.Count());
  if constexpr (kFlat<In>) {
    // The nodes lie in one array, so a node's number is its offset from the first and needs no
    // index.
    firstNode_ = nodes_.items.data();
    processed_.assign(count, 0);
    // The pins lie in one table, from the lowest pin of any part on.
    const FlatPin* first = nullptr;
    const FlatPin* end = nullptr;
    // Parts need not come in the order of their pins, so both bounds of the table are sought over
    // all parts.
    for (const Part& part : parts_) {
      if (part.Pins.Count() == 0) continue;
      if (!first || part.Pins.begin() < first) first = part.Pins.begin();
      if (!end || part.Pins.end() > end) end = part.Pins.end();
    }
    if (first) Currents.NumberPins(first, static_cast<std::size_t>(end - first), sizeof(FlatPin));
  } else {
    nodeIndex_.Reserve(count);
    // Adding the collection's nodes first gives them the numbers below Count(). FixedVoltageLoop
    // relies on this to tell them from other nodes.
    for (const Node& node : nodes_) nodeIndex_.Add(&node);
    processed_.assign(nodeIndex_.Size(), 0);
  }
}

// Looks up without adding. In a flat circuit the node must belong to nodes_, as the number is a
// pointer difference; otherwise a node that was never added gives npos.
template <class In>
std::size_t BasicCircuitSearch<In>::FindNumber(const Node* node) const {
  if constexpr (kFlat<In>) {
    return static_cast<std::size_t>(node - firstNode_);
  } else {
    return nodeIndex_.Find(node);
  }
}

template <class In>
bool BasicCircuitSearch<In>::Live(const Pin* pin) const {
  const Node* n = pin ? pin->Node() : nullptr;
  return n && !Processed(n);
}

// An entry that points to itself is a ground not skipped yet.
template <class In>
void BasicCircuitSearch<In>::ResetGrounds() {
  for (std::size_t k = 0; k < nextGround_.size(); ++k) nextGround_[k] = k;
}

// Returns the first ground at or after k whose node is unmarked, or grounds_.size() when none is
// left. With grounds 1 and 2 dead and 3 live, a call for 1 links 1 to 2 and 2 to 3 and returns 3.
// Skips stay right only while marks are added, never removed, so clearing marks must reset them.
template <class In>
std::size_t BasicCircuitSearch<In>::NextGround(std::size_t k) {
  // A skip list over the grounds whose calls would do nothing (no node, or a marked one), with
  // path compression: each ground is skipped over at most a few times per search.
  const std::size_t n = grounds_.size();
  std::size_t j = k;
  while (j < n) {
    if (nextGround_[j] != j) {
      j = nextGround_[j];
    } else if (Live(grounds_[j])) {
      break;
    } else {
      nextGround_[j] = j + 1;
      ++j;
    }
  }
  // Second pass: every entry on the way now points straight to j, so in the example the next call
  // for 1 jumps to 3 at once.
  for (std::size_t i = k; i < j;) {
    const std::size_t next = nextGround_[i];
    nextGround_[i] = j;
    i = next;
  }
  return j;
}

// Like FindNumber, but a node reached through a pin and missing from the collection gets a new
// number and a mark slot. This can move processed_, so frames hold numbers and not pointers into
// it.
template <class In>
std::size_t BasicCircuitSearch<In>::NumberOf(const Node* node) {
  if constexpr (kFlat<In>) return FindNumber(node);
  const std::size_t k = nodeIndex_.Add(node);
  if (k >= processed_.size()) processed_.resize(k + 1, 0);
  return k;
}

// Lists each node once in marked_, so that ClearMarks touches only the nodes a search reached.
template <class In>
void BasicCircuitSearch<In>::Mark(std::size_t number) {
  if (!processed_[number]) {
    processed_[number] = 1;
    marked_.push_back(number);
  }
}

template <class In>
void BasicCircuitSearch<In>::ClearMarks() {
  for (std::size_t k : marked_) processed_[k] = 0;
  marked_.clear();
  // Grounds skipped because their nodes were marked may be live again.
  ResetGrounds();
}

// Tells whether the current sum passes through the part and treats its nodes as one, instead of
// taking a current term from it. An inductor merges only in DC, a diode only when active, a
// transistor only when saturated in DC with base and emitter connected.
template <class In>
bool BasicCircuitSearch<In>::IsMerging(const Part& part, PartKind kind) const {
  if (kind == PartKind::D) return ModeIs(part, "active");
  if (IsVoltageSourceKind(kind)) return true;
  if (kind == PartKind::L) return dc_;
  if (IsTransistorKind(kind) && dc_ && ModeIs(part, "saturated")) {
    const Pin* e = part.Pins.Find("E");
    const Pin* b = part.Pins.Find("B");
    return e && b && e->Connected() && b->Connected();
  }
  return false;
}

template <class In>
std::string BasicCircuitSearch<In>::NodeCurrentSum(const Pin* pin, const Pin* entry) {
  std::string sum;
  NodeCurrentSum(pin, entry, sum);
  return sum;
}

// Appends the current texts found at the pin's node and goes on through merging parts and grounds.
// If node A holds R1, a voltage source to B, then R3, and B holds R2, the terms come out as R1,
// R2, R3. Nothing is put between terms, so each text must bring its own sign. The sum is empty
// when the pin is null, has no node or its node is already marked.
template <class In>
void BasicCircuitSearch<In>::NodeCurrentSum(const Pin* pin, const Pin* entry, std::string& sum) {
  // The sum of a call is its terms and its calls' sums in order, so all calls append to one text.
  using Phase = typename SumFrame::Phase;
  sum.clear();
  sum.reserve(128);  // a few terms: one allocation for most nodes
  std::vector<SumFrame>& stack = sumStack_;
  stack.clear();
  // Pushing may move the stack and leave f dangling. Callers therefore advance their frame before
  // the call and do not touch f after it.
  auto call = [&](const Pin* p, const Pin* e) {
    if (!p) return;
    const Node* n = p->Node();
    if (!n) return;
    const std::size_t k = NumberOf(n);
    if (processed_[k]) return;
    stack.push_back(SumFrame{p, e, n, k});
  };
  call(pin, entry);
  while (!stack.empty()) {
    SumFrame& f = stack.back();
    if (f.phase == Phase::Merging) {
      const Part& part = *f.r->Part;
      if (f.q > part.Pins.Count()) {
        f.phase = Phase::Ends;
        continue;
      }
      const Pin* q = &part.Pins.Item(f.q++);
      // Does not turn back through the pin just crossed or the one the frame was entered from; the
      // marks stop other ways back.
      if (q != f.r && q != f.entry) call(q, f.pin);
      continue;
    }
    if (f.phase == Phase::Grounds) {
      const std::size_t g = NextGround(f.ground);
      if (g >= grounds_.size()) {
        f.phase = Phase::Ends;
        continue;
      }
      f.ground = g + 1;
      call(grounds_[g], grounds_[g]);
      continue;
    }
    if (f.branch > f.node->Branches.Count()) {
      stack.pop_back();
      continue;
    }
    const auto& b = f.node->Branches.Item(f.branch);
    const Pin* r = EndOf(b, f.end);
    // Moves on to the next end before this one is handled, because the handling may push a frame
    // or change the phase.
    if (++f.end > 1) {
      f.end = 0;
      ++f.branch;
    }
    // Set before this frame makes any call, so a loop of merging parts cannot enter the node
    // again.
    Mark(f.number);
    if (!r) continue;
    const Part& part = *r->Part;
    const PartKind kind = KindOf(part);
    // Tested before the current is read, so a merging part never adds a term of its own.
    if (IsMerging(part, kind)) {
      f.phase = Phase::Merging;
      f.r = r;
      f.q = 1;
    } else if (kind == PartKind::GND) {
      f.phase = Phase::Grounds;
      f.ground = 0;
    } else if (const std::string_view current = Currents.Of(r); !current.empty()) {
      sum += current;
    }
  }
}

// Tells whether a path that meets the part at pin p may go through it, by the rule of
// LoopTestMode. Grounds are refused in every mode because PathExists crosses them itself.
template <class In>
bool BasicCircuitSearch<In>::MayPass(const Pin& p, PartKind kind) const {
  const Part& part = *p.Part;
  switch (LoopTestMode) {
    case LoopTest::Short:
      return kind == PartKind::D || IsVoltageSourceKind(kind) || (kind == PartKind::L && dc_);
    case LoopTest::Current:
      return !(kind == PartKind::C && dc_) && kind != PartKind::GND && kind != PartKind::IDC &&
             kind != PartKind::IAC && kind != PartKind::DOT;
    case LoopTest::Junction:
      if (kind == PartKind::D) return ModeIs(part, "active");
      if (!IsTransistorKind(kind)) return false;
      // A transistor that is not cut off may be entered by base or emitter; Continues keeps the
      // path from leaving by the collector.
      return !EqualsNoCase(p.Key, "C") && !ModeIs(part, "cutoff");
    case LoopTest::Forced:
      return CarriesForcedCurrent(p, kind);
  }
  return false;
}

// Accepts parts whose current is free to adjust to what is forced on them. Current sources are
// refused, as is a capacitor in DC. An active transistor with all pins connected is entered only
// by base or emitter, and a diode must be active.
template <class In>
bool BasicCircuitSearch<In>::CarriesForcedCurrent(const Pin& p, PartKind kind) const {
  const Part& part = *p.Part;
  switch (kind) {
    case PartKind::R:
    case PartKind::L:
    case PartKind::Other:
      return true;
    case PartKind::C:
      return !dc_;
    case PartKind::GND:
    case PartKind::DOT:
      return false;
    default:
      break;
  }
  if (IsCurrentSourceKind(kind)) return false;
  if (IsTransistorKind(kind)) {
    if (IsMerging(part, kind)) return true;
    return CurrentsSet(part) && !EqualsNoCase(p.Key, "C");
  }
  return IsMerging(part, kind);
}

// Tells whether a path that entered a part at p may leave it at q; MayPass has already accepted p
// under the same LoopTestMode.
template <class In>
bool BasicCircuitSearch<In>::Continues(const Pin& p, const Pin& q) const {
  if (&q == &p) return false;
  switch (LoopTestMode) {
    case LoopTest::Junction:
      return !EqualsNoCase(q.Key, "C");
    case LoopTest::Forced:
      // Through an active transistor only between base and emitter: its collector current is
      // forced, not free.
      return !(IsTransistorKind(KindOf(*q.Part)) && ModeIs(*q.Part, "active") &&
               EqualsNoCase(q.Key, "C"));
    default:
      return true;
  }
}

// Depth-first search from the start's node to the target's under LoopTestMode, which must be set
// first. It returns as soon as the goal is met and leaves its marks, so each caller has to call
// ClearMarks. A pin without a node on either side gives false, because goal is then null and no
// visited node equals it.
template <class In>
bool BasicCircuitSearch<In>::PathExists(const Pin* start, const Pin* target) {
  enum class Phase { Ends, Part, Grounds };
  struct Frame {
    const Pin* start;
    const Node* node;
    int branch = 1;
    int end = 0;
    Phase phase = Phase::Ends;
    const Pin* p = nullptr;
    int q = 1;
    std::size_t ground = 0;
  };
  const Node* goal = target ? target->Node() : nullptr;
  std::vector<Frame> stack;
  // A call that answers at once: true when it stands on the target's node.
  auto call = [&](const Pin* from) -> bool {
    const Node* n = from ? from->Node() : nullptr;
    if (!n) return false;
    if (n == goal) return true;
    const std::size_t k = NumberOf(n);
    if (processed_[k]) return false;
    // Marked when pushed, so no node is on the stack twice and the search ends on circuits with
    // loops.
    Mark(k);
    stack.push_back(Frame{from, n});
    return false;
  };
  ResetGrounds();
  if (call(start)) return true;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.phase == Phase::Part) {
      const Part& part = *f.p->Part;
      if (f.q > part.Pins.Count()) {
        f.phase = Phase::Ends;
        continue;
      }
      const Pin* q = &part.Pins.Item(f.q++);
      if (Continues(*f.p, *q) && call(q)) return true;
      continue;
    }
    if (f.phase == Phase::Grounds) {
      std::size_t g = NextGround(f.ground);
      // The ground symbol of the end itself is not asked again; its node is this one anyway.
      while (g < grounds_.size() && grounds_[g] == f.p) g = NextGround(g + 1);
      if (g >= grounds_.size()) {
        f.phase = Phase::Ends;
        continue;
      }
      f.ground = g + 1;
      if (call(grounds_[g])) return true;
      continue;
    }
    if (f.branch > f.node->Branches.Count()) {
      stack.pop_back();
      continue;
    }
    const auto& b = f.node->Branches.Item(f.branch);
    const Pin* p = EndOf(b, f.end);
    if (++f.end > 1) {
      f.end = 0;
      ++f.branch;
    }
    // Skips the pin this node was reached by. In the first frame that is a pin of the tested part,
    // which would otherwise count as its own path: a source from A to B must not be found shorted
    // through itself.
    if (!p || p == f.start) continue;
    const PartKind kind = KindOf(*p->Part);
    if (MayPass(*p, kind)) {
      f.phase = Phase::Part;
      f.p = p;
      f.q = 1;
    } else if (kind == PartKind::GND) {
      f.phase = Phase::Grounds;
      f.p = p;
      f.ground = 0;
    }
  }
  return false;
}

// Two pins on one node are shorted without a search, and so are two pins that both have no node,
// since the null nodes compare equal.
template <class In>
bool BasicCircuitSearch<In>::PinsShorted(const Pin* a, const Pin* b) {
  if ((a ? a->Node() : nullptr) == (b ? b->Node() : nullptr)) return true;
  LoopTestMode = LoopTest::Short;
  const bool shorted = PathExists(a, b);
  ClearMarks();
  return shorted;
}

template <class In>
bool BasicCircuitSearch<In>::VoltageSourceShorted(const Part& part) {
  if (part.Pins.Count() < 2) return false;
  return PinsShorted(&part.Pins.Item(1), &part.Pins.Item(2));
}

template <class In>
bool BasicCircuitSearch<In>::CurrentSourceHasPath(const Part& part) {
  if (part.Pins.Count() < 2) return false;
  return CurrentPath(&part.Pins.Item(2), &part.Pins.Item(1), LoopTest::Current);
}

// Searches for a way around the junction, from base to emitter or from a diode's pin 2 to pin 1,
// through other junctions that are not cut off. A part that is cut off itself gives false.
template <class In>
bool BasicCircuitSearch<In>::JunctionInLoop(const Part& part) {
  LoopTestMode = LoopTest::Junction;
  bool loop = false;
  const PartKind kind = KindOf(part);
  if (IsTransistorKind(kind)) {
    if (!ModeIs(part, "cutoff")) loop = PathExists(part.Pins.Find("B"), part.Pins.Find("E"));
  } else if (kind == PartKind::D && part.Pins.Count() >= 2) {
    if (!ModeIs(part, "cutoff")) loop = PathExists(&part.Pins.Item(2), &part.Pins.Item(1));
  }
  ClearMarks();
  return loop;
}

// True also for parts that force no current, so only false says something about the circuit. An
// active transistor counts as a source from collector to emitter once its three pins are
// connected.
template <class In>
bool BasicCircuitSearch<In>::ForcedCurrentHasPath(const Part& part) {
  const PartKind kind = KindOf(part);
  const Pin* from = nullptr;
  const Pin* to = nullptr;
  if (IsCurrentSourceKind(kind) && part.Pins.Count() >= 2) {
    from = &part.Pins.Item(2);
    to = &part.Pins.Item(1);
  } else if (IsTransistorKind(kind) && CurrentsSet(part)) {
    from = part.Pins.Find("C");
    to = part.Pins.Find("E");
  } else {
    return true;
  }
  return CurrentPath(from, to, LoopTest::Forced);
}

// Needs two non-null pins, which the callers make sure of. Pins on the same node have a path at
// once; a pin without a node has none.
template <class In>
bool BasicCircuitSearch<In>::CurrentPath(const Pin* from, const Pin* to, LoopTest mode) {
  const Node* n1 = from->Node();
  const Node* n2 = to->Node();
  if (n1 && n1 == n2) return true;
  if (!n1 || !n2) return false;
  LoopTestMode = mode;
  const bool path = PathExists(from, to);
  ClearMarks();
  return path;
}

// Joins the two nodes of each part that fixes a voltage and returns the first part whose nodes
// were joined already, or nullptr. It uses its own table and leaves the marks alone.
template <class In>
const typename BasicCircuitSearch<In>::Part* BasicCircuitSearch<In>::FixedVoltageLoop() {
  // Union-find over the nodes of the collection, all grounds in one class, as is any other node.
  const auto count = static_cast<std::size_t>(nodes_.Count());
  std::vector<std::size_t> parent(count + 1);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  const std::size_t ground = count;
  auto find = [&](std::size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  auto classOf = [&](const Pin* pin) {
    const Node* n = pin ? pin->Node() : nullptr;
    const std::size_t k = n ? FindNumber(n) : PointerIndex::npos;
    // Returns ground without a search, which is right only because ground always stays the root of
    // its class.
    return k >= count ? ground : find(k);
  };
  for (const Pin* g : grounds_) {
    if (Connected(g)) parent[classOf(g)] = ground;
  }
  // Joins the nodes of a and b; true when they were joined already, the branch closing a loop.
  auto closes = [&](const Pin* a, const Pin* b) {
    const std::size_t x = classOf(a), y = classOf(b);
    if (x == y) return true;
    // Hangs the class that is not ground under the other, so ground never gets a parent. With
    // ground 5, joining 5 and 2 sets parent[2] = 5, and joining 3 and 2 sets parent[3] = 2.
    parent[x == ground ? y : x] = x == ground ? x : y;
    return false;
  };
  enum Stage { Inductors, Sources, Junctions, CollectorEmitter, Stages };
  // The order decides which part gets named. Inductors come first, so a voltage source across a DC
  // inductor is the one reported, wherever the two stand in the part list.
  for (int stage = Inductors; stage < Stages; ++stage) {
    for (const Part& part : parts_) {
      const PartKind kind = KindOf(part);
      const Pin* a = nullptr;
      const Pin* b = nullptr;
      if (kind == PartKind::L || kind == PartKind::D || IsVoltageSourceKind(kind)) {
        const Stage own = kind == PartKind::L   ? Inductors
                          : kind == PartKind::D ? Junctions
                                                : Sources;
        if (own != stage || part.Pins.Count() < 2 || !part.AllPinsConnected()) continue;
        if (kind == PartKind::L && !dc_) continue;
        if (kind == PartKind::D && !ModeIs(part, "active")) continue;
        a = &part.Pins.Item(1);
        b = &part.Pins.Item(2);
      } else if (IsTransistorKind(kind) && dc_ && !ModeIs(part, "cutoff")) {
        const Pin* e = part.Pins.Find("E");
        if (!Connected(e) || !Connected(part.Pins.Find("B"))) continue;
        // Each transistor that is not cut off joins base and emitter in this stage; a saturated
        // one also joins collector and emitter in the next.
        if (stage == Junctions) {
          a = part.Pins.Find("B");
        } else if (stage == CollectorEmitter && ModeIs(part, "saturated")) {
          a = part.Pins.Find("C");
          if (!Connected(a)) continue;
        } else {
          continue;
        }
        b = e;
      } else {
        continue;
      }
      // Inductors only join nodes; a loop made of inductors alone is not reported.
      if (closes(a, b) && stage != Inductors) return &part;
    }
  }
  return nullptr;
}

// The member bodies are in this source file, so every input type used elsewhere needs an
// instantiation here.
template class BasicCircuitSearch<AnalysisInput>;
template class BasicCircuitSearch<FlatAnalysisInput>;

}  // namespace kes
