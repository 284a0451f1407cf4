/*
 * Tests whether the mode chosen for each diode and transistor agrees with a numeric DC solution.
 * CheckModes builds a Currents object from the solved values and calls Gather, which turns part
 * laws into current sums per node and then derives the remaining branch currents from those sums.
 * Only after that can the branch currents be read and handed, together with pin voltages, to
 * Decide, which compares them with the limits of the mode. Missing data travels through all of
 * this as an empty optional, so it leads to no check instead of a wrong verdict.
 */
#include "solve/ModeChecks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/ElementExpressions.h"
#include "analysis/ExpressionEvaluator.h"
#include "analysis/PartKind.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"

namespace kes {

namespace {

constexpr double kSaturationVoltage = 0.2;  // the collector-emitter voltage of the model
constexpr double kRounding = 1e-9;

// A branch whose current no part law gives: it flows from `from` to `to` inside the part. The
// null node is ground (every ground node is one).
struct FreeBranch {
  // Null here means ground and not a missing node, so both ends of a branch can be null.
  const clsNode* from;
  const clsNode* to;
  // Empty until the current law gives it, and still empty afterwards when the branch lies on a
  // loop or an unknown current reaches it.
  std::optional<double> current;
};

class Currents {
 public:
  Currents(const AnalysisInput& input, const std::map<std::string, double>& values)
      : input_(input), values_(values) {
    // The ground nodes are collected before any lookup because Node and Number both compare
    // against this list.
    for (const clsNode& node : input.nodes)
      if (IsGroundNode(node, input.parts)) grounds_.push_back(&node);
  }

  // An unconnected pin gives null just as a ground pin does, and V then reads 0 for it. Callers
  // therefore have to test the connection first, or an open pin would pass for a grounded one.
  const clsNode* Node(const clsPin* pin) const {
    const clsNode* node = pin && pin->Connected() ? pin->Node() : nullptr;
    if (node && std::find(grounds_.begin(), grounds_.end(), node) != grounds_.end()) return nullptr;
    return node;
  }
  std::optional<double> Value(const std::string& name) const {
    if (auto it = values_.find(name); it != values_.end()) return it->second;
    return std::nullopt;
  }
  std::optional<double> V(const clsPin* pin) const {
    const clsNode* node = Node(pin);
    return node ? Value(node->Key) : 0.0;
  }
  // A part's value by key, read as a number (a formula may name unknowns).
  std::optional<double> Number(const clsPart& part, std::string_view key) const {
    // An empty key stands for the part's first value, since items are counted from 1.
    const clsValue* value = key.empty() ? (part.Values.Count() ? &part.Values.Item(1) : nullptr)
                                        : part.Values.Find(key);
    if (!value) return std::nullopt;
    const EvaluationOutcome out =
        EvaluateExpression(value->Value, [&](std::string_view name) -> std::optional<Complex> {
          // Ground is tested before the solved values, so a formula that names a ground node reads
          // 0 even when the solution has no entry for it.
          if (const clsNode* node = input_.nodes.Find(name))
            if (std::find(grounds_.begin(), grounds_.end(), node) != grounds_.end()) return 0.0;
          if (auto v = Value(std::string(name))) return *v;
          return std::nullopt;
        });
    // A complex or infinite result is refused here, so callers only have to handle a finite real
    // number or nothing.
    if (!out.ok || out.value.imag() != 0 || !std::isfinite(out.value.real())) return std::nullopt;
    return out.value.real();
  }

  // The current from the part into the pin's node.
  void Inject(const clsPin* pin, std::optional<double> current) {
    // The first access creates a sum of 0 that counts as known, which is right for a node no part
    // has fed yet.
    Injection& in = injection_[Node(pin)];
    // One unknown contribution spoils the whole node: known is not set back to true by later
    // injections, though the sum goes on growing.
    if (!current) {
      in.known = false;
      return;
    }
    in.sum += *current;
    scale_ = std::max(scale_, std::abs(*current));
  }
  // The result is an index into branches_, which only grows, so it stays valid for diodes_,
  // saturated_ and BranchCurrent.
  std::size_t Free(const clsPin* from, const clsPin* to) {
    branches_.push_back({Node(from), Node(to), std::nullopt});
    return branches_.size() - 1;
  }

