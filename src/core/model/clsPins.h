#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "base/KeyedList.h"
#include "base/Selector.h"
#include "model/Catalogue.h"
#include "model/clsPin.h"

namespace kes {

class clsPart;
class clsBranch;

// A part's pins, keyed by pin Key, in catalogue order.
class clsPins {
 public:
  clsPart* Part = nullptr;  // the owner (back-reference)

  // A pin of the owning part; nullptr when the key is already used.
  clsPin* AddNew(std::string_view PinID, clsBranch* Branch, int Orientation, int CenterX,
                 int CenterY);
  // Adds an existing pin under its key; nullptr (the pin stays with the caller) when it is taken.
  clsPin* Add(std::unique_ptr<clsPin>&& pin);
  clsPin& Item(int position) const { return items_.Item(position); }
  clsPin& Item(std::string_view key) const { return items_.Item(key); }
  clsPin* Find(std::string_view key) const { return items_.Find(key); }
  int Count() const { return items_.Count(); }
  int PositionOf(const clsPin& pin) const { return items_.PositionOf(pin); }
  void Remove(Selector<clsPin> which);
  // Removes every pin, last first.
  void Clear() { items_.Clear(); }
  void Reserve(int count) { items_.Reserve(count); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class clsPart;
  // A new part's pins from the catalogue, into an empty list: the keys are distinct already.
  void AddFresh(std::span<const PinSpec> pins);

  KeyedList<clsPin> items_;
};

}  // namespace kes
