/*
 * Turns a circuit into the opening symbol line of a script and a list of equations as quoted text.
 * A run first declares node and part symbols, then treats the parts one after another: a part
 * either adds a voltage equation or leaves signed current texts on its pins. Once the checks that
 * look across the parts have passed, the current texts are summed node by node into equations
 * equal to zero. The search object is shared by the caller and the run and holds the pin currents.
 * A refusal at any point empties the script and the equations and leaves just a message.
 */
#include "analysis/EquationGathering.h"

#include <string_view>

#include "analysis/CircuitSearch.h"
#include "analysis/ElementExpressions.h"
#include "analysis/MatlabScript.h"
#include "analysis/PartKind.h"
#include "analysis/ValueGrammar.h"
#include "base/TextCase.h"
#include "model/FlatCircuit.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

namespace {

// Keeps the two keys next to the texts they resolve to, so a caller can tell which refusal it got
// without comparing translated text.
template <class In>
AnalysisMessage Refusal(const In& input, const std::string& before, const char* promptKey,
                        const char* titleKey) {
  AnalysisMessage m;
  m.promptKey = promptKey;
  m.titleKey = titleKey;
  m.text = before + input.Text(promptKey);
  m.title = input.Text(titleKey);
  m.icon = MsgIcon::None;
  return m;
}

// Appends the pieces to out, which is sized once.
template <class... Pieces>
void AppendAll(std::string& out, const Pieces&... pieces) {
  // Adding up the sizes first means one allocation at most for the whole append. The pieces must
  // not view out itself, since growing it would leave them dangling.
  out.reserve(out.size() + (std::string_view(pieces).size() + ...));
  (out.append(std::string_view(pieces)), ...);
}

// Replaces the text of out, keeping its storage.
template <class... Pieces>
void SetText(std::string& out, const Pieces&... pieces) {
  // The text is cleared before the pieces are read, so a piece that refers to out would already be
  // empty.
  out.clear();
  AppendAll(out, pieces...);
}

template <class... Pieces>
std::string Concat(const Pieces&... pieces) {
  std::string out;
  AppendAll(out, pieces...);
  return out;
}

// "'" + left + " = " + right + "';", the form of every equation.
std::string Equation(std::string_view left, std::string_view right) {
  return Concat("'", left, " = ", right, "';");
}

// The equation "'" + a + " - " + b + " = " + right + "';" of a difference of two voltages.
std::string Difference(std::string_view a, std::string_view b, std::string_view right) {
  return Concat("'", a, " - ", b, " = ", right, "';");
}

// Serves a single run: the outcome is moved out at the end, and the script text is written
// straight into the caller's string. Treat and the helpers it calls return false once Stop has
// filled in the message, and Run then returns at once.
template <class In>
class Gatherer {
 public:
  using Part = typename In::Pieces::Part;
  using Pin = typename In::Pieces::Pin;
  using Node = typename In::Pieces::Node;
  using Value = typename In::Pieces::Value;

  Gatherer(const In& input, BasicCircuitSearch<In>& search, const GroundNodes& grounds,
           std::string& code)
      : in_(input), search_(search), grounds_(grounds), code_(code) {
    numeric_ = input.numeric;
    dc_ = input.Dc();
  }

