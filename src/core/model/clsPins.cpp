#include "model/clsPins.h"

namespace kes {

clsPin* clsPins::AddNew(std::string_view PinID, clsBranch* Branch, int Orientation, int CenterX,
                        int CenterY) {
  auto pin = std::make_unique<clsPin>();
  pin->Key = std::string(PinID);
  pin->Part = Part;
  pin->Branch = Branch;
  pin->Orientation(Orientation);
  pin->Center = {CenterX, CenterY};
  return items_.Insert(std::move(pin), PinID);
}

clsPin* clsPins::Add(std::unique_ptr<clsPin>&& pin) {
  if (!pin) return nullptr;
  std::string key = pin->Key;
  return items_.Insert(std::move(pin), key);
}

void clsPins::Remove(Selector<clsPin> which) {
  if (clsPin* p = which.Resolve(items_)) items_.Remove(*p);
}

}  // namespace kes
