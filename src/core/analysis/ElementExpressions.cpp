#include "analysis/ElementExpressions.h"

#include "model/TextCase.h"
#include "shell/Context.h"

namespace kes {

namespace {

std::string FirstValue(const clsPart& part) {
  return part.Values.Count() > 0 ? part.Values.Item(1).Value : std::string();
}

}  // namespace

std::string ValueOf(const clsPart& part, std::string_view key) {
  const clsValue* v = part.Values.Find(key);
  return v ? v->Value : std::string();
}

bool ModeIs(const clsPart& part, std::string_view mode) {
  const clsValue* v = part.Values.Find("Mode");
  return v && EqualsNoCase(v->Value, mode);
}

std::string sVal(const clsPart& part, bool numeric, int analysisMode) {
  const bool dc = analysisMode == 1;
  const std::string k = numeric ? FirstValue(part) : part.Key;
  if (part.IsClass("R")) return k;
  if (part.IsClass("L")) return "(s*" + k + ")";
  if (part.IsClass("C")) return "(1/(s*" + k + "))";
  if (part.IsClass("VDC") || part.IsClass("IDC")) return dc ? k : k + "/s";
  if (part.IsClass("VAC") || part.IsClass("IAC")) {
    if (dc) return "0";
    return "(" + k + "*s)/(s^2+(" + ValueOf(part, "frequency") + "*2*pi)^2)";
  }
  if (part.IsClass("VDIRAC") || part.IsClass("IDIRAC")) return FirstValue(part);
  if (part.IsClass("DVS") || part.IsClass("DCS")) return "(" + FirstValue(part) + ")";
  if (part.IsClass("D")) {
    const std::string vk = ValueOf(part, "vk");
    return dc ? vk : vk + "/s";
  }
  if (part.IsClass("NPN") || part.IsClass("PNP")) {
    return numeric ? ValueOf(part, "beta") : "B_" + part.Key;
  }
  return {};
}

std::string sVal(const clsPart& part, const Context& ctx) {
  return sVal(part, ctx.Options.NumericResults, ctx.AnalysisMode);
}

bool IsGroundNode(const clsNode& node, const Context& ctx) {
  for (const clsPart& part : ctx.Parts) {
    if (part.IsClass("GND") && part.Pins.Count() > 0 && part.Pins.Item(1).Node() == &node) {
      return true;
    }
  }
  return false;
}

std::string voltage(const clsNode& node, const Context& ctx) {
  return IsGroundNode(node, ctx) ? "0" : node.Key;
}

bool IsVoltageSource(const clsPart& part) {
  return part.IsClass("VAC") || part.IsClass("VDC") || part.IsClass("DVS") ||
         part.IsClass("VDIRAC");
}

bool IsSemiconductor(const clsPart& part) {
  return part.IsClass("NPN") || part.IsClass("PNP") || part.IsClass("D");
}

}  // namespace kes
