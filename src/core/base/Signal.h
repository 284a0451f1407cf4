#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kes {

// A list of callbacks that an emitter calls in the order they were connected. Callbacks stay
// connected for the emitter's lifetime: whoever connects must outlive it or be destroyed with it.
template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  void Connect(Slot slot) { slots_.push_back(std::move(slot)); }
  void Emit(Args... args) const {
    for (const Slot& slot : slots_) slot(args...);
  }

 private:
  std::vector<Slot> slots_;
};

}  // namespace kes
