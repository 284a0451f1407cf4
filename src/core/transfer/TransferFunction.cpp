/*
 * Computes the exact response of a circuit to one source, or the impedance between two nodes, as a
 * reduced fraction of polynomials in s. ComputeTransfer edits a description of the circuit: it
 * puts in the replaced values, turns each independent source into an impulse of weight 1 or 0, or
 * adds a test source, then builds a fresh circuit for the analysis and the solver. The solved
 * voltages come back as text, so their names are gathered first to fix the variables of one
 * polynomial ring, and only then are the texts parsed into it. The first step that fails ends the
 * run with a fault.
 */
#include "transfer/TransferFunction.h"

#include <flint/fmpz_mpoly.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <set>

#include "analysis/ExpressionEvaluator.h"
#include "analysis/ExtractEquations.h"
#include "base/TextCase.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/SpiceValue.h"
#include "model/Circuit.h"
#include "model/clsPart.h"
#include "solve/ExactNumber.h"
#include "solve/ExactSolution.h"

namespace kes {

namespace {

constexpr const char* kTestSource = "ITEST";
constexpr const char* kTestDot = "DOTTEST";

// DVS and DCS are not listed, because their independence hangs on the formula; IsIndependent
// settles those.
bool IsIndependentClass(const std::string& cls) {
  for (const char* c : {"VDC", "IDC", "VAC", "IAC", "VDIRAC", "IDIRAC"})
    if (EqualsNoCase(cls, c)) return true;
  return false;
}

// MakeImpulse treats a class not listed here as a current source, so DVS has to be in this list
// though IsIndependentClass leaves it out.
bool IsVoltageClass(const std::string& cls) {
  for (const char* c : {"VDC", "VAC", "VDIRAC", "DVS"})
    if (EqualsNoCase(cls, c)) return true;
  return false;
}

// Returns the names in order of appearance, repeats included: "2*v1+IB_Q1" gives v1 and IB_Q1.
std::vector<std::string> Identifiers(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c) || c == '_') {
      std::size_t j = i;
      while (j < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
        ++j;
      out.push_back(text.substr(i, j - i));
      i = j;
    } else if (std::isdigit(c) || c == '.') {
      // A number's exponent (1e-3) is not a name.
      std::size_t j = i;
      // The scan takes letters behind the digits as well: of 1e-3 it swallows 1e, the minus sign
      // is skipped, and a second scan swallows 3.
      while (j < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '.'))
        ++j;
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

bool IsFormulaSource(const PartDescription& part) {
  return EqualsNoCase(part.partClass, "DVS") || EqualsNoCase(part.partClass, "DCS");
}

// A formula that names a node or a base current follows the circuit: a controlled source.
bool IsIndependent(const PartDescription& part, const CircuitDescription& circuit) {
  if (IsIndependentClass(part.partClass)) return true;
  if (!IsFormulaSource(part)) return false;
  // Only the first value is read as the formula. Without values the text is empty, names nothing,
  // and the source counts as independent.
  const std::string formula = part.values.empty() ? std::string() : part.values.front().value;
  for (const std::string& name : Identifiers(formula)) {
    // The length test asks for at least one character after the prefix, so a bare IB_ is only
    // compared with the node names.
    if (name.size() > 3 && EqualsNoCase(name.substr(0, 3), "IB_")) return false;
    for (const NodeDescription& node : circuit.nodes)
      if (EqualsNoCase(node.name, name)) return false;
  }
  return true;
}

std::string UnusedName(const CircuitDescription& circuit, const std::string& stem);

// The source as an impulse of the given weight: its transform is the weight alone. A name such
// as VDC1 belongs to its class, so a part that changes class takes a free name of its new one.
void MakeImpulse(CircuitDescription& circuit, PartDescription& part, const char* weight) {
  const bool voltage = IsVoltageClass(part.partClass);
  const std::string cls = voltage ? "VDIRAC" : "IDIRAC";
  part.values = {{voltage ? "voltage" : "current", weight, voltage ? "Volts" : "amperes"}};
  // A source already of the impulse class keeps its name, so no pin has to be changed.
  if (EqualsNoCase(part.partClass, cls)) return;
  part.partClass = cls;
  const std::string old = part.name;
  // Pins refer to parts by name, so those that carry the old name must follow, or the source would
  // drop out of its nodes. VDC1 becomes VDIRAC1, or VDIRAC2 if the first is taken.
  part.name = UnusedName(circuit, cls);
  for (NodeDescription& node : circuit.nodes)
    for (BranchDescription& branch : node.branches)
      for (PinReference* pin : {&branch.start, &branch.end})
        if (pin->part == old) pin->part = part.name;
}

// The result points into circuit.parts and holds only until a part is added there; after that the
// name has to be looked up again. Null if no name matches, ignoring case.
PartDescription* FindPart(CircuitDescription& circuit, const std::string& name) {
  for (PartDescription& part : circuit.parts)
    if (EqualsNoCase(part.name, name)) return &part;
  return nullptr;
}

NodeDescription* FindNode(CircuitDescription& circuit, const std::string& name) {
  for (NodeDescription& node : circuit.nodes)
    if (EqualsNoCase(node.name, name)) return &node;
  return nullptr;
}

// A node counts as ground when one of its branches ends at a pin of a GND part; the node's own
// name plays no role.
bool IsGround(const NodeDescription& node, const CircuitDescription& circuit) {
  for (const BranchDescription& branch : node.branches)
    for (const PinReference* pin : {&branch.start, &branch.end})
      for (const PartDescription& part : circuit.parts)
        if (part.name == pin->part && EqualsNoCase(part.partClass, "GND")) return true;
  return false;
}

// "0" or "gnd" name the ground node; anything else a node's key.
NodeDescription* ResolveNode(CircuitDescription& circuit, const std::string& name) {
  if (name == "0" || EqualsNoCase(name, "gnd")) {
    // The first ground node found stands for ground; a circuit without one yields null.
    for (NodeDescription& node : circuit.nodes)
      if (IsGround(node, circuit)) return &node;
    return nullptr;
  }
  return FindNode(circuit, name);
}

std::string UnusedName(const CircuitDescription& circuit, const std::string& stem) {
  // Parts and nodes are searched together, ignoring case, so the name found is free among both.
  for (int k = 1;; ++k) {
    const std::string name = stem + std::to_string(k);
    bool used = false;
    for (const PartDescription& part : circuit.parts) used = used || EqualsNoCase(part.name, name);
    for (const NodeDescription& node : circuit.nodes) used = used || EqualsNoCase(node.name, name);
    if (!used) return name;
  }
}

// Hangs a pin on a node: one of the node's branches is split at a new junction dot, which
// also takes a branch to the pin, so that the node stays a tree and each pin one wire.
void Attach(CircuitDescription& circuit, NodeDescription& node, const PinReference& pin) {
  PartDescription dot;
  dot.name = UnusedName(circuit, kTestDot);
  dot.partClass = "DOT";
  // A copy, since the next line overwrites the front branch; the node must have at least one. A
  // branch from A to B becomes A to dot pin 1, dot pin 2 to B, and dot pin 3 to the new pin.
  BranchDescription split = node.branches.front();
  node.branches.front() = {split.start, {dot.name, "1"}, {}};
  node.branches.push_back({{dot.name, "2"}, split.end, {}});
  node.branches.push_back({{dot.name, "3"}, pin, {}});
  circuit.parts.push_back(std::move(dot));
}

// The nodes on a two-pin part's "-" and "+" pins.
std::optional<std::pair<std::string, std::string>> PinNodes(const CircuitDescription& circuit,
                                                            const std::string& part) {
  // Ground is reported as "0", which ComputeTransfer later reads as zero volts. A part with either
  // pin on no node gives no result.
  std::string minus, plus;
  for (const NodeDescription& node : circuit.nodes)
    for (const BranchDescription& branch : node.branches)
      for (const PinReference* pin : {&branch.start, &branch.end}) {
        if (pin->part != part) continue;
        const std::string name = IsGround(node, circuit) ? "0" : node.name;
        (pin->pin == "-" ? minus : plus) = name;
      }
  if (minus.empty() || plus.empty()) return std::nullopt;
  return std::make_pair(minus, plus);
}

// An exact fraction numerator / denominator of two polynomials in one ring.
struct Fraction {
  MPoly numerator;
  MPoly denominator;
};

Fraction Reduced(MPoly numerator, MPoly denominator) {
  // For (2s+2)/(-4s-4) the common divisor is 2s+2, which leaves 1/(-2), and the sign step below
  // turns that into -1/2. A zero numerator over a nonzero denominator shrinks to 0/1.
  const MPoly g = Gcd(numerator, denominator);
  // The divisor is zero only if both polynomials are, and then there is nothing to divide by;
  // dividing by one would change nothing.
  if (!IsOne(g) && !IsZero(g)) {
    numerator = Divexact(numerator, g);
    denominator = Divexact(denominator, g);
  }
  if (Lead(denominator) < 0) {
    numerator = Neg(numerator);
    denominator = Neg(denominator);
  }
  return {std::move(numerator), std::move(denominator)};
}

Fraction Minus(const Fraction& a, const Fraction& b) {
  // With a shared denominator the numerators are subtracted directly, which keeps the polynomials
  // small. Otherwise 1/2 - 1/3 becomes (1*3 - 1*2)/(2*3).
  if (Equal(a.denominator, b.denominator))
    return Reduced(Sub(a.numerator, b.numerator), a.denominator);
  return Reduced(Sub(Mul(a.numerator, b.denominator), Mul(b.numerator, a.denominator)),
                 Mul(a.denominator, b.denominator));
}

// FLINT matches the names in the text against the ring's, so a name the ring lacks makes the parse
// fail and the result false.
bool Parse(const MRing& ring, std::string text, MPoly& out) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::vector<const char*> names;
  for (const std::string& name : ring.Names()) names.push_back(name.c_str());
  return fmpz_mpoly_set_str_pretty(out.get(), text.c_str(), names.data(),
                                   const_cast<MRing&>(ring).Context()) == 0;
}

// Delimits a denominator unless it is one symbol, a power of one or a whole number: a/b*c is
// (a/b)*c in MATLAB.
bool IsAtom(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '^';
  });
}

