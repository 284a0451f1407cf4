#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kes {

// A list of callbacks that an emitter calls in the order they were connected. A callback stays
// connected until it is disconnected by the number Connect gave, or for the emitter's lifetime:
// whoever connects must disconnect before it goes, or outlive the emitter. No callback may
// connect or disconnect while the signal is being emitted.
template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  std::size_t Connect(Slot slot) {
    slots_.emplace_back(++last_, std::move(slot));
    return last_;
  }
  void Disconnect(std::size_t connection) {
    std::erase_if(slots_, [connection](const auto& s) { return s.first == connection; });
  }
  void Emit(Args... args) const {
    for (const auto& slot : slots_) slot.second(args...);
  }

 private:
  std::vector<std::pair<std::size_t, Slot>> slots_;
  std::size_t last_ = 0;
};

}  // namespace kes
