/*
 * Builds a part's pins and keeps them in a keyed list, each pin pointing back to the part that
 * owns the list.
 */
#include "model/clsPins.h"

namespace kes {

namespace {

std::unique_ptr<clsPin> MakePin(clsPart* part, std::string_view key, clsBranch* branch,
                                int orientation, int x, int y) {
  auto pin = std::make_unique<clsPin>();
  pin->Key.assign(key);
  pin->Part = part;
  pin->Branch = branch;
  pin->Orientation(orientation);
  pin->Center = {x, y};
  return pin;
}

}  // namespace

clsPin* clsPins::AddNew(std::string_view PinID, clsBranch* Branch, int Orientation, int CenterX,
                        int CenterY) {
  // An empty PinID skips the duplicate test; a key already in use gives nullptr before any pin is
  // built.
  if (!PinID.empty() && items_.Contains(PinID)) return nullptr;
  return items_.InsertNew(MakePin(Part, PinID, Branch, Orientation, CenterX, CenterY), PinID);
}

void clsPins::AddFresh(std::span<const PinSpec> pins) {
  items_.Reserve(static_cast<int>(pins.size()));
  for (const PinSpec& p : pins)
    items_.InsertNew(MakePin(Part, p.Key, nullptr, p.Orientation, p.X, p.Y), p.Key);
}

clsPin* clsPins::Add(std::unique_ptr<clsPin>&& pin) {
  if (!pin) return nullptr;
  // A copy, so that the key handed to Insert does not refer into the pin being moved.
  std::string key = pin->Key;
  return items_.Insert(std::move(pin), key);
}

void clsPins::Remove(Selector<clsPin> which) {
  if (clsPin* p = which.Resolve(items_)) items_.Remove(*p);
}

}  // namespace kes
