#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeyedList.h"
#include "base/Selector.h"
#include "model/RuleRefusal.h"
#include "model/clsPart.h"

namespace kes {

class Circuit;

// Every part of the schematic, in drawing and analysis order: automatically named parts of one
// class stand together in ascending number; other names follow in the order they were added or
// last renamed.
class clsParts {
 public:
  explicit clsParts(Circuit& circuit);
  clsParts(const clsParts&) = delete;
  clsParts& operator=(const clsParts&) = delete;
  ~clsParts();

  Circuit& Schematic() const { return *circuit_; }

  // Creates a part of a class at a place and adds it; refused when the key is taken.
  Added<clsPart> AddNew(std::string_view Class, bool Flipped, int Rotation, int Left, int Top,
                        std::string_view Key = {}, std::optional<int> Width = {},
                        std::optional<int> Height = {});
  // Adds a part, naming it automatically when its key is empty. Refused with the duplicate-name
  // message when the key is taken; the part then stays with the caller, key cleared. Tells
  // PartAdded on success.
  Added<clsPart> Add(std::unique_ptr<clsPart>&& part);
  // Add for a part whose key the caller has made sure is set and held by no other part (an
  // import's names, unique by construction): the same place and notice, without the lookup, so
  // that a collection filled this way needs no index of its keys until something is looked up.
  clsPart& AddUnique(std::unique_ptr<clsPart>&& part);

  clsPart& Item(int position) const { return items_.Item(position); }
  clsPart& Item(std::string_view key) const { return items_.Item(key); }
  clsPart* Find(std::string_view key) const { return items_.Find(key); }
  int Count() const { return items_.Count(); }
  // Room for `count` parts in all, for a caller about to add many.
  void Reserve(int count) { items_.ReserveKeyed(count); }
  // The same for a caller that adds by AddUnique only: the index is left to the first lookup.
  void ReserveUnindexed(int count) { items_.Reserve(count); }
  int PositionOf(const clsPart& part) const { return items_.PositionOf(part); }
  bool Exists(std::string_view key) const { return items_.Contains(key); }

  // Removes the part with every branch attached to its pins, telling PartRemoved when there was
  // one, then RemovalDone once (its branch removals tell none).
  void Remove(Selector<clsPart> which);
  // True while Remove takes away the branches of a part.
  bool Removing() const { return removing_; }
  // Gives the part a new key and moves it to the place that key gives it. Refused with the
  // duplicate-name message when another part holds the name.
  Outcome Rename(clsPart& part, std::string_view NewName);

  // Destroys every part without touching branches or nodes (end of the run).
  // The number bounds go with the parts: a stale bound would send every re-added part of its class
  // through the slow search for its place.
  void Clear() {
    items_.Clear();
    numberBound_.clear();
  }
  std::vector<clsPart*> Snapshot() const { return items_.Snapshot(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  // True when no part of the class carries a larger number after its class name than `number`,
  // the part's own, so that the part belongs at the end of the ordering.
  bool BeyondAllNumbers(const clsPart& part, double number);
  void NoteNumber(const clsPart& part, double number);

  // Per class, a number at least as large as any that a part of the class carries after its
  // class name. A key changes only by adding its part again (Rename), so the bound can only grow;
  // it spares a large import the ordering scan of every part for every addition.
  struct NumberBound {
    std::string Class;  // compared without regard to case
    double Number;
  };
  NumberBound* BoundOf(std::string_view cls);
  // Add once the key is set and known to be free.
  clsPart& Place(std::unique_ptr<clsPart>&& part, int before, std::optional<double> number);

  Circuit* circuit_;
  bool removing_ = false;
  KeyedList<clsPart> items_;
  std::vector<NumberBound> numberBound_;  // one entry per class that has numbers, a handful
};

}  // namespace kes