  // Every part's law, then the free branches' currents from the current law.
  void Gather() {
    // All laws must run before the first branch is solved, because a leaf's sum is only usable
    // once every part at that node has contributed.
    for (const clsPart& part : input_.parts) Law(part);
    std::vector<bool> done(branches_.size(), false);
    // Solving one leaf can turn its neighbour into a leaf, so the passes repeat until one changes
    // nothing. Branches on a loop, or on a path from ground to ground, never offer a leaf and keep
    // an empty current.
    for (bool progress = true; progress;) {
      progress = false;
      for (std::size_t b = 0; b < branches_.size(); ++b) {
        if (done[b]) continue;
        // A leaf: a node other than ground that no other open branch touches.
        for (const clsNode* end : {branches_[b].from, branches_[b].to}) {
          if (!end || Degree(end, done) != 1) continue;
          const Injection in = injection_[end];
          done[b] = progress = true;
          FreeBranch& branch = branches_[b];
          const clsNode* other = end == branch.from ? branch.to : branch.from;
          // With an unknown sum the branch is closed without a current, and the doubt moves on to
          // the other end, whose balance includes this branch.
          if (!in.known) {
            injection_[other].known = false;
            break;
          }
          // All that the parts bring into the leaf leaves through this branch.
          branch.current = end == branch.from ? in.sum : -in.sum;
          // The other end takes over the leaf's sum. For 5 V over 1 kOhm to ground, the resistor
          // injects -5 mA at the top node; the source branch runs from ground to that node, so its
          // current is 5 mA, and -5 mA is passed on to ground, where it cancels the resistor's +5
          // mA.
          injection_[other].sum += in.sum;
          break;
        }
      }
    }
    // Sums that should cancel can leave a tiny remainder, so a current within 1e-9 of the largest
    // injected one becomes exactly 0.
    for (FreeBranch& branch : branches_)
      if (branch.current && std::abs(*branch.current) <= kRounding * scale_) branch.current = 0.0;
  }
  std::optional<double> BranchCurrent(std::size_t b) const { return branches_[b].current; }
  double CurrentScale() const { return scale_; }

 private:
  struct Injection {
    double sum = 0;
    bool known = true;
  };

  // Counts only the branches not yet solved, so the degree of a node falls as its neighbours are
  // peeled away.
  std::size_t Degree(const clsNode* node, const std::vector<bool>& done) const {
    std::size_t n = 0;
    for (std::size_t b = 0; b < branches_.size(); ++b)
      if (!done[b] && (branches_[b].from == node || branches_[b].to == node)) ++n;
    return n;
  }