  GatherOutcome Run() {
    code_ = std::string("clear all") + kLineEnd + "syms s t ";
    bool groundFound = false;
    // Ground nodes get no symbol because V writes them as the number 0. Meeting one of them here
    // also proves that the circuit has a reference.
    for (const Node& node : in_.nodes) {
      if (grounds_.count(&node)) {
        groundFound = true;
      } else {
        AppendAll(code_, node.Key, " ");
      }
    }
    if (!groundFound) {
      Stop(Refusal(in_, "", "noGround_MsgBox_Prompt", "noGround_MsgBox_Title"));
      return std::move(out_);
    }

    // Room for a current on every pin but those of ground symbols and dots, which carry none.
    std::size_t pins = 0;
    // The declarations continue the "syms" line, so they must all be written before the line end
    // that follows this loop.
    for (const Part& part : in_.parts) {
      const PartKind kind = Declare(part);
      if (kind != PartKind::GND && kind != PartKind::DOT)
        pins += static_cast<std::size_t>(part.Pins.Count());
    }
    search_.Currents.Reserve(pins);
    code_ += kLineEnd;

    // Every part must be treated before any node is summed, since a node's sum draws on the
    // currents that its parts set on their pins.
    for (const Part& part : in_.parts) {
      treated_ = &part;
      if (!Treat(part)) return std::move(out_);
    }
    if (!TreatWhole()) return std::move(out_);

    // The text of this sum is not read. The call is made for its effect on the search, which the
    // next loop consults through Processed, and one connected ground symbol is enough.
    for (const Part& part : in_.parts) {
      if (KindOf(part) == PartKind::GND && part.AllPinsConnected() && part.Pins.Count() > 0) {
        const Pin* pin = &part.Pins.Item(1);
        search_.NodeCurrentSum(pin, pin, scratch_);
        break;
      }
    }
    for (const Node& node : in_.nodes) {
      if (search_.Processed(&node) || node.Branches.Count() == 0) continue;
      const Pin* start = node.Branches.Item(1).StartPin();
      search_.NodeCurrentSum(start, start, scratch_);
      // Drops a leading plus: " + (a - b)/R1 - I1" becomes "(a - b)/R1 - I1". A leading minus
      // stays, as it changes the value. The view points into scratch_, so it must be used before
      // the next sum overwrites it.
      const std::string_view sum =
          std::string_view(scratch_).substr(scratch_.compare(0, 3, " + ") == 0 ? 3 : 0);
      out_.PendingEquations.push_back(Equation(sum, "0"));
      // One origin goes with each equation at the same index: a node's key here, a part's key in
      // Add. The two lists must grow and be cleared together.
      out_.origins.push_back({nullptr, &node.Key});
    }
    // out_ is a member, so without the move the return would copy every equation.
    return std::move(out_);
  }

 private:
  void Stop(AnalysisMessage message) {
    code_.clear();
    out_.stopped = true;
    out_.message = std::move(message);
    out_.PendingEquations.clear();
    out_.origins.clear();
  }
  // Gives false so that a check can stop the run and leave its own method in one return statement.
  bool Refuse(const std::string& before, const char* promptKey, const char* titleKey) {
    Stop(Refusal(in_, before, promptKey, titleKey));
    return false;
  }

  // A view into the node's key, which outlives the run.
  std::string_view V(const Pin* pin) const {
    const Node* node = pin ? pin->Node() : nullptr;
    if (!node) return {};
    // Ground is written as a number, so a part between ground and N1 yields a text such as "N1 -
    // 0".
    return grounds_.count(node) ? std::string_view("0") : std::string_view(node->Key);
  }
  void Add(std::string equation) {
    out_.PendingEquations.push_back(std::move(equation));
    out_.origins.push_back({&treated_->Key, nullptr});
  }

  // Declares the part's unknowns and parameters; gives its kind.
  PartKind Declare(const Part& part) {
    // In numeric mode the parameter symbols are left out, but the unknowns vk_ and IB_ are still
    // declared. An active transistor Q1 gives "B_Q1 VA_Q1 IB_Q1 " in symbolic mode and just "IB_Q1
    // " in numeric mode.
    const PartKind kind = KindOf(part);
    switch (kind) {
      case PartKind::R:
      case PartKind::L:
      case PartKind::C:
      case PartKind::VDC:
      case PartKind::VAC:
      case PartKind::IDC:
      case PartKind::IAC:
        if (!numeric_) (code_ += part.Key) += ' ';
        break;
      case PartKind::D:
        ((code_ += "vk_") += part.Key) += ' ';
        break;
      case PartKind::NPN:
      case PartKind::PNP:
        if (!ModeIs(part, "active")) break;
        if (!numeric_) ((((code_ += "B_") += part.Key) += " VA_") += part.Key) += ' ';
        ((code_ += "IB_") += part.Key) += ' ';
        break;
      default:
        break;
    }
    return kind;
  }

