#include "analysis/EquationOrdering.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>

#include "analysis/CaseText.h"
#include "analysis/ElementExpressions.h"
#include "analysis/EquationAssignment.h"
#include "analysis/EquationReduction.h"
#include "analysis/MatlabScript.h"
#include "analysis/NameTable.h"
#include "analysis/PartKind.h"
#include "analysis/SEquations.h"
#include "analysis/WordIndex.h"
#include "model/FlatCircuit.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

namespace {

// The first eight bytes of name folded, the first one highest, zeros past its end: a lower head
// means a lower name (a shorter one sorts before the longer ones it starts).
std::uint64_t Head(std::string_view name) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto c = i < name.size() ? static_cast<unsigned char>(FoldChar(name[i])) : 0u;
    head = (head << 8) | c;
  }
  return head;
}

struct Unknown {
  std::string_view name;              // a node's key or a base current's name, alive for the run
  std::vector<std::size_t> attached;  // in attached order, repeats kept
};

class Attachment {
 public:
  explicit Attachment(std::size_t expected) : index_(expected) { unknowns_.reserve(expected); }

  // The unknown of that name, created on first use.
  std::vector<std::size_t>& Of(std::string_view name) {
    const std::size_t at = index_.Add(name);
    if (at == unknowns_.size()) unknowns_.push_back({name, {}});
    return unknowns_[at].attached;
  }
  bool Has(std::string_view name) const { return index_.Find(name) != NameTable::npos; }

  // The unknowns in the collection's order. The names are told apart by their first eight
  // folded bytes in one comparison of integers; only names that share them are compared as
  // text. No two names are equal, so the order is the one comparing texts gives.
  std::vector<Unknown> Sorted() {
    struct Keyed {
      std::uint64_t head;
      std::uint32_t at;
    };
    std::vector<Keyed> keys;
    keys.reserve(unknowns_.size());
    for (std::size_t k = 0; k < unknowns_.size(); ++k) {
      keys.push_back({Head(unknowns_[k].name), static_cast<std::uint32_t>(k)});
    }
    std::sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) {
      if (a.head != b.head) return a.head < b.head;
      return CompareNoCase(unknowns_[a.at].name, unknowns_[b.at].name) < 0;
    });
    std::vector<Unknown> out;
    out.reserve(unknowns_.size());
    for (const Keyed& k : keys) out.push_back(std::move(unknowns_[k.at]));
    unknowns_.clear();
    return out;
  }

 private:
  NameTable index_;  // numbers the unknowns
  std::vector<Unknown> unknowns_;
};

bool Contains(std::span<const std::size_t> list, std::size_t e) {
  return std::binary_search(list.begin(), list.end(), e);
}

// The names the attachment asks the word index about.
template <class Part>
struct AttachNames {
  std::vector<const Part*> transistors;
  std::deque<std::string> baseCurrents;   // "IB_" + key, per transistor
  std::deque<std::string> diodeVoltages;  // "vk_" + key, per diode
  // The non-ground nodes' keys first, in collection order, then the names of the parts above
  // and of the voltage sources: views into the model and the lists above.
  std::vector<std::string_view> all;
};

template <class In>
AttachNames<typename In::Pieces::Part> CollectNames(const In& input, const GroundNodes& grounds) {
  AttachNames<typename In::Pieces::Part> names;
  names.all.reserve(static_cast<std::size_t>(input.nodes.Count()));
  for (const auto& node : input.nodes) {
    if (!grounds.count(&node)) names.all.push_back(node.Key);
  }
  for (const auto& part : input.parts) {
    const PartKind kind = KindOf(part);
    if (IsVoltageSourceKind(kind)) {
      names.all.push_back(part.Key);
    } else if (kind == PartKind::D) {
      names.diodeVoltages.push_back("vk_" + part.Key);
      names.all.push_back(names.diodeVoltages.back());
    } else if (IsTransistorKind(kind)) {
      names.transistors.push_back(&part);
      names.baseCurrents.push_back("IB_" + part.Key);
      names.all.push_back(names.baseCurrents.back());
    }
  }
  return names;
}

