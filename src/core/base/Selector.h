#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace kes {

// The argument of operations that take an item itself, its key or its 1-based position.
template <class T>
class Selector {
 public:
  Selector(T& item) : v_(&item) {}                            // NOLINT(google-explicit-constructor)
  Selector(T* item) : v_(item) {}                             // NOLINT(google-explicit-constructor)
  Selector(std::nullptr_t) : v_(static_cast<T*>(nullptr)) {}  // NOLINT
  Selector(const char* key) : v_(std::string(key)) {}         // NOLINT
  Selector(std::string_view key) : v_(std::string(key)) {}    // NOLINT
  Selector(const std::string& key) : v_(key) {}               // NOLINT
  Selector(int position) : v_(position) {}                    // NOLINT

  // The item in the collection, or nullptr when the argument names nothing there.
  template <class Collection>
  T* Resolve(const Collection& items) const {
    if (auto p = std::get_if<T*>(&v_)) return *p;
    if (auto k = std::get_if<std::string>(&v_)) return items.Find(*k);
    int pos = std::get<int>(v_);
    return (pos >= 1 && pos <= items.Count()) ? &items.Item(pos) : nullptr;
  }

 private:
  std::variant<T*, std::string, int> v_;
};

}  // namespace kes
