#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FoldedIndex.h"
#include "base/TextCase.h"

namespace kes {

// The ordered collection behind every model collection. It owns its items. Positions are 1-based;
// an item may carry a text key, unique without regard to case; items without a key are reached by
// position only. Asking Item for a key or position that is not there is a caller error and throws
// std::out_of_range; Find is the way to ask for something that may be missing.
//
// The const members may be called from several threads at once (the analyses of one circuit);
// the others need the list to themselves.
// A collection's copy of an item's key: up to twelve bytes in place, a longer one on the heap;
// sixteen bytes in all, where a string takes thirty-two. A model holds a few entries for every
// part, and most keys are short ("R12", "+", "resistance") or empty.
class ListKey {
 public:
  ListKey() = default;
  explicit ListKey(std::string_view text) : size_(static_cast<std::uint32_t>(text.size())) {
    if (size_ <= kInPlace) {
      if (size_ != 0) std::memcpy(bytes_, text.data(), size_);
      return;
    }
    char* heap = new char[size_];
    std::memcpy(heap, text.data(), size_);
    std::memcpy(bytes_, &heap, sizeof heap);
  }
  ListKey(const ListKey&) = delete;
  ListKey& operator=(const ListKey&) = delete;
  ListKey(ListKey&& other) noexcept { Take(other); }
  ListKey& operator=(ListKey&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  ~ListKey() { Free(); }

  std::string_view View() const {
    return {size_ > kInPlace ? Heap() : bytes_, static_cast<std::size_t>(size_)};
  }
  bool Empty() const { return size_ == 0; }

 private:
  // The bytes hold the key itself up to this size, otherwise the address of its copy.
  static constexpr std::uint32_t kInPlace = 12;
  char* Heap() const {
    char* heap = nullptr;
    std::memcpy(&heap, bytes_, sizeof heap);
    return heap;
  }
  void Take(ListKey& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    size_ = other.size_;
    other.size_ = 0;
  }
  void Free() {
    if (size_ > kInPlace) delete[] Heap();
  }

  char bytes_[kInPlace] = {};
  std::uint32_t size_ = 0;
};
static_assert(sizeof(ListKey) == 16);

template <class T>
class KeyedList {
  struct Entry {
    ListKey key;
    std::unique_ptr<T> item;
  };

 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;
    iterator() = default;
    explicit iterator(typename std::vector<Entry>::const_iterator it) : it_(it) {}
    T& operator*() const { return *it_->item; }
    T* operator->() const { return it_->item.get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const iterator&) const = default;

   private:
    typename std::vector<Entry>::const_iterator it_;
  };