// Each equation goes to each non-ground node whose name it contains, and once more for every
// voltage source at the node whose name it contains (and diode, for "vk_" + name); then to the
// base current of every transistor it names.
template <class In>
void Attach(const In& input, const GroundNodes& grounds,
            const AttachNames<typename In::Pieces::Part>& names, const WordIndex& words,
            Attachment& out) {
  std::vector<std::span<const std::size_t>> ends;
  std::vector<std::size_t> candidates;
  std::string diodeVoltage;
  std::size_t given = 0;  // the node's place among the names given to the index
  for (const auto& node : input.nodes) {
    if (grounds.count(&node)) continue;
    const std::span<const std::size_t> own = words.ContainingGiven(given++);
    ends.clear();
    for (const auto& b : node.Branches) {
      for (const auto* p : {b.StartPin(), b.EndPin()}) {
        if (!p || !p->Part) continue;
        const PartKind kind = KindOf(*p->Part);
        if (IsVoltageSourceKind(kind)) {
          ends.push_back(words.Containing(p->Part->Key));
        } else if (kind == PartKind::D) {
          diodeVoltage.assign("vk_").append(p->Part->Key);
          ends.push_back(words.Containing(diodeVoltage));
        }
      }
    }
    if (ends.empty()) {
      // The union is own itself, ascending and without repeats.
      if (!own.empty()) {
        std::vector<std::size_t>& attached = out.Of(node.Key);
        attached.insert(attached.end(), own.begin(), own.end());
      }
      continue;
    }
    candidates.assign(own.begin(), own.end());
    for (const auto& list : ends) candidates.insert(candidates.end(), list.begin(), list.end());
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    if (candidates.empty()) continue;
    std::vector<std::size_t>& attached = out.Of(node.Key);
    for (std::size_t e : candidates) {
      if (Contains(own, e)) attached.push_back(e);
      for (const auto& list : ends) {
        if (Contains(list, e)) attached.push_back(e);
      }
    }
  }
  for (const std::string& name : names.baseCurrents) {
    const std::span<const std::size_t> naming = words.Containing(name);
    if (naming.empty()) continue;
    std::vector<std::size_t>& attached = out.Of(name);
    attached.insert(attached.end(), naming.begin(), naming.end());
  }
}

std::string Joined(const std::vector<std::string>& pending, const std::vector<std::size_t>& list) {
  std::string text;
  for (std::size_t e : list) text += pending[e];
  return text;
}

// The parts, then the nodes ("node" and its name), that the equations come from: each once,
// sorted.
template <class In>
std::string OriginNames(const In& input, std::span<const EquationOrigin> origins,
                        const std::vector<std::size_t>& equations) {
  std::vector<std::string> parts, nodes;
  for (std::size_t e : equations) {
    if (e >= origins.size()) continue;
    if (origins[e].part) parts.push_back(*origins[e].part);
    if (origins[e].node) nodes.push_back(*origins[e].node);
  }
  std::string list;
  for (auto* names : {&parts, &nodes}) {
    std::sort(names->begin(), names->end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    names->erase(std::unique(names->begin(), names->end(),
                             [](const std::string& a, const std::string& b) {
                               return CompareNoCase(a, b) == 0;
                             }),
                 names->end());
    for (const std::string& name : *names) {
      list += list.empty() ? " " : ", ";
      if (names == &nodes) list += input.Text("node") + " ";
      list += name;
    }
  }
  return list;
}

}  // namespace

