/*
 * Works out a transfer function or an impedance of a circuit and prints it with its gains, poles
 * and zeros, or its frequency response. The arguments become a Request and then a TransferRequest
 * in the model's own names, which ComputeTransfer answers. Roots and response need numbers, so a
 * symbolic answer is computed a second time with values: `h` supplies the printed formula,
 * `numeric` the roots. The factored form of `numeric` feeds both the suggested frequency range and
 * the response. Errors and warnings go to standard error, which keeps standard output for results.
 */
#include "TfCommand.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "base/TextCase.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "transfer/FrequencyResponse.h"
#include "transfer/TransferFunction.h"

namespace kes::cli {

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli tf [--in SOURCE] --out NODE[,NODE]|i(PART) "
    "[--zin NODE,NODE] [--numeric] [--format text|json|csv] [--freq START:STOP:POINTS] FILE\n";

// Exactly one of `out` and `zin` is filled after a successful parse. `start`, `stop` and `points`
// count only with `freqGiven`, or once RunTfCommand has put a suggested range there.
struct Request {
  std::string in;
  std::string out;
  std::string zin;
  bool numeric = false;
  std::string format = "text";
  bool freqGiven = false;
  double start = 0, stop = 0;
  int points = 0;
  std::string file;
};

bool ReadNumber(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  // The number must use up the whole text: "1k" stops at the k and is refused. `value` is
  // overwritten even then, so it counts only after true.
  return in && in.eof() && std::isfinite(value);
}

// In "10:1e6:50" the colons are at 2 and 6, which gives "10", "1e6" and "50". A third colon stays
// in the last piece and makes its number fail. Both ends must be above zero for the logarithmic
// grid; which one is larger is not tested.
bool ParseFreq(const std::string& text, Request& request) {
  const std::size_t a = text.find(':');
  const std::size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  if (b == std::string::npos) return false;
  double points = 0;
  if (!ReadNumber(text.substr(0, a), request.start) ||
      !ReadNumber(text.substr(a + 1, b - a - 1), request.stop) ||
      !ReadNumber(text.substr(b + 1), points))
    return false;
  request.points = static_cast<int>(points);
  request.freqGiven = true;
  return request.start > 0 && request.stop > 0 && points == request.points && request.points >= 1 &&
         request.points <= 1000000;
}

bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // False means either another option or a missing value. In the second case no later test takes
    // the argument, and it falls through to the refusal of unknown options.
    auto Value = [&](const char* option, std::string& into) {
      const std::string name(option);
      if (a == name) {
        if (++i >= args.size()) return false;
        into = args[i];
        return true;
      }
      if (a.starts_with(name + "=")) {
        into = a.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    std::string freq;
    if (Value("--in", request.in) || Value("--out", request.out) || Value("--zin", request.zin) ||
        Value("--format", request.format)) {
      continue;
    } else if (Value("--freq", freq)) {
      if (!ParseFreq(freq, request)) return false;
    } else if (a == "--numeric") {
      request.numeric = true;
    } else if (a.starts_with("-") && a != "-") {
      return false;
    } else if (request.file.empty()) {
      request.file = a;
    } else {
      return false;
    }
  }
  if (request.format != "text" && request.format != "json" && request.format != "csv") return false;
  // The two emptiness tests must differ: an output or an impedance is required, but not both.
  return !request.file.empty() && (request.out.empty() != request.zin.empty());
}

// A netlist's name for a node or part becomes the model's; other names stay.
std::string ModelName(const LoadedCircuit& circuit, const std::string& name, bool node) {
  if (!circuit.import) return name;
  // Case is ignored and the first match wins. A name without an entry is not an error here;
  // ComputeTransfer judges it.
  for (const auto& [spice, model] : node ? circuit.import->nodeNames : circuit.import->partNames)
    if (EqualsNoCase(spice, name)) return model;
  return name;
}

// Keeps empty pieces and so returns at least one element, which lets callers read nodes[0]
// untested: "" gives one empty name, "a,b" gives two.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    out.push_back(text.substr(start, comma - start));
  out.push_back(text.substr(start));
  return out;
}

// The first netlist source given an AC value.
std::string AcSource(const LoadedCircuit& circuit) {
  if (!circuit.import || circuit.import->acSources.empty()) return {};
  return ModelName(circuit, circuit.import->acSources.front(), false);
}

