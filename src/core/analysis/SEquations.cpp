/*
 * Keeps one entry per unknown, sorted by name without regard to case, and reaches it by name or by
 * a position counted from 1. Adding under a known name extends that entry's text, while a new name
 * is inserted where the order requires. Lookups and removals share one search, which reports a
 * miss to the user and returns 0.
 */
#include "analysis/SEquations.h"

#include <algorithm>

#include "analysis/CaseText.h"
#include "platform/MessageService.h"

namespace kes {

namespace {

std::string IndexText(const EquationIndex& index) {
  if (const auto* name = std::get_if<std::string>(&index)) return *name;
  if (const auto* position = std::get_if<std::int32_t>(&index)) return std::to_string(*position);
  return {};
}

}  // namespace

void SEquations::Clear() {
  entries_.clear();
}

// When absent, position is the number of entries before the name, which is the offset to insert
// at. With A and C stored, C gives {true, 2} and B gives {false, 1}.
SEquations::Found SEquations::FindEquation(const std::string& name) const {
  // Binary search is equivalent to the linear walk because the entries stay sorted and unique.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const std::unique_ptr<SEquation>& e, const std::string& n) {
                                     return CompareNoCase(e->Variable, n) < 0;
                                   });
  const auto before = static_cast<std::int32_t>(it - entries_.begin());
  if (it != entries_.end() && EqualsNoCase((*it)->Variable, name)) return {true, before + 1};
  return {false, before};
}

void SEquations::Add(std::string Equation, const EquationIndex& Index) {
  if (const auto* name = std::get_if<std::string>(&Index)) {
    // Names usually come in ascending order: a new last entry needs no search.
    const bool last = !entries_.empty() && CompareNoCase(entries_.back()->Variable, *name) < 0;
    const Found found = last ? Found{false, Count()} : FindEquation(*name);
    if (found.present) {
      // A name that differs only in case lands here too, and the entry keeps its first spelling.
      entries_[found.position - 1]->Equation += Equation;
      return;
    }
    auto entry = std::make_unique<SEquation>();
    entry->Variable = *name;
    entry->Equation = std::move(Equation);
    entries_.insert(entries_.begin() + found.position, std::move(entry));
    return;
  }
  if (const auto* position = std::get_if<std::int32_t>(&Index)) {
    // A position outside 1 to Count() adds nothing and shows no message, unlike Locate.
    if (*position >= 1 && *position <= Count()) entries_[*position - 1]->Equation += Equation;
  }
}

void SEquations::Tell(const std::string& text, const std::string& title) const {
  if (!messages_) return;
  Message m;
  m.text = text;
  m.title = title;
  m.icon = MsgIcon::Exclamation;
  m.buttons = MsgButtons::Ok;
  messages_->Show(m);
}

// Returns a position from 1, or 0 for a miss. An index that is neither name nor position gives 0
// without a message.
std::int32_t SEquations::Locate(const EquationIndex& Index, const char* command) const {
  const std::string title = std::string("Command SEquations(Index).") + command;
  if (const auto* name = std::get_if<std::string>(&Index)) {
    const Found found = FindEquation(*name);
    if (found.present) return found.position;
    Tell("There is no equation associated with \"" + IndexText(Index) + "\".", title);
    return 0;
  }
  if (const auto* position = std::get_if<std::int32_t>(&Index)) {
    if (*position >= 1 && *position <= Count()) return *position;
    Tell("The index " + IndexText(Index) + " does not exists.", title);
    return 0;
  }
  return 0;
}

SEquation* SEquations::Item(const EquationIndex& Index) {
  const std::int32_t at = Locate(Index, "Item");
  // The entry is held by its own pointer, so the result survives later insertions, until that
  // entry is removed.
  return at > 0 ? entries_[at - 1].get() : nullptr;
}

const SEquation* SEquations::Item(const EquationIndex& Index) const {
  const std::int32_t at = Locate(Index, "Item");
  return at > 0 ? entries_[at - 1].get() : nullptr;
}

void SEquations::Remove(const EquationIndex& Index) {
  // Locate stays silent for these kinds of index, so they are reported here.
  if (std::holds_alternative<std::monostate>(Index) || std::holds_alternative<double>(Index)) {
    Tell("Le type de l'index doit être un String, Integer ou Long",
         "Commande SEquations(Index).Remove");
    return;
  }
  const std::int32_t at = Locate(Index, "Remove");
  // Later entries move down, so their positions drop by one.
  if (at > 0) entries_.erase(entries_.begin() + (at - 1));
}

}  // namespace kes