template <class In>
void OrderEquations(const In& circuit, const GroundNodes& grounds,
                    const std::vector<std::string>& pending, const AnalysisOptions& options,
                    AnalysisResult& result, SEquations& collection,
                    std::span<const EquationOrigin> origins) {
  // Each stage's tables are freed as soon as it is done, so that the room they took serves the
  // next stage: the index of words and the table of unknowns once the equations are attached,
  // the table of texts once equal texts are found, the lists once the check has its input.
  AttachNames names = CollectNames(circuit, grounds);
  // Unknowns that no equation names have no entry; they are undetermined whatever follows.
  std::vector<std::string> undetermined;
  std::vector<Unknown> unknowns;
  {
    Attachment attachment(static_cast<std::size_t>(circuit.nodes.Count()) +
                          names.transistors.size());
    {
      const WordIndex words(pending, std::move(names.all));
      Attach(circuit, grounds, names, words, attachment);
    }
    for (const auto& node : circuit.nodes) {
      if (!grounds.count(&node) && !attachment.Has(node.Key)) undetermined.push_back(node.Key);
    }
    for (std::size_t t = 0; t < names.transistors.size(); ++t) {
      const std::string& name = names.baseCurrents[t];
      if (ModeIs(*names.transistors[t], "active") && !attachment.Has(name)) {
        undetermined.push_back(name);
      }
    }
    unknowns = attachment.Sorted();
  }

  EquationLists lists;
  lists.classOf.reserve(pending.size());
  lists.items.reserve(unknowns.size());
  bool plain = true;
  {
    NameTable texts(pending.size());
    std::vector<std::size_t> firstOf;  // per distinct text, its first equation
    for (std::size_t e = 0; e < pending.size(); ++e) {
      const std::size_t text = texts.Add(pending[e]);
      if (text == firstOf.size()) firstOf.push_back(e);
      lists.classOf.push_back(firstOf[text]);
      plain = plain && IsPlainEquationText(pending[e]);
    }
  }
  for (const auto& u : unknowns) lists.items.push_back(u.attached);

  // Views into the gathered equations or the collection's entries, which outlive them.
  std::vector<std::string_view> finalTexts(unknowns.size());
  std::vector<std::optional<std::size_t>> finalEquations(unknowns.size());  // gathered numbers
  std::vector<std::optional<EquationTree>> parsed;  // per gathered equation, when kept
  std::optional<std::string> uncheckedFrom;
  auto StopAtPassLimit = [&] {
    result.stopped = true;
    result.stopMessage = {"", "", kPassLimitText, kPassLimitTitle, MsgIcon::None};
  };
  // A warning with the text of promptKey followed by detail.
  auto Warn = [&](std::string promptKey, std::string titleKey, const std::string& detail) {
    AnalysisMessage warning{std::move(promptKey), std::move(titleKey), "", "",
                            MsgIcon::Exclamation};
    warning.text = circuit.Text(warning.promptKey) + detail;
    warning.title = circuit.Text(warning.titleKey);
    result.warnings.push_back(std::move(warning));
  };
  if (plain) {
    const bool complete = ReduceLists(lists);
    if (!complete) {
      for (std::size_t i = 0; i < unknowns.size(); ++i) {
        collection.Add(Joined(pending, lists.items[i]), std::string(unknowns[i].name));
      }
      StopAtPassLimit();
      return;
    }
    AssignmentInput input;
    input.keepParsed = options.keepParsed;
    input.workBudget = options.checkWork;
    input.tableBudget = options.checkTableWork;
    input.gathered = pending;
    input.classOf = lists.classOf;
    input.unknowns.reserve(unknowns.size());
    input.attached.reserve(unknowns.size());
    input.reduced.reserve(unknowns.size());
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
      input.unknowns.push_back(unknowns[i].name);
      input.attached.emplace_back(unknowns[i].attached);
      input.reduced.push_back(lists.items[i].empty() ? std::nullopt
                                                     : std::optional(lists.items[i][0]));
    }
    lists.items = {};
    AssignmentOutcome chosen = AssignEquations(input);
    input = {};
    lists.classOf = {};
    for (Unknown& u : unknowns) u.attached = {};
    if (chosen.contradiction) {
      // No solution: a refusal like those of the gathering, with nothing written or listed.
      std::vector<std::size_t> involved = chosen.contradiction->chosen;
      involved.push_back(chosen.contradiction->equation);
      AnalysisMessage& m = result.stopMessage;
      m = {"Contradiction_MsgBox_Prompt", "Incoherence_MsgBox_Title", "", "", MsgIcon::None};
      m.text = circuit.Text(m.promptKey) + OriginNames(circuit, origins, involved);
      m.title = circuit.Text(m.titleKey);
      result.stopped = true;
      result.code.clear();
      return;
    }
    parsed = std::move(chosen.parsed);
    if (options.keepParsed) {
      for (const auto& tree : parsed)
        if (tree) result.gathered.push_back(*tree);
    }
    finalEquations = chosen.chosen;
    // The list is made from the gathered texts themselves: no entries are needed.
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
      if (chosen.chosen[i]) finalTexts[i] = pending[*chosen.chosen[i]];
    }
    for (std::size_t u : chosen.undetermined) undetermined.emplace_back(unknowns[u].name);
    if (chosen.uncheckedFrom) uncheckedFrom = std::string(unknowns[*chosen.uncheckedFrom].name);
  } else {
    // Equations of an unusual shape: the reduction on the texts themselves, unchecked.
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
      collection.Add(Joined(pending, lists.items[i]), std::string(unknowns[i].name));
    }
    if (!ReduceTexts(collection)) {
      StopAtPassLimit();
      return;
    }
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
      finalTexts[i] = collection.Item(static_cast<std::int32_t>(i + 1))->Equation;
      if (finalTexts[i].empty()) undetermined.emplace_back(unknowns[i].name);
    }
  }

  if (options.writeScript) {
    ScriptBody body;
    body.numeric = circuit.numeric;
    body.entries.reserve(unknowns.size());
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
      body.entries.push_back({std::string(unknowns[i].name), std::string(finalTexts[i])});
    }
    if (result.code.size() + ScriptBodySize(body) <= options.codeLimit) {
      AppendScriptBody(result.code, body);
    } else {
      result.scriptBody = std::move(body);
    }
  }
  result.equations.reserve(unknowns.size());
  if (options.keepParsed) result.parsed.reserve(unknowns.size());
  constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::vector<std::size_t> listedAt(parsed.size(), kNotListed);  // per gathered equation
  for (std::size_t i = 0; i < unknowns.size(); ++i) {
    const std::string_view text = finalTexts[i];
    if (text.empty()) continue;
    result.equations.push_back(
        {std::string(unknowns[i].name),
         text.size() >= 3 ? std::string(text.substr(1, text.size() - 3)) : std::string()});
    if (!options.keepParsed) continue;
    std::optional<EquationTree>& tree = result.parsed.emplace_back();
    const std::optional<std::size_t> e = finalEquations[i];
    if (!e || *e >= parsed.size()) continue;
    // An equation listed twice (unchecked unknowns keep the reduction's choice) is copied.
    if (listedAt[*e] != kNotListed) {
      tree = result.parsed[listedAt[*e]];
    } else {
      listedAt[*e] = result.parsed.size() - 1;
      tree = std::move(parsed[*e]);
    }
  }
  result.copyEnabled = true;

  if (!undetermined.empty()) {
    std::sort(undetermined.begin(), undetermined.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    std::string list;
    for (std::size_t k = 0; k < undetermined.size(); ++k) {
      list += (k == 0 ? " " : ", ") + undetermined[k];
    }
    Warn("Undetermined_MsgBox_Prompt", "Undetermined_MsgBox_Title", list);
  }
  if (uncheckedFrom) {
    // The script may still solve; the user must know that nobody made sure of it.
    Warn("Unchecked_MsgBox_Prompt", "SoftWare_Limitation_MsgBox_Title", " " + *uncheckedFrom);
  }
}

template void OrderEquations(const AnalysisInput&, const GroundNodes&,
                             const std::vector<std::string>&, const AnalysisOptions&,
                             AnalysisResult&, SEquations&, std::span<const EquationOrigin>);
template void OrderEquations(const FlatAnalysisInput&, const GroundNodes&,
                             const std::vector<std::string>&, const AnalysisOptions&,
                             AnalysisResult&, SEquations&, std::span<const EquationOrigin>);

}  // namespace kes