  void Law(const clsPart& part) {
    const PartKind kind = KindOf(part);
    const clsPin* first = part.Pins.Count() > 0 ? &part.Pins.Item(1) : nullptr;
    const clsPin* second = part.Pins.Count() > 1 ? &part.Pins.Item(2) : nullptr;
    const bool connected = part.AllPinsConnected();
    // The voltage across these parts does not tell their current, so they become free branches,
    // counted positive from the second pin to the first inside the part.
    if (IsVoltageSourceKind(kind) || kind == PartKind::L) {
      if (connected) Free(second, first);
      return;
    }
    // The current is the part's first value and runs from the first pin to the second, so it
    // enters the circuit at the second pin and is taken from the first.
    if (kind == PartKind::IDC || kind == PartKind::DCS) {
      if (!connected) return;
      const std::optional<double> z = Number(part, "");
      Inject(second, z);
      Inject(first, z ? std::optional<double>(-*z) : std::nullopt);
      return;
    }
    if (kind == PartKind::R) {
      if (!connected) return;
      const auto a = V(first), b = V(second), r = Number(part, "");
      std::optional<double> i;
      // A missing voltage or a resistance of 0 leaves the current empty, which marks both nodes as
      // unknown.
      if (a && b && r && *r != 0) i = (*a - *b) / *r;
      Inject(second, i);
      Inject(first, i ? std::optional<double>(-*i) : std::nullopt);
      return;
    }
    if (kind == PartKind::D) {
      // CheckModes looks this entry up with at(), so its condition for an active diode must stay
      // the same as this one. In other modes the diode adds no current.
      if (connected && ModeIs(part, "active")) diodes_[&part] = Free(first, second);
      return;
    }
    if (!IsTransistorKind(kind) || ModeIs(part, "cutoff")) return;
    const bool npn = kind == PartKind::NPN;
    const clsPin* e = part.Pins.Find("E");
    const clsPin* b = part.Pins.Find("B");
    const clsPin* c = part.Pins.Find("C");
    if (!e || !b || !e->Connected() || !b->Connected()) return;
    // With an open collector only the base-emitter junction can carry current. No entry is made in
    // saturated_, and CheckModes skips such a part.
    if (!c || !c->Connected()) {
      Free(npn ? b : e, npn ? e : b);
      return;
    }
    if (ModeIs(part, "saturated")) {
      // Both junction currents are counted positive in the normal direction: into base and
      // collector for an NPN, out of them for a PNP.
      const std::size_t base = Free(npn ? b : e, npn ? e : b);
      const std::size_t collector = Free(npn ? c : e, npn ? e : c);
      saturated_[&part] = {base, collector};
      return;
    }
    // In the active mode the base current is itself an unknown of the solution, and the other two
    // follow from it by Beta.
    const auto ib = Value("IB_" + part.Key);
    const auto beta = Number(part, "Beta");
    const double sign = npn ? 1 : -1;
    if (!ib || !beta) {
      for (const clsPin* pin : {e, b, c}) Inject(pin, std::nullopt);
      return;
    }
    // The three injections add up to zero. For an NPN with Beta 100 and IB 10 uA, the emitter node
    // receives 1.01 mA while the base gives 10 uA and the collector 1 mA; a PNP reverses all three
    // signs.
    Inject(e, sign * (*beta + 1) * *ib);
    Inject(b, -sign * *ib);
    Inject(c, -sign * *beta * *ib);
  }

 public:
  std::map<const clsPart*, std::size_t> diodes_;
  std::map<const clsPart*, std::pair<std::size_t, std::size_t>> saturated_;