// Seventeen significant digits bring a double back unchanged when it is read again. Infinities are
// spelled here because their printf form depends on the C library.
std::string Number(double value) {
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Short(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The sign of the imaginary part is written as the operator, so its size is printed without one:
// -0.5 and -2 give "-0.5 - 2i".
std::string RootText(const Root& r) {
  if (r.exact) return r.text;
  std::string out = Short(r.value.real());
  if (r.value.imag() != 0)
    out += (r.value.imag() < 0 ? " - " : " + ") + Short(std::abs(r.value.imag())) + "i";
  return out;
}

// A root of multiplicity 3 is listed three times, since the pairs have no place for a count.
ordered_json Roots(const std::vector<Root>& roots) {
  ordered_json list = ordered_json::array();
  for (const Root& r : roots)
    for (int k = 0; k < r.multiplicity; ++k) list.push_back({r.value.real(), r.value.imag()});
  return list;
}

void Csv(std::ostream& out, const std::vector<ResponsePoint>& response) {
  out << "frequency_hz,magnitude,magnitude_db,phase_deg,real,imag\n";
  for (const ResponsePoint& p : response)
    out << Number(p.frequency) << ',' << Number(p.magnitude) << ',' << Number(p.db) << ','
        << Number(p.phase) << ',' << Number(p.value.real()) << ',' << Number(p.value.imag())
        << '\n';
}

void RootLines(std::ostream& out, const char* what, const std::vector<Root>& roots) {
  for (const Root& r : roots) {
    out << what << ": " << RootText(r);
    if (r.multiplicity > 1) out << " (multiplicity " << r.multiplicity << ")";
    // Complex roots of real polynomials come in conjugate pairs, so only the one above the real
    // axis gets the resonance. An omega0 of 6283.19 rad/s prints as f0 = 1000 Hz.
    if (r.value.imag() > 0) {
      const Resonance res = ResonanceOf(r.value);
      out << ", f0 = " << Short(res.omega0 / (2 * std::numbers::pi)) << " Hz, Q = " << Short(res.q);
    }
    out << "\n";
  }
}

}  // namespace

int RunTfCommand(CliTexts& texts, const std::vector<std::string>& args) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
  auto loaded = LoadCircuitFile(request.file, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return 2;
  }
  const LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  TransferRequest tf;
  std::string inputName, outputName;
  if (!request.zin.empty()) {
    const std::vector<std::string> nodes = Split(request.zin);
    if (nodes.size() != 2) {
      std::cerr << kUsageLine;
      return 2;
    }
    tf.impedance = true;
    tf.node = ModelName(circuit, nodes[0], true);
    tf.reference = ModelName(circuit, nodes[1], true);
    outputName = "Z(" + nodes[0] + "," + nodes[1] + ")";
  } else {
    const std::string& out = request.out;
    if ((out.starts_with("i(") || out.starts_with("I(")) && out.ends_with(")")) {
      tf.output = TransferOutput::PartCurrent;
      // Drops "i(" and ")": "i(R1)" has 5 characters, so 2 are taken from position 2, which is
      // "R1".
      tf.part = ModelName(circuit, out.substr(2, out.size() - 3), false);
    } else {
      const std::vector<std::string> nodes = Split(out);
      if (nodes.size() > 2) {
        std::cerr << kUsageLine;
        return 2;
      }
      tf.node = ModelName(circuit, nodes[0], true);
      if (nodes.size() == 2) {
        tf.output = TransferOutput::NodePair;
        tf.reference = ModelName(circuit, nodes[1], true);
      }
    }
    outputName = tf.output == TransferOutput::PartCurrent ? out : "v(" + out + ")";
    // The input: as asked, else the netlist's AC source, else the only source there is.
    tf.input = request.in.empty() ? AcSource(circuit) : ModelName(circuit, request.in, false);
    const std::vector<std::string> inputs = TransferInputs(*circuit.circuit);
    if (tf.input.empty() && inputs.size() == 1) tf.input = inputs.front();
    if (tf.input.empty()) {
      std::cerr << "kestrelion-cli: " << request.file
                << ": name the input source with --in (the circuit has " << inputs.size()
                << " sources and none with an AC value)\n";
      return 2;
    }
    inputName = tf.input;  // as the circuit names it, like the symbols of H
  }
  tf.numeric = request.numeric;
  const TransferFunction h = ComputeTransfer(*circuit.circuit, tf, &texts.Source());
  if (!h.Ok()) {
    // A refusal brings its own message. Any other fault is looked up by key, and the key itself is
    // shown when the language has no text for it.
    const std::string text =
        h.fault == TransferFault::Refused && !h.message.text.empty()
            ? h.message.text
            : texts.Source().Find(TransferFaultKey(h.fault)).value_or(TransferFaultKey(h.fault)) +
                  (h.detail.empty() ? "" : " " + h.detail);
    std::cerr << "kestrelion-cli: " << OneLine(text) << "\n";
    // These four faults concern names given on the command line and count as usage errors; the
    // rest mean that the circuit gave no answer.
    const bool named = h.fault == TransferFault::NoSource || h.fault == TransferFault::NoNode ||
                       h.fault == TransferFault::NoPart || h.fault == TransferFault::SameNodes;
    return named ? 2 : 1;
  }
  // Poles, zeros and the response need numbers: a symbolic answer is worked again with the
  // parts' values.
  TransferFunction numeric = h;
  // `h` is left as it is, so the formula and gains printed below stay symbolic although the roots
  // come from this second result.
  if (!h.Numeric()) {
    tf.numeric = true;
    numeric = ComputeTransfer(*circuit.circuit, tf, &texts.Source());
  }
  PoleZeroForm form;
  const bool haveNumbers = numeric.Numeric();
  if (haveNumbers)
    form = FactoredForm(numeric.numeratorCoefficients, numeric.denominatorCoefficients);
  std::vector<ResponsePoint> response;
  // The csv format consists of the response alone, so it gets one even without --freq, on a range
  // derived from the poles and zeros. When symbols remain, `response` stays empty and csv prints
  // just its heading.
  if (haveNumbers && (request.freqGiven || request.format == "csv")) {
    if (!request.freqGiven) {
      const auto [low, high] = SuggestedFrequencyRange(form);
      request.start = low;
      request.stop = high;
      request.points = 201;
    }
    response = FrequencyResponse(form, LogGrid(request.start, request.stop, request.points));
  }

  std::ostream& out = std::cout;
  if (request.format == "csv") {
    Csv(out, response);
  } else if (request.format == "json") {
    ordered_json j;
    j["input"] = tf.impedance ? ordered_json(nullptr) : ordered_json(inputName);
    j["output"] = outputName;
    j["h"] = {
        {"expression", h.expression}, {"numerator", h.numerator}, {"denominator", h.denominator}};
    j["poles"] = Roots(form.poles);
    j["zeros"] = Roots(form.zeros);
    j["dc_gain"] = h.dcGain;
    j["hf_gain"] = h.hfGain;
    j["response"] = ordered_json::array();
    for (const ResponsePoint& p : response)
      j["response"].push_back({p.frequency, p.magnitude, p.db, p.phase});
    out << j.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
  } else {
    out << (tf.impedance ? "Z(s) = " : "H(s) = ") << h.expression << "\n";
    if (!tf.impedance) out << "input: " << inputName << "\n";
    out << "output: " << outputName << "\n";
    out << "dc gain: " << h.dcGain << "\nhf gain: " << h.hfGain << "\n";
    RootLines(out, "pole", form.poles);
    RootLines(out, "zero", form.zeros);
    if (!response.empty()) {
      out << "\n";
      Csv(out, response);
    }
  }
  out.flush();
  // Tested after the flush, so that a failure to write the buffered part, such as on a full disk,
  // is noticed as well.
  if (!out) {
    std::cerr << "kestrelion-cli: cannot write the output\n";
    return 2;
  }
  // A warning only, so the status stays 0. If the second computation succeeded with symbols left,
  // the first of them is named, otherwise the detail of its fault.
  if (!haveNumbers)
    std::cerr << "kestrelion-cli: warning: the parts' values leave symbols ("
              << (numeric.Ok() ? numeric.symbols.front() : numeric.detail)
              << "): no poles, zeros or response\n";
  return 0;
}

}  // namespace kes::cli
