/*
 * Appends one JSON object per node and per part, in model order, looking up imported names in maps
 * built beforehand.
 */
#include "CircuitJsonMembers.h"

#include <map>
#include <string>

#include "model/clsNode.h"
#include "model/clsPart.h"

namespace kes::cli {

void AddNodesAndParts(nlohmann::ordered_json& out, const LoadedCircuit& circuit) {
  using nlohmann::ordered_json;
  const Circuit& ctx = *circuit.circuit;
  std::map<std::string, std::string> netOfNode;
  std::map<std::string, std::string> elementOfPart;
  if (circuit.import) {
    // The import pairs run from net to node; they are turned round for lookup by node key, so of
    // two nets on one node the last listed stays.
    for (const auto& [net, node] : circuit.import->nodeNames) netOfNode[node] = net;
    for (const auto& [element, part] : circuit.import->partNames) elementOfPart[part] = element;
  }
  // Set before the loop so that a model without nodes gives [] and not a missing member.
  out["nodes"] = ordered_json::array();
  for (const clsNode& node : ctx.Nodes) {
    ordered_json n;
    n["name"] = node.Key;
    n["ground"] = IsGroundNode(node, ctx.Parts);
    if (auto it = netOfNode.find(node.Key); it != netOfNode.end()) n["netlist"] = it->second;
    out["nodes"].push_back(std::move(n));
  }
  out["parts"] = ordered_json::array();
  for (const clsPart& part : ctx.Parts) {
    ordered_json p;
    p["name"] = part.Key;
    p["class"] = part.Class();
    if (auto it = elementOfPart.find(part.Key); it != elementOfPart.end())
      p["netlist"] = it->second;
    p["values"] = ordered_json::object();
    // A repeated key keeps its first place and takes the last value.
    for (const clsValue& v : part.Values) p["values"][v.Key] = v.Value;
    out["parts"].push_back(std::move(p));
  }
}

}  // namespace kes::cli
