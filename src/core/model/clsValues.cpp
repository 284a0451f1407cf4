#include "model/clsValues.h"

namespace kes {

clsValue* clsValues::Add(std::string_view Key, std::string_view Value, std::string_view Unit) {
  auto v = std::make_unique<clsValue>();
  v->Key = std::string(Key);
  v->Value = std::string(Value);
  v->Unit = std::string(Unit);
  return items_.Insert(std::move(v), Key);
}

void clsValues::Remove(Selector<clsValue> which) {
  if (clsValue* v = which.Resolve(items_)) items_.Remove(*v);
}

}  // namespace kes