  // Every value must read as an expression of the values' grammar, whatever the mode: the
  // symbolic engine evaluates what it parses. The equations get the texts rebuilt by the
  // reading (texts_, by the part's value order), never the stored ones.
  bool SafeValues(const Part& part) {
    // texts_ is reused from part to part, and its index follows the order of the part's values,
    // which sVal and ValueText rely on when they look a value up.
    texts_.resize(static_cast<std::size_t>(part.Values.Count()));
    std::size_t k = 0;
    for (const Value& value : part.Values) {
      std::string& text = texts_[k++];
      ValueReading reading;
      if (EqualsNoCase(value.Key, "Mode")) {
        // A mode is compared, never written: only the words of the modes pass.
        reading = ReadMode(value.Value);
        text = value.Value;
      } else {
        reading = ReadValue(value.Value, knownName_, text);
      }
      // The first faulty value ends the run, so the message names one fault even if the part has
      // several.
      if (reading.fault == ValueFault::None) continue;
      const char* prompt = reading.fault == ValueFault::Character ? "UnsafeValue_MsgBox_Prompt"
                           : reading.fault == ValueFault::Name    ? "UnsafeName_MsgBox_Prompt"
                                                                  : "UnsafeSyntax_MsgBox_Prompt";
      AnalysisMessage m = Refusal(in_, part.Key + ": ", prompt, "MathImpasse_MsgBox_title");
      m.text += " " + ShownFault(reading);
      Stop(std::move(m));
      return false;
    }
    return true;
  }

  static ValueReading ReadMode(const std::string& mode) {
    for (const char* word : {"active", "cutoff", "saturated"}) {
      if (EqualsNoCase(mode, word)) return {};
    }
    // The mode is already rejected here; this reading only decides which fault to report. A bad
    // character keeps its own reading, while anything else, even a well-formed expression such as
    // "1+2", is reported as an unknown name.
    std::string unused;
    ValueReading reading = ReadValue(mode, nullptr, unused);
    if (reading.fault == ValueFault::Character) return reading;
    return {ValueFault::Name, mode, 0};
  }

  // The names a value may use: those of the nodes and parts, and the unknowns and parameters
  // the script declares for diodes and transistors; without regard to case, as the names are
  // unique.
  bool IsKnownName(std::string_view name) const {
    if (in_.nodes.Find(name) || in_.parts.Find(name)) return true;
    for (const char* prefix : {"vk_", "B_", "VA_", "IB_"}) {
      const std::string_view p(prefix);
      // A bare prefix is no name. For "vk_D1" the rest, "D1", must be a part and a diode, so
      // "vk_R1" is refused when R1 is a resistor.
      if (name.size() == p.size() || !StartsWithNoCase(name, p)) continue;
      const Part* part = in_.parts.Find(name.substr(p.size()));
      if (!part) continue;
      const PartKind kind = KindOf(*part);
      if (p == "vk_" ? kind == PartKind::D : IsTransistorKind(kind)) return true;
    }
    return false;
  }

  // True means the run goes on, also when the part contributes nothing; false means Stop has been
  // called.
  bool Treat(const Part& part) {
    // Must come first, even for parts that give no equation: it fills texts_, from which the value
    // texts below are taken.
    if (!SafeValues(part)) return false;
    const PartKind kind = KindOf(part);
    if (kind == PartKind::GND || kind == PartKind::DOT || kind == PartKind::Other) return true;
    const std::string z = sVal(part, texts_, numeric_, in_.Dc() ? 1 : 0);
    const std::string& k = part.Key;
    const Pin* first = part.Pins.Count() > 0 ? &part.Pins.Item(1) : nullptr;
    const Pin* second = part.Pins.Count() > 1 ? &part.Pins.Item(2) : nullptr;

    if (IsVoltageSourceKind(kind)) {
      if (!part.AllPinsConnected()) return true;
      if (search_.VoltageSourceShorted(part)) {
        return Refuse(k, "VoltageSourceShorted_MsgBox_Prompt", "MathImpasse_MsgBox_title");
      }
      // In DC analysis an AC or Dirac source still ties its two nodes together, with a difference
      // of 0. Dropping the equation instead would leave the branch open.
      const bool zero = dc_ && (kind == PartKind::VAC || kind == PartKind::VDIRAC);
      Add(Difference(V(second), V(first), zero ? std::string_view("0") : std::string_view(z)));
      return true;
    }
    if (IsCurrentSourceKind(kind)) {
      // Unlike an unconnected voltage source, which is skipped, an open current source is refused.
      // The test precedes the DC one, so it also covers sources that would carry no current there.
      if (!part.AllPinsConnected() || !search_.CurrentSourceHasPath(part)) {
        return Refuse(k + ": ", "CurrentSourceOpen_MsgBox_Prompt", "MathImpasse_MsgBox_title");
      }
      if (dc_ && (kind == PartKind::IAC || kind == PartKind::IDIRAC)) return true;
      SetCurrent(second, " + ", z);
      SetCurrent(first, " - ", z);
      return true;
    }
    if (kind == PartKind::R || kind == PartKind::L || kind == PartKind::C) {
      // In DC a capacitor is an open branch and sets no current, while an inductor is a short: its
      // equation makes both node voltages equal and no current text is written for it.
      if (!part.AllPinsConnected() || (dc_ && kind == PartKind::C)) return true;
      if (dc_ && kind == PartKind::L) {
        Add(Difference(V(second), V(first), "0"));
        return true;
      }
      const std::string_view a = V(first), b = V(second);
      // A plus marks current entering the pin's node from the part. With pin 1 on N1, pin 2 on N2
      // and value R1, N2 receives " + (N1 - N2)/R1" and N1 " - (N1 - N2)/R1", so the two cancel
      // over the circuit.
      SetCurrent(second, " + (", a, " - ", b, ")/", z);
      SetCurrent(first, " - (", a, " - ", b, ")/", z);
      return true;
    }
    if (kind == PartKind::D) return TreatDiode(part, z, first, second);
    if (IsTransistorKind(kind)) return TreatTransistor(part, z);
    return true;
  }

