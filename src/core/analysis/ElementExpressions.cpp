/*
 * Builds the text that stands for a part in the equations and answers small questions about its
 * kind and values. The overloads for the two forms of circuit forward to shared templates, so both
 * forms get their text from the same code. Texts are matched to values by position alone, so a
 * caller's list must follow the order of part.Values.
 */
#include "analysis/ElementExpressions.h"

#include <vector>

#include "analysis/PartKind.h"
#include "base/TextCase.h"
#include "model/FlatCircuit.h"
#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes {

namespace {

// The first value whose key matches decides. A list shorter than the part's values gives an empty
// text, not a read past its end.
template <class Part>
std::string ValueTextOf(const Part& part, std::span<const std::string> texts,
                        std::string_view key) {
  std::size_t k = 0;
  for (const auto& v : part.Values) {
    if (EqualsNoCase(v.Key, key)) return k < texts.size() ? texts[k] : std::string();
    ++k;
  }
  return {};
}

template <class Part>
bool ModeOf(const Part& part, std::string_view mode) {
  // A part without a "Mode" value matches no mode, not even an empty one.
  const auto* v = part.Values.Find("Mode");
  return v && EqualsNoCase(v->Value, mode);
}

template <class Part>
std::string ExpressionOf(const Part& part, std::span<const std::string> texts, bool numeric,
                         int analysisMode);

}  // namespace

std::string ValueText(const clsPart& part, std::span<const std::string> texts,
                      std::string_view key) {
  return ValueTextOf(part, texts, key);
}
std::string ValueText(const FlatPart& part, std::span<const std::string> texts,
                      std::string_view key) {
  return ValueTextOf(part, texts, key);
}

bool ModeIs(const clsPart& part, std::string_view mode) {
  return ModeOf(part, mode);
}
bool ModeIs(const FlatPart& part, std::string_view mode) {
  return ModeOf(part, mode);
}

std::string sVal(const clsPart& part, bool numeric, int analysisMode) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(part.Values.Count()));
  // Empty values are pushed too: leaving one out would shift every later text to the wrong key.
  for (const clsValue& v : part.Values) texts.push_back(v.Value);
  return sVal(part, texts, numeric, analysisMode);
}

std::string sVal(const clsPart& part, std::span<const std::string> texts, bool numeric,
                 int analysisMode) {
  return ExpressionOf(part, texts, numeric, analysisMode);
}
std::string sVal(const FlatPart& part, std::span<const std::string> texts, bool numeric,
                 int analysisMode) {
  return ExpressionOf(part, texts, numeric, analysisMode);
}

namespace {

template <class Part>
std::string ExpressionOf(const Part& part, std::span<const std::string> texts, bool numeric,
                         int analysisMode) {
  const std::string first = texts.empty() ? std::string() : texts.front();
  const bool dc = analysisMode == 1;
  const PartKind kind = KindOf(part);
  switch (kind) {
    case PartKind::GND:
    case PartKind::DOT:
    case PartKind::Other:
      return {};
    case PartKind::VDIRAC:
    case PartKind::IDIRAC:
      return first;
    case PartKind::DVS:
    case PartKind::DCS: {
      // The parentheses keep a formula such as a+b one operand inside a larger product.
      std::string formula = "(";
      formula += first;
      formula += ')';
      return formula;
    }
    case PartKind::D: {
      const std::string vk = ValueText(part, texts, "vk");
      // The knee voltage is written as its value even when numeric is false: 0.7 gives "0.7" in DC
      // and "0.7/s", the transform of a constant, otherwise.
      return dc ? vk : vk + "/s";
    }
    case PartKind::NPN:
    case PartKind::PNP:
      return numeric ? ValueText(part, texts, "beta") : "B_" + part.Key;
    default:
      break;
  }
  // Symbolically, a capacitor C1 becomes "(1/(s*C1))" below.
  const std::string k = numeric ? first : part.Key;
  switch (kind) {
    case PartKind::R:
      return k;
    case PartKind::L:
      return "(s*" + k + ")";
    case PartKind::C:
      return "(1/(s*" + k + "))";
    case PartKind::VDC:
    case PartKind::IDC:
      return dc ? k : k + "/s";
    case PartKind::VAC:
    case PartKind::IAC:
      if (dc) return "0";
      // The Laplace transform of a cosine with amplitude k. The frequency is always its value
      // text: V1 at 50 gives "(V1*s)/(s^2+(50*2*pi)^2)".
      return "(" + k + "*s)/(s^2+(" + ValueText(part, texts, "frequency") + "*2*pi)^2)";
    default:
      return {};
  }
}

}  // namespace

bool IsVoltageSource(const clsPart& part) {
  return IsVoltageSourceKind(KindOf(part));
}

bool IsSemiconductor(const clsPart& part) {
  const PartKind k = KindOf(part);
  return IsTransistorKind(k) || k == PartKind::D;
}

}  // namespace kes