std::string FractionText(const Fraction& f, std::size_t power) {
  std::string top = MatlabCollected(f.numerator, power);
  if (IsOne(f.denominator)) return top;
  // Division binds tighter than addition, so R1+R2 over R3 must be printed with the sum in
  // parentheses.
  if (Terms(f.numerator) > 1) top = "(" + top + ")";
  std::string bottom = MatlabCollected(f.denominator, power);
  if (!IsAtom(bottom)) bottom = "(" + bottom + ")";
  return top + "/" + bottom;
}

// The coefficient of s^degree, as a polynomial in the other symbols.
MPoly CoefficientOf(const MPoly& a, std::size_t power, slong degree) {
  MPoly out(a.Ring());
  // The zero polynomial has degree -1, which the cast below would turn into a huge exponent; its
  // coefficient is zero.
  if (degree < 0) return out;
  slong vars[1] = {static_cast<slong>(power)};
  ulong exps[1] = {static_cast<ulong>(degree)};
  fmpz_mpoly_get_coeff_vars_ui(out.get(), a.get(), vars, exps, 1,
                               const_cast<MRing&>(a.Ring()).Context());
  return out;
}

slong DegreeIn(const MPoly& a, std::size_t power) {
  return fmpz_mpoly_degree_si(a.get(), static_cast<slong>(power),
                              const_cast<MRing&>(a.Ring()).Context());
}