  // The checks that need every part's mode at once. They come after every part's own checks,
  // so that a circuit refused by those keeps its message.
  bool TreatWhole() {
    if (const Part* part = search_.FixedVoltageLoop()) {
      return Refuse(part->Key + ": ", "FixedVoltageLoop_MsgBox_Prompt", "Incoherence_MsgBox_Title");
    }
    for (const Part& part : in_.parts) {
      if (search_.ForcedCurrentHasPath(part)) continue;
      const bool source = IsCurrentSourceKind(KindOf(part));
      return Refuse(
          part.Key + ": ",
          source ? "CurrentSourceOpen_MsgBox_Prompt" : "CollectorCurrentOpen_MsgBox_Prompt",
          "MathImpasse_MsgBox_title");
    }
    return true;
  }

  // An active diode fixes first minus second pin, the reverse of the order used for sources. In
  // another mode, or with an open pin, it adds no equation.
  bool TreatDiode(const Part& part, const std::string& z, const Pin* first, const Pin* second) {
    if (search_.JunctionInLoop(part)) {
      return Refuse("", "Active_Diodes_Or_BJT_BE_Loop_MsgBox_Prompt", "Incoherence_MsgBox_Title");
    }
    if (ModeIs(part, "active") && part.AllPinsConnected()) {
      Add(Difference(V(first), V(second), z));
    }
    return true;
  }