 private:
  // Both references are kept for the life of the object, so the input and the value map must
  // outlive it.
  const AnalysisInput& input_;
  const std::map<std::string, double>& values_;
  std::vector<const clsNode*> grounds_;
  // The null key collects what flows into ground; it is never solved as a leaf.
  std::map<const clsNode*, Injection> injection_;
  std::vector<FreeBranch> branches_;
  double scale_ = 0;
};

// One quantity and its bound: at least the limit (lower) or at most it.
struct Bound {
  const char* quantity;
  std::optional<double> value;
  double limit;
  bool lower;
};

std::optional<ModeCheck> Decide(const clsPart& part, const char* mode,
                                std::initializer_list<Bound> bounds, double voltageScale,
                                double currentScale) {
  std::optional<ModeCheck> first;
  for (const Bound& bound : bounds) {
    // The bounds are taken in order: a missing value ends the check without a verdict, unless an
    // earlier bound has already failed.
    if (!bound.value) return std::nullopt;
    // The first letter of the name picks the scale: "IB", "ID" and "beta*IB-IC" are currents, the
    // others voltages. A new quantity needs a name that fits this. With a largest voltage of 10 V
    // the margin is 1e-8 V, so a VCE of 0.199999995 still meets the limit of 0.2.
    const bool current = bound.quantity[0] == 'I' || bound.quantity[0] == 'b';
    const double margin = kRounding * (current ? currentScale : voltageScale);
    const bool holds =
        bound.lower ? *bound.value >= bound.limit - margin : *bound.value <= bound.limit + margin;
    ModeCheck check{part.Key, mode, holds, bound.quantity, *bound.value, bound.limit};
    if (!holds) return check;
    if (!first) first = check;
  }
  return first;
}

}  // namespace

bool HasSemiconductors(const AnalysisInput& input) {
  for (const clsPart& part : input.parts) {
    const PartKind kind = KindOf(part);
    if (kind == PartKind::D || IsTransistorKind(kind)) return true;
  }
  return false;
}

std::vector<ModeCheck> CheckModes(const AnalysisInput& input,
                                  const std::map<std::string, double>& values) {
  Currents currents(input, values);
  currents.Gather();
  double voltageScale = 0;
  for (const clsNode& node : input.nodes)
    if (auto v = currents.Value(node.Key)) voltageScale = std::max(voltageScale, std::abs(*v));
  const double currentScale = currents.CurrentScale();
  auto Difference = [&](const clsPin* a, const clsPin* b) -> std::optional<double> {
    const auto va = currents.V(a), vb = currents.V(b);
    if (!va || !vb) return std::nullopt;
    return *va - *vb;
  };
  std::vector<ModeCheck> checks;
  for (const clsPart& part : input.parts) {
    const PartKind kind = KindOf(part);
    std::optional<ModeCheck> check;
    if (kind == PartKind::D) {
      if (!part.AllPinsConnected()) continue;
      const clsPin* anode = &part.Pins.Item(1);
      const clsPin* cathode = &part.Pins.Item(2);
      if (ModeIs(part, "active")) {
        check = Decide(part, "active",
                       {{"ID", currents.BranchCurrent(currents.diodes_.at(&part)), 0, true}},
                       voltageScale, currentScale);
      } else if (ModeIs(part, "cutoff")) {
        const auto vk = currents.Number(part, "VK");
        if (vk)
          check = Decide(part, "cutoff", {{"VD", Difference(anode, cathode), *vk, false}},
                         voltageScale, currentScale);
      }
    } else if (IsTransistorKind(kind)) {
      const bool npn = kind == PartKind::NPN;
      const clsPin* e = part.Pins.Find("E");
      const clsPin* b = part.Pins.Find("B");
      const clsPin* c = part.Pins.Find("C");
      if (!e || !b || !c || !part.AllPinsConnected()) continue;
      // Swapping the pins for a PNP makes its normal voltages positive, so the same limits serve
      // both types.
      const auto vbe = npn ? Difference(b, e) : Difference(e, b);
      const auto vce = npn ? Difference(c, e) : Difference(e, c);
      const char* vbeName = npn ? "VBE" : "VEB";
      const char* vceName = npn ? "VCE" : "VEC";
      if (ModeIs(part, "active")) {
        check = Decide(part, "active",
                       {{"IB", currents.Value("IB_" + part.Key), 0, true},
                        {vceName, vce, kSaturationVoltage, true}},
                       voltageScale, currentScale);
      } else if (ModeIs(part, "saturated")) {
        const auto [base, collector] = currents.saturated_.at(&part);
        const auto ib = currents.BranchCurrent(base), ic = currents.BranchCurrent(collector);
        const auto beta = currents.Number(part, "Beta");
        std::optional<double> excess;
        // Positive while the base current could carry more than the collector draws. With beta
        // 100, IB 50 uA and IC 3 mA the excess is 2 mA and the mode holds; with IC 6 mA it is -1
        // mA and fails.
        if (ib && ic && beta) excess = *beta * *ib - *ic;
        check = Decide(part, "saturated", {{"IB", ib, 0, true}, {"beta*IB-IC", excess, 0, true}},
                       voltageScale, currentScale);
      } else if (ModeIs(part, "cutoff")) {
        if (const auto limit = currents.Number(part, "Vbe"))
          check =
              Decide(part, "cutoff", {{vbeName, vbe, *limit, false}}, voltageScale, currentScale);
      }
    }
    if (check) checks.push_back(std::move(*check));
  }
  return checks;
}

}  // namespace kes