std::string GainText(const MPoly& top, const MPoly& bottom, std::size_t power) {
  // In a reduced H(s) both parts cannot vanish at s = 0, since s would then divide both, so a zero
  // bottom there means a pole and not 0/0.
  if (IsZero(bottom)) return "Inf";
  return FractionText(Reduced(top, bottom), power);
}

TransferFunction Fault(TransferFault fault, std::string detail) {
  TransferFunction out;
  out.fault = fault;
  out.detail = std::move(detail);
  return out;
}

}  // namespace

const char* TransferFaultKey(TransferFault fault) {
  switch (fault) {
    case TransferFault::None:
      return "";
    case TransferFault::NoSource:
      return "Transfer_NoSource";
    case TransferFault::NoNode:
      return "Transfer_NoNode";
    case TransferFault::NoPart:
      return "Transfer_NoPart";
    case TransferFault::SameNodes:
      return "Transfer_SameNodes";
    case TransferFault::BadValue:
      return "Transfer_BadValue";
    case TransferFault::Refused:
      return "Transfer_Refused";
    case TransferFault::Undetermined:
      return "Transfer_Undetermined";
    case TransferFault::Cancelled:
      return "Transfer_Cancelled";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Acts on the calling thread's caches, so calling it from another thread does not help a worker.
void ReleaseThreadCaches() {
  flint_cleanup();
}

// ComputeTransfer applies the same test to its input, but after the replaced values are in place,
// so a new formula that names a node can still rule out a source listed here.
std::vector<std::string> TransferInputs(const Circuit& circuit) {
  const CircuitDescription description = DescribeCircuit(circuit);
  std::vector<std::string> out;
  for (const PartDescription& part : description.parts)
    if (IsIndependent(part, description)) out.push_back(part.name);
  return out;
}

std::vector<TransferValue> TransferValues(const Circuit& circuit) {
  std::vector<TransferValue> out;
  for (const clsPart& part : circuit.Parts) {
    bool wanted = false;
    for (const char* c : {"R", "L", "C", "NPN", "PNP"}) wanted = wanted || part.IsClass(c);
    // The count test also guards the read of the first value below.
    if (!wanted || part.Values.Count() == 0) continue;
    const clsValue& first = *part.Values.begin();
    out.push_back({part.Key, first.Key, first.Value});
  }
  return out;
}

TransferFunction ComputeTransfer(const Circuit& circuit, const TransferRequest& request,
                                 const ITextSource* texts, const std::atomic<bool>* cancel) {
  CircuitDescription copy = DescribeCircuit(circuit);
  // Done before the source check, because a new formula can change whether a source is
  // independent. Names that match no part, and parts without values, are passed over.
  for (const auto& [name, value] : request.values) {
    PartDescription* part = FindPart(copy, name);
    // Written as engineers write values ("4.7k", "22n"), or as a formula.
    if (part && !part->values.empty())
      part->values.front().value = SpiceValueText(value).value_or(value);
  }
  if (!request.impedance) {
    const PartDescription* input = FindPart(copy, request.input);
    if (!input || !IsIndependent(*input, copy))
      return Fault(TransferFault::NoSource, request.input);
  }
  // The nodes and the part of the output, named as the circuit names them.
  std::string node, reference, current;
  // An impedance overrides request.output, so it needs both nodes whatever that field says.
  const bool pair = request.impedance || request.output == TransferOutput::NodePair;
  // Stores the circuit's own spelling, with ground as "0". Thus "gnd" and "0" compare equal in the
  // SameNodes test, and the key can be matched exactly against the solver's unknowns.
  auto Resolve = [&](const std::string& name, std::string& key) {
    NodeDescription* n = ResolveNode(copy, name);
    if (!n) return false;
    key = IsGround(*n, copy) ? "0" : n->name;
    return true;
  };
  std::pair<std::string, std::string> pins;
  if (request.output == TransferOutput::PartCurrent && !request.impedance) {
    PartDescription* part = FindPart(copy, request.part);
    // Stays false for a part that was not found, which keeps part->name below from being read
    // through a null pointer.
    bool twoPin = false;
    for (const char* c : {"R", "L", "C"})
      twoPin = twoPin || (part && EqualsNoCase(part->partClass, c));
    const auto found = twoPin ? PinNodes(copy, part->name) : std::nullopt;
    if (!found) return Fault(TransferFault::NoPart, request.part);
    pins = *found;
    current = part->name;
  } else {
    if (!Resolve(request.node, node)) return Fault(TransferFault::NoNode, request.node);
    if (pair && !Resolve(request.reference, reference))
      return Fault(TransferFault::NoNode, request.reference);
    if (request.impedance && EqualsNoCase(node, reference))
      return Fault(TransferFault::SameNodes, request.node);
    // The test source hangs on a branch of each node.
    if (request.impedance && ResolveNode(copy, request.node)->branches.empty())
      return Fault(TransferFault::NoNode, request.node);
    if (request.impedance && ResolveNode(copy, request.reference)->branches.empty())
      return Fault(TransferFault::NoNode, request.reference);
  }

  for (PartDescription& part : copy.parts) {
    if (!IsIndependent(part, copy)) continue;
    // Must be read before MakeImpulse, which may rename the part. Weight 1 makes the output equal
    // to H(s) itself; weight 0 takes away the share of the other sources.
    const bool input = !request.impedance && EqualsNoCase(part.name, request.input);
    MakeImpulse(copy, part, input ? "1" : "0");
  }
  if (request.impedance) {
    // The test source drives its current into the net on its "+" pin.
    PartDescription test;
    test.name = UnusedName(copy, kTestSource);
    test.partClass = "IDIRAC";
    test.values = {{"current", "1", "amperes"}};
    const std::string name = test.name;
    copy.parts.push_back(std::move(test));
    // With a unit current, v(node) - v(reference) equals the impedance. Each call adds its own
    // junction dot, and the second finds the first one's name taken.
    Attach(copy, *ResolveNode(copy, request.node), {name, "+"});
    Attach(copy, *ResolveNode(copy, request.reference), {name, "-"});
  }

  // Only the topology counts: the copy is built as an analysis-only import, without segments.
  for (NodeDescription& n : copy.nodes)
    for (BranchDescription& branch : n.branches) branch.wires.clear();
  Circuit fresh;
  if (const auto error = BuildImportedCircuit(copy, fresh))
    return Fault(TransferFault::Refused, error->Describe());
  const AnalysisInput input{fresh.Parts, fresh.Nodes, AnalysisMode::SDomain, request.numeric,
                            texts};
  AnalysisOptions options;
  options.writeScript = false;
  options.keepParsed = true;
  const AnalysisResult result = ExtractEquations(input, options);
  // ExtractEquations is not given the flag, so a cancel raised while it runs takes effect here.
  if (cancel && cancel->load()) return Fault(TransferFault::Cancelled, "");
  SolveOptions solveOptions;
  solveOptions.cancel = cancel;
  const ExactSolution solution = SolveExactly(input, result, solveOptions);
  // Tested before the refusal, so that a stopped solver is reported as cancelled.
  if (solution.cancelled || (cancel && cancel->load())) return Fault(TransferFault::Cancelled, "");
  if (solution.refused) {
    TransferFunction out = Fault(TransferFault::Refused, "");
    out.message = solution.message;
    return out;
  }

  // The ring of every symbol the answers name, and s.
  std::set<std::string> symbols{"s"};
  auto Find = [&](const std::string& unknown) -> const SolvedUnknown* {
    for (const SolvedUnknown& s : solution.solutions)
      if (s.unknown == unknown) return &s;
    return nullptr;
  };
  // The output is the voltage of the first name minus that of the second. For a part these are the
  // nodes of "-" and "+", the direction its current is counted in; for a single node voltage the
  // second name is empty and counts as zero.
  const std::vector<std::string> wanted = current.empty()
                                              ? std::vector<std::string>{node, reference}
                                              : std::vector<std::string>{pins.first, pins.second};
  for (const std::string& unknown : wanted) {
    if (unknown.empty() || unknown == "0") continue;
    const SolvedUnknown* s = Find(unknown);
    // This check lets Value below use the result of Find without a null test.
    if (!s) return Fault(TransferFault::Undetermined, unknown);
    for (const std::string* text : {&s->numerator, &s->denominator})
      for (std::string& name : Identifiers(*text)) symbols.insert(std::move(name));
  }
  // The part's value: its name, or its number read as the decimal it was written as.
  Integer valueTop, valueBottom;
  const bool symbolic = !request.numeric;
  if (!current.empty()) {
    if (symbolic) {
      // The solved voltages may not mention the part, but dividing by its impedance needs its name
      // as a variable of the ring.
      symbols.insert(current);
    } else {
      const PartDescription* part = FindPart(copy, current);
      // The text comes from the copy, so a replaced value counts. It must be real and nonzero,
      // since a resistance or inductance becomes a divisor.
      const EvaluationOutcome value = EvaluateExpression(part->values.front().value);
      if (!value.ok || value.value.imag() != 0 || value.value.real() == 0 ||
          !ShortestDecimalFraction(value.value.real(), valueTop, valueBottom))
        return Fault(TransferFault::BadValue, current);
    }
  }
  // The set is sorted, and a symbol's place in it serves as its variable index in the ring, so the
  // set must not change from here on. With {C1, R1, s} the index of s is 2.
  const MRing ring(std::vector<std::string>(symbols.begin(), symbols.end()));
  const std::size_t power =
      static_cast<std::size_t>(std::distance(symbols.begin(), symbols.find("s")));
  Integer one;
  fmpz_one(one.get());
  auto Value = [&](const std::string& unknown, Fraction& out) {
    if (unknown.empty() || unknown == "0") {
      out = {MPoly(ring), ring.Constant(one.get())};
      return true;
    }
    const SolvedUnknown* s = Find(unknown);
    MPoly top(ring), bottom(ring);
    if (!Parse(ring, s->numerator, top) || !Parse(ring, s->denominator, bottom)) return false;
    out = {std::move(top), std::move(bottom)};
    return true;
  };
  Fraction a{MPoly(ring), MPoly(ring)}, b{MPoly(ring), MPoly(ring)};
  if (!Value(wanted[0], a) || !Value(wanted[1], b))
    return Fault(TransferFault::Refused, "the solver's answer could not be read");
  // Needed for a single node too, where b is 0/1, because Minus also reduces the fraction.
  Fraction h = Minus(a, b);
  if (!current.empty()) {
    // (v(-) - v(+)) / Z, with Z = R, s*L or 1/(s*C).
    PartDescription* part = FindPart(copy, current);
    // Z is held as z / zBottom. A capacitor C1 starts as C1/1, is swapped to 1/C1 and ends as
    // 1/(C1*s); an inductor L1 becomes (L1*s)/1.
    MPoly z = symbolic ? ring.Generator(static_cast<std::size_t>(
                             std::distance(symbols.begin(), symbols.find(current))))
                       : ring.Constant(valueTop.get());
    MPoly zBottom = symbolic ? ring.Constant(one.get()) : ring.Constant(valueBottom.get());
    const MPoly s = ring.Generator(power);
    if (EqualsNoCase(part->partClass, "L")) z = Mul(z, s);
    if (EqualsNoCase(part->partClass, "C")) {
      std::swap(z, zBottom);
      zBottom = Mul(zBottom, s);
    }
    // Dividing by Z multiplies by zBottom / z. This can bring in factors that the other side
    // already has, such as s, so the fraction is reduced again.
    h = Reduced(Mul(h.numerator, zBottom), Mul(h.denominator, z));
  }

  TransferFunction out;
  out.expression = FractionText(h, power);
  out.numerator = Matlab(h.numerator);
  out.denominator = Matlab(h.denominator);
  // The names were gathered from the solver's texts, so one that cancels in the reduction is still
  // listed, and the result then does not count as numeric.
  for (const std::string& name : symbols)
    if (name != "s") out.symbols.push_back(name);
  // H(0), and the ratio of the leading coefficients in s.
  MPoly top0(ring), bottom0(ring);
  Integer zero;
  fmpz_mpoly_evaluate_one_fmpz(top0.get(), h.numerator.get(), static_cast<slong>(power), zero.get(),
                               const_cast<MRing&>(ring).Context());
  fmpz_mpoly_evaluate_one_fmpz(bottom0.get(), h.denominator.get(), static_cast<slong>(power),
                               zero.get(), const_cast<MRing&>(ring).Context());
  out.dcGain = GainText(top0, bottom0, power);
  // A zero H(s) gets degree -1, below that of its denominator, so its limit is given as "0".
  const slong dn = IsZero(h.numerator) ? -1 : DegreeIn(h.numerator, power);
  const slong dd = DegreeIn(h.denominator, power);
  // For 1/(R1*C1*s + 1) the degrees are 0 and 1, which gives "0". For R2*C1*s/((R1+R2)*C1*s + 1)
  // both are 1, and the leading coefficients R2*C1 and (R1+R2)*C1 still share C1, which GainText
  // cancels.
  out.hfGain = dn < dd   ? std::string("0")
               : dn > dd ? std::string("Inf")
                         : GainText(CoefficientOf(h.numerator, power, dn),
                                    CoefficientOf(h.denominator, power, dd), power);
  // With s as the only variable, each coefficient is a plain integer.
  if (out.symbols.empty()) {
    for (const auto& [poly, coefficients] :
         {std::pair{&h.numerator, &out.numeratorCoefficients},
          std::pair{&h.denominator, &out.denominatorCoefficients}}) {
      const slong degree = IsZero(*poly) ? -1 : DegreeIn(*poly, power);
      // Zero coefficients are stored too, so that the index is the power of s: s^2 + 3 gives 3, 0,
      // 1. A zero numerator leaves its list empty.
      for (slong k = 0; k <= degree; ++k) {
        Integer c;
        AsInteger(CoefficientOf(*poly, power, k), c);
        coefficients->push_back(c);
      }
    }
  }
  return out;
}

}  // namespace kes