  bool TreatTransistor(const Part& part, const std::string& beta) {
    if (!dc_) {
      return Refuse("", "Transistor_Only_DCAnalysis_MsgBox_Prompt",
                    "SoftWare_Limitation_MsgBox_Title");
    }
    if (search_.JunctionInLoop(part)) {
      return Refuse("", "Active_Diodes_Or_BJT_BE_Loop_MsgBox_Prompt", "Incoherence_MsgBox_Title");
    }
    const Pin* e = part.Pins.Find("E");
    const Pin* b = part.Pins.Find("B");
    const Pin* c = part.Pins.Find("C");
    const Node* ne = e ? e->Node() : nullptr;
    const Node* nb = b ? b->Node() : nullptr;
    if (ne != nb && search_.PinsShorted(e, b)) {
      return Refuse("", "PN_Junction_Shorted_MsgBox_Prompt", "Incoherence_MsgBox_Title");
    }
    // Without a conducting junction the transistor adds neither equation nor current.
    if (ModeIs(part, "cutoff") || !e || !b || !e->Connected() || !b->Connected()) return true;
    const bool npn = KindOf(part) == PartKind::NPN;
    const bool saturated = ModeIs(part, "saturated");
    const std::string_view ve = V(e), vb = V(b);
    // A saturated junction holds the fixed 0.7 of the saturation model, written in the place of
    // the part's own "Vbe", which only the active model uses: two values would contradict.
    const std::string vbe = saturated ? std::string("0.7") : ValueText(part, texts_, "Vbe");
    Add(npn ? Difference(vb, ve, vbe) : Difference(ve, vb, vbe));
    // With the collector open only the junction's voltage equation remains, and no pin current is
    // set.
    if (!c || !c->Connected()) return true;
    const std::string_view vc = V(c);
    const std::string& k = part.Key;
    // The three currents must add up to zero. For an NPN with a gain of 100, the emitter gets
    // +101, the base -1 and the collector -100 times IB_; a PNP has every sign reversed.
    if (ModeIs(part, "active")) {
      SetCurrent(e, npn ? " + (" : " - (", beta, "+1) * IB_", k);
      SetCurrent(b, npn ? " - IB_" : " + IB_", k);
      SetCurrent(c, npn ? " - " : " + ", beta, " * IB_", k);
    } else if (saturated) {
      // Saturation fixes voltages only: collector and base each sit at a set distance from the
      // emitter, with the differences reversed for a PNP, and no current text is set.
      if (npn) {
        Add(Difference(vc, ve, "0.2"));
        Add(Difference(vb, ve, "0.7"));
      } else {
        Add(Difference(ve, vc, "0.2"));
        Add(Difference(ve, vb, "0.7"));
      }
    }
    return true;
  }

  // Each text starts with its sign, surrounded by spaces, so that texts can be strung together
  // into a node's sum.
  template <class... Pieces>
  void SetCurrent(const Pin* pin, const Pieces&... pieces) {
    SetText(current_, pieces...);
    search_.Currents.Set(pin, current_);
  }

  const In& in_;
  BasicCircuitSearch<In>& search_;
  const GroundNodes& grounds_;
  std::string& code_;
  bool numeric_ = false;
  bool dc_ = false;
  GatherOutcome out_;
  const Part* treated_ = nullptr;  // the part whose equations are being added
  std::string scratch_;
  std::string current_;             // a pin current being written
  std::vector<std::string> texts_;  // the rebuilt values of the part being treated
  // The callable holds this object's address, so a copied or moved Gatherer would still ask the
  // old one.
  KnownName knownName_ = [this](std::string_view name) { return IsKnownName(name); };
};

}  // namespace

// Keeps the stored list sorted and free of duplicates: inserting {3, 1, 3} into {1, 2} leaves {1,
// 2, 3}.
void GroundNodes::insert(std::vector<const void*> nodes) {
  nodes.insert(nodes.end(), nodes_.begin(), nodes_.end());
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  nodes_ = std::move(nodes);
}

// Ground pins without a node are passed over, and several ground symbols on one node count once,
// since insert removes repeats.
template <class In>
GroundNodes FindGroundNodes(const BasicCircuitSearch<In>& search) {
  std::vector<const void*> nodes;
  nodes.reserve(search.GroundPins().size());
  for (const auto* pin : search.GroundPins()) {
    if (const auto* n = pin->Node()) nodes.push_back(n);
  }
  GroundNodes grounds;
  grounds.insert(std::move(nodes));
  return grounds;
}

// Results come back three ways: the returned outcome, the script's opening in code, and the pin
// currents left in search. The grounds must belong to the same input, because nodes are matched by
// address.
template <class In>
GatherOutcome GatherEquations(const In& input, BasicCircuitSearch<In>& search,
                              const GroundNodes& grounds, std::string& code) {
  return Gatherer<In>(input, search, grounds, code).Run();
}

// The template bodies live in this source file, so other files can link only against the input
// types listed here; a further input type needs its own pair of lines.
template GroundNodes FindGroundNodes(const BasicCircuitSearch<AnalysisInput>&);
template GroundNodes FindGroundNodes(const BasicCircuitSearch<FlatAnalysisInput>&);
template GatherOutcome GatherEquations(const AnalysisInput&, BasicCircuitSearch<AnalysisInput>&,
                                       const GroundNodes&, std::string&);
template GatherOutcome GatherEquations(const FlatAnalysisInput&,
                                       BasicCircuitSearch<FlatAnalysisInput>&, const GroundNodes&,
                                       std::string&);

}  // namespace kes