  KeyedList() = default;
  KeyedList(const KeyedList&) = delete;
  KeyedList& operator=(const KeyedList&) = delete;
  ~KeyedList() { DropIndex(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

  T& Item(int position) const {
    if (position < 1 || position > Count()) throw std::out_of_range("no item at this position");
    return *entries_[static_cast<std::size_t>(position - 1)].item;
  }
  T& Item(std::string_view key) const {
    T* found = Find(key);
    if (!found) throw std::out_of_range("no item with the key " + std::string(key));
    return *found;
  }
  T* Find(std::string_view key) const {
    if (key.empty()) return nullptr;
    const FoldedIndex<T>* index = index_.load(std::memory_order_acquire);
    if (!index) {
      if (entries_.size() <= kLinearLimit) {
        for (const Entry& e : entries_)
          if (EqualsNoCase(e.key.View(), key)) return e.item.get();
        return nullptr;
      }
      index = BuildIndex();
    }
    return index->Find(key);
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // 1-based position of the item, 0 when it is not in this collection.
  int PositionOf(const T& item) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].item.get() == &item) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  std::string_view KeyAt(int position) const {
    if (position < 1 || position > Count()) throw std::out_of_range("no item at this position");
    return entries_[static_cast<std::size_t>(position - 1)].key.View();
  }

  // Inserts before the 1-based position `before`, or appends when `before` is 0 or beyond Count.
  // Returns nullptr, leaving `item` with the caller, when the key is already used.
  T* Insert(std::unique_ptr<T>&& item, std::string_view key = {}, int before = 0) {
    if (!item) return nullptr;
    if (!key.empty() && Contains(key)) return nullptr;
    return InsertNew(std::move(item), key, before);
  }

  // Insert for a caller that has just made sure the key is free (or empty) and the item is set.
  T* InsertNew(std::unique_ptr<T>&& item, std::string_view key, int before = 0) {
    T* raw = item.get();
    if (before >= 1 && before <= Count()) {
      entries_.insert(entries_.begin() + (before - 1), Entry{ListKey(key), std::move(item)});
    } else {
      entries_.push_back(Entry{ListKey(key), std::move(item)});
    }
    if (FoldedIndex<T>* index = Index(); index && !key.empty()) index->Add(key, raw);
    return raw;
  }

  // Takes an item out and hands it to the caller; nullptr when it is not there.
  std::unique_ptr<T> Take(int position) {
    if (position < 1 || position > Count()) return nullptr;
    auto it = entries_.begin() + (position - 1);
    std::unique_ptr<T> out = std::move(it->item);
    if (FoldedIndex<T>* index = Index(); index && !it->key.Empty()) index->Erase(it->key.View());
    entries_.erase(it);
    return out;
  }
  std::unique_ptr<T> Take(std::string_view key) {
    T* found = Find(key);
    return found ? Take(*found) : nullptr;
  }
  std::unique_ptr<T> Take(const T& item) { return Take(PositionOf(item)); }

  // Every item, last first, handed to the caller in collection order.
  std::vector<std::unique_ptr<T>> TakeAll() {
    std::vector<std::unique_ptr<T>> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(std::move(e.item));
    entries_.clear();
    DropIndex();
    return out;
  }

  // Removes and destroys.
  void Remove(int position) { Take(position); }
  void Remove(std::string_view key) { Take(key); }
  void Remove(const T& item) { Take(item); }
  // Destroys the items last first, each once it is out of the collection. The index goes first
  // as a whole: erasing its keys one by one made the end of a large run slow.
  void Clear() {
    DropIndex();
    while (!entries_.empty()) {
      std::unique_ptr<T> last = std::move(entries_.back().item);
      entries_.pop_back();
    }
  }
  void Reserve(int count) { entries_.reserve(static_cast<std::size_t>(count)); }
  // The same for `count` keyed items: a list that will outgrow the scan gets its index at once.
  void ReserveKeyed(int count) {
    const auto size = static_cast<std::size_t>(count);
    entries_.reserve(size);
    if (size > kLinearLimit) BuildIndex()->Reserve(size);
  }

  // A stable list of the items, for loops that change the collection while they run.
  std::vector<T*> Snapshot() const {
    std::vector<T*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.item.get());
    return out;
  }

  iterator begin() const { return iterator(entries_.cbegin()); }
  iterator end() const { return iterator(entries_.cend()); }

 private:
  // Most collections are a part's few pins and values: a scan beats hashing and spares the index's
  // allocations. Past this size the index is built on the first lookup and kept from then on.
  static constexpr std::size_t kLinearLimit = 8;

  // The index, built now unless it was. Two readers may come here at once: one builds under the
  // lock and publishes the finished index, the other waits and takes it.
  FoldedIndex<T>* BuildIndex() const {
    static std::mutex building;
    const std::lock_guard<std::mutex> lock(building);
    if (FoldedIndex<T>* built = index_.load(std::memory_order_acquire)) return built;
    auto index = std::make_unique<FoldedIndex<T>>();
    index->Reserve(entries_.size());
    for (const Entry& e : entries_)
      if (!e.key.Empty()) index->Add(e.key.View(), e.item.get());
    FoldedIndex<T>* built = index.release();
    index_.store(built, std::memory_order_release);
    return built;
  }
  // For the members that have the list to themselves.
  FoldedIndex<T>* Index() const { return index_.load(std::memory_order_relaxed); }
  void DropIndex() { delete index_.exchange(nullptr, std::memory_order_relaxed); }

  std::vector<Entry> entries_;
  // Built lazily by the const lookups, hence mutable and atomic; nullptr while the list is
  // scanned. Owned: deleted by DropIndex.
  mutable std::atomic<FoldedIndex<T>*> index_{nullptr};
};

}  // namespace kes
