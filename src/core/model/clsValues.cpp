/*
 * Builds a part's named values as text and files them by key, either one at a time with a
 * duplicate test or as a whole catalogue set without one.
 */
#include "model/clsValues.h"

namespace kes {

namespace {

std::unique_ptr<clsValue> MakeValue(std::string_view key, std::string_view value,
                                    std::string_view unit) {
  auto v = std::make_unique<clsValue>();
  v->Key.assign(key);
  v->Value.assign(value);
  v->Unit.assign(unit);
  return v;
}

}  // namespace

clsValue* clsValues::Add(std::string_view Key, std::string_view Value, std::string_view Unit) {
  // Tested before the value is built, so a refused key leaves the list unchanged; an empty key is
  // not tested.
  if (!Key.empty() && items_.Contains(Key)) return nullptr;
  return items_.InsertNew(MakeValue(Key, Value, Unit), Key);
}

void clsValues::AddFresh(std::span<const ValueSpec> values) {
  if (values.empty()) return;
  items_.Reserve(static_cast<int>(values.size()));
  for (const ValueSpec& v : values) items_.InsertNew(MakeValue(v.Key, v.Value, v.Unit), v.Key);
}

void clsValues::Remove(Selector<clsValue> which) {
  if (clsValue* v = which.Resolve(items_)) items_.Remove(*v);
}

}  // namespace kes
