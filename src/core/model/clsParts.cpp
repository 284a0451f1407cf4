/*
 * Creates, names, orders, renames and removes the schematic's parts. Each way of adding one ends
 * in Place, which inserts it, records the number in its key and tells the circuit. The recorded
 * numbers, one bound per class, let a part numbered at or above its bound go straight to the end
 * without a search. Removal takes the attached branches first, while the part still exists, then
 * the part itself.
 */
#include "model/clsParts.h"

#include "base/Numbers.h"
#include "base/TextCase.h"
#include "model/Circuit.h"
#include "model/Names.h"
#include "model/clsBranch.h"
#include "model/clsNode.h"

namespace kes {

clsParts::clsParts(Circuit& circuit) : circuit_(&circuit) {}
clsParts::~clsParts() = default;

Added<clsPart> clsParts::AddNew(std::string_view Class, bool Flipped, int Rotation, int Left,
                                int Top, std::string_view Key, std::optional<int> Width,
                                std::optional<int> Height) {
  auto part = std::make_unique<clsPart>();
  if (!Key.empty()) part->Key = std::string(Key);
  part->Class(Class);
  part->Flipped(Flipped);
  part->Rotation(Rotation);
  part->Left = Left;
  part->Top = Top;
  // Given sizes come last: setting the class, flip or rotation can reset the size from the
  // catalogue and would overwrite them.
  if (Width) part->Width = *Width;
  if (Height) part->Height = *Height;
  return Add(std::move(part));
}

namespace {

// The number of a key that is an automatic-style name of the part's own class, if it is one.
std::optional<double> NumberAfterClass(const clsPart& part) {
  return AutoNameNumber(part.Key, part.Class());
}

RuleRefusal DuplicatedName() {
  return {"clsParts_Add_DuplicatedName_MsgBox_Prompt", "clsParts_Add_DuplicatedName_MsgBox_Title",
          RuleRefusal::Icon::Information, "", RuleRefusal::NameLead::None};
}

}  // namespace

Added<clsPart> clsParts::Add(std::unique_ptr<clsPart>&& part) {
  if (!part) return {};
  int before = 0;
  std::optional<double> number;
  if (part->Key.empty()) {
    AutoName next = NextAutoName(*this, part->Class());
    part->Key = next.Name;
    before = next.Position;
    number = NumberAfterClass(*part);
  } else if (Exists(part->Key)) {
    // With its key cleared, the part would get an automatic name if it were added again.
    part->Key.clear();
    return {nullptr, DuplicatedName()};
  } else {
    return {&AddUnique(std::move(part)), std::nullopt};
  }
  // The key is free: NextAutoName proposes none in use.
  return {&Place(std::move(part), before, number), std::nullopt};
}

clsPart& clsParts::AddUnique(std::unique_ptr<clsPart>&& part) {
  int before = 0;
  const std::optional<double> number = NumberAfterClass(*part);
  // With a bound of 7 for class R and 12 parts held, R9 gets position 13, past the last part; R3
  // lies below the bound and has its place searched for.
  if (number) {
    // An automatic-style name of its own class.
    before = BeyondAllNumbers(*part, *number) ? Count() + 1 : AutoNamePosition(*this, *part);
  }
  return Place(std::move(part), before, number);
}

clsPart& clsParts::Place(std::unique_ptr<clsPart>&& part, int before,
                         std::optional<double> number) {
  clsPart* added = items_.InsertNew(std::move(part), part->Key, before);
  added->owner_ = this;
  if (number) NoteNumber(*added, *number);
  circuit_->Changed.Emit({CircuitChange::Kind::PartAdded});
  return *added;
}

clsParts::NumberBound* clsParts::BoundOf(std::string_view cls) {
  // The returned pointer is good only until NoteNumber next appends an entry, which may move the
  // vector.
  for (NumberBound& b : numberBound_)
    if (EqualsNoCase(b.Class, cls)) return &b;
  return nullptr;
}

bool clsParts::BeyondAllNumbers(const clsPart& part, double number) {
  const NumberBound* bound = BoundOf(part.Class());
  // Removing a part does not lower the bound: with R9 gone, R6 is still searched for, which costs
  // time but not order.
  return !bound || number >= bound->Number;
}

void clsParts::NoteNumber(const clsPart& part, double number) {
  if (NumberBound* bound = BoundOf(part.Class())) {
    if (number > bound->Number) bound->Number = number;
  } else {
    numberBound_.push_back({part.Class(), number});
  }
}

void clsParts::Remove(Selector<clsPart> which) {
  // Restoring the old value lets a nested Remove leave the flag set, so only the outermost call
  // tells RemovalDone.
  bool wasRemoving = removing_;
  removing_ = true;
  clsPart* part = which.Resolve(items_);
  if (part && items_.PositionOf(*part) != 0) {
    for (clsPin& pin : part->Pins) {
      // Read afresh for each pin: a branch joining two pins of this part goes at the first, which
      // frees the second.
      clsBranch* branch = pin.Branch;
      if (!branch) continue;
      if (branch->Node) {
        branch->Node->Branches.Remove(*branch);
      } else {
        // A branch still being drawn: it must not keep pointing at a pin about to go.
        if (branch->StartPin() == &pin) branch->StartPin(nullptr);
        if (branch->EndPin() == &pin) branch->EndPin(nullptr);
        pin.Branch = nullptr;
      }
    }
    circuit_->PartGoing.Emit(*part);
    items_.Remove(*part);
    circuit_->Changed.Emit({CircuitChange::Kind::PartRemoved});
  }
  removing_ = wasRemoving;
  // Told even when no part was found.
  if (!removing_) circuit_->Changed.Emit({CircuitChange::Kind::RemovalDone});
}

Outcome clsParts::Rename(clsPart& part, std::string_view NewName) {
  // Checked before the part is taken out, so a refusal here leaves its place unchanged.
  clsPart* holder = Find(NewName);
  if (holder && holder != &part) return {false, DuplicatedName()};
  std::unique_ptr<clsPart> taken = items_.Take(part);
  if (!taken) return {};
  std::string oldKey = taken->Key;
  taken->Key = std::string(NewName);
  Added<clsPart> renamed = Add(std::move(taken));
  if (renamed) return {true, std::nullopt};
  // The refused Add left the part in taken with its key cleared, so the old key is put back first.
  taken->Key = oldKey;
  Add(std::move(taken));
  return {false, renamed.refused};
}

}  // namespace kes
