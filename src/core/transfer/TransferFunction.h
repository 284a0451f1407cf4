#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "analysis/AnalysisResult.h"
#include "platform/TextSource.h"
#include "solve/Polynomials.h"

namespace kes {

class Circuit;

// What is measured: the output over the chosen source's value, or the impedance between two
// nodes. Nodes are named by their keys ("v2"); ground may also be named "0".
enum class TransferOutput {
  NodeVoltage,  // v(node)
  NodePair,     // v(node) - v(reference)
  PartCurrent   // the current of a resistor, inductor or capacitor, from its "-" pin to its "+"
};

struct TransferRequest {
  std::string input;  // the source's name; unused for an impedance
  TransferOutput output = TransferOutput::NodeVoltage;
  std::string node;
  std::string reference;
  std::string part;
  // The impedance between node and reference instead: a unit test current driven into node and
  // out of reference, every source of the circuit zeroed.
  bool impedance = false;
  bool numeric = false;  // the parts' values instead of their names
  // Texts that replace parts' first values (their names are the symbols they stand for): numbers
  // with the netlist's scale letters ("4.7k", "22n", "1meg"), or formulas.
  std::map<std::string, std::string> values;
};

enum class TransferFault {
  None,
  NoSource,      // detail: the name, which is not an independent source of the circuit
  NoNode,        // detail: the node's name
  NoPart,        // detail: the part's name, which is not a resistor, inductor or capacitor
  SameNodes,     // the two nodes of an impedance are one
  BadValue,      // detail: the part whose value text cannot be read as a number
  Refused,       // the analysis or the solver refused: message
  Undetermined,  // the equations leave the output free
  Cancelled
};

// The language key of a fault's text (the detail follows it).
const char* TransferFaultKey(TransferFault fault);

// H(s) reduced: numerator over denominator, polynomials in s and the circuit's symbols with
// integer coefficients, the denominator's leading coefficient positive.
struct TransferFunction {
  TransferFault fault = TransferFault::None;
  std::string detail;
  AnalysisMessage message;  // with Refused

  std::string expression;            // MATLAB syntax, collected in powers of s
  std::string numerator;             // expanded
  std::string denominator;           // expanded
  std::string dcGain;                // H(0) reduced; "Inf" for a pole at the origin
  std::string hfGain;                // the limit as s grows; "0" or "Inf" when the degrees differ
  std::vector<std::string> symbols;  // the names besides s, sorted
  // Without symbols besides s: the coefficients, by ascending power of s.
  std::vector<Integer> numeratorCoefficients;
  std::vector<Integer> denominatorCoefficients;

  bool Ok() const { return fault == TransferFault::None; }
  bool Numeric() const { return Ok() && symbols.empty(); }
};

// Runs the S-domain analysis on a copy of the circuit (the circuit itself is never changed)
// with the input source's value replaced by 1 and every other independent source zeroed, and
// solves it exactly. A formula source is independent unless its formula names a node or a
// transistor's base current.
TransferFunction ComputeTransfer(const Circuit& circuit, const TransferRequest& request,
                                 const ITextSource* texts = nullptr,
                                 const std::atomic<bool>* cancel = nullptr);

// Frees what the exact arithmetic keeps per thread; a worker thread calls it before it ends, or
// that memory is lost with the thread.
void ReleaseThreadCaches();

// The circuit's independent sources, in its order: the possible inputs.
std::vector<std::string> TransferInputs(const Circuit& circuit);

// A part whose value a numeric answer needs: its name, the value's key and text as typed.
struct TransferValue {
  std::string part;
  std::string key;
  std::string value;
};
// The values of the resistors, inductors, capacitors, controlled sources' formulas and
// transistors' gains that stand as symbols in a symbolic answer.
std::vector<TransferValue> TransferValues(const Circuit& circuit);

}  // namespace kes
