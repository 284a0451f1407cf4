#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/KeyedList.h"
#include "base/Selector.h"
#include "model/Catalogue.h"

namespace kes {

// One named value of a part, stored as text exactly as typed ("resistance", "1000", "Ohms").
class clsValue {
 public:
  std::string Key;
  std::string Value;
  std::string Unit;
};

// A part's values, keyed by value Key, in catalogue order.
class clsValues {
 public:
  // nullptr when the key is already used.
  clsValue* Add(std::string_view Key, std::string_view Value, std::string_view Unit);
  clsValue& Item(int position) const { return items_.Item(position); }
  clsValue& Item(std::string_view key) const { return items_.Item(key); }
  clsValue* Find(std::string_view key) const { return items_.Find(key); }
  // The value's text; empty for a key the part does not have.
  std::string ValueOf(std::string_view key) const {
    const clsValue* v = Find(key);
    return v ? v->Value : std::string();
  }
  int Count() const { return items_.Count(); }
  void Remove(Selector<clsValue> which);
  void Reserve(int count) { items_.Reserve(count); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class clsPart;
  // A new part's default values from the catalogue, into an empty list.
  void AddFresh(std::span<const ValueSpec> values);

  KeyedList<clsValue> items_;
};

}  // namespace kes
