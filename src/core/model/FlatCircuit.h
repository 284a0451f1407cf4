#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/FoldedNumbers.h"
#include "base/TextCase.h"

namespace kes {

// A circuit as the analysis reads it, and nothing more: parts with their pins and values, nodes
// with their branches, each kind in one table. No geometry, no wires, no junction dots, and no
// way to edit it: it is built once (from a netlist that is only analysed) and then only read.
// It answers the analysis with the names the schematic's collections use (Pins.Item, Find,
// Node, Branches ...), so that one analysis reads either; the pieces point into each other, so
// a circuit is neither copied nor moved once built.

struct FlatPart;
struct FlatNode;

struct FlatPin {
  std::string_view Key;  // the catalogue's
  const FlatPart* Part = nullptr;
  const FlatNode* node = nullptr;  // nullptr when nothing is connected to it
  bool Connected() const { return node != nullptr; }
  const FlatNode* Node() const { return node; }
};

struct FlatValue {
  std::string_view Key;  // the catalogue's
  std::string Value;
};

// A branch of a node: one or two pins on it; the far end of a terminal that shares its node
// with two or more others is free.
struct FlatBranch {
  const FlatPin* start = nullptr;
  const FlatPin* end = nullptr;
  const FlatPin* StartPin() const { return start; }
  const FlatPin* EndPin() const { return end; }
};

// A run of items in one of the circuit's tables, numbered from 1 as the schematic's collections
// are; Find compares keys without regard to case, item by item (a part has a few pins and values).
template <class T>
class FlatRun {
 public:
  FlatRun() = default;
  FlatRun(const T* first, std::size_t count)
      : first_(first), count_(static_cast<std::uint32_t>(count)) {}

  int Count() const { return static_cast<int>(count_); }
  const T& Item(int position) const {
    if (position < 1 || position > Count()) throw std::out_of_range("no such item");
    return first_[position - 1];
  }
  const T* Find(std::string_view key) const {
    for (const T& item : *this)
      if (EqualsNoCase(item.Key, key)) return &item;
    return nullptr;
  }
  const T* begin() const { return first_; }
  const T* end() const { return first_ + count_; }

 private:
  const T* first_ = nullptr;
  std::uint32_t count_ = 0;
};

struct FlatPart {
  std::string Key;
  std::string_view cls;  // the catalogue's spelling of the class
  FlatRun<FlatPin> Pins;
  FlatRun<FlatValue> Values;

  std::string_view Class() const { return cls; }
  bool IsClass(std::string_view c) const { return EqualsNoCase(cls, c); }
  bool AllPinsConnected() const {
    for (const FlatPin& pin : Pins)
      if (!pin.Connected()) return false;
    return true;
  }
};

struct FlatNode {
  std::string Key;
  FlatRun<FlatBranch> Branches;
};

// The parts or the nodes, in their order. Find looks a name up without regard to case, through
// an index made on the first lookup: most analyses never ask.
template <class T>
class FlatList {
 public:
  std::vector<T> items;  // filled by the builder, then only read

  int Count() const { return static_cast<int>(items.size()); }
  const T* Find(std::string_view key) const {
    std::call_once(indexed_, [this] {
      index_.Reserve(items.size());
      for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string_view name = items[k].Key;
        index_.FindOrAdd(name, HashNoCase(name), k, KeyOf());
      }
    });
    const std::size_t k = index_.Find(key, HashNoCase(key), KeyOf());
    return k == FoldedSlots::npos ? nullptr : &items[k];
  }
  auto begin() const { return items.cbegin(); }
  auto end() const { return items.cend(); }

 private:
  auto KeyOf() const {
    return [this](std::size_t k) { return std::string_view(items[k].Key); };
  }
  mutable std::once_flag indexed_;
  mutable FoldedSlots index_;
};

using FlatParts = FlatList<FlatPart>;
using FlatNodes = FlatList<FlatNode>;

struct FlatCircuit {
  FlatCircuit() = default;
  FlatCircuit(const FlatCircuit&) = delete;
  FlatCircuit& operator=(const FlatCircuit&) = delete;

  FlatParts Parts;
  FlatNodes Nodes;
  // What the parts' and nodes' runs point into: sized once, before any run is made.
  std::vector<FlatPin> pins;
  std::vector<FlatValue> values;
  std::vector<FlatBranch> branches;
};

}  // namespace kes
