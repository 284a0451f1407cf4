#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analysis/SEquation.h"

namespace kes {

class IMessageService;

// An index into SEquations: a variable name or a 1-based position. The empty and the floating
// point alternatives stand for indices of a wrong type, which the collection refuses.
using EquationIndex = std::variant<std::monostate, std::string, std::int32_t, double>;

// The equations of the unknowns of the last analysis, one entry per unknown, kept in ascending
// order of Variable without regard to case, with no two Variables equal without regard to case.
class SEquations {
 public:
  // Lookups that fail are reported through messages when a service is given.
  explicit SEquations(IMessageService* messages = nullptr) : messages_(messages) {}

  void SetMessageService(IMessageService* messages) { messages_ = messages; }

  void Clear();
  // By name: appends to that unknown's entry, creating it in its sorted place. By position:
  // appends to the entry there, or does nothing when there is none. Other indices are ignored.
  void Add(std::string Equation, const EquationIndex& Index);
  // Nothing (with a message for a missing name or position) when there is no such entry.
  SEquation* Item(const EquationIndex& Index);
  const SEquation* Item(const EquationIndex& Index) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  void Remove(const EquationIndex& Index);

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  struct Found {
    bool present = false;
    std::int32_t position = 0;  // the entry when present, else the entry the name sorts after
  };
  Found FindEquation(const std::string& name) const;
  // The entry at a 1-based position or of a name, with the message of the failing command.
  std::int32_t Locate(const EquationIndex& Index, const char* command) const;
  void Tell(const std::string& text, const std::string& title) const;

  std::vector<std::unique_ptr<SEquation>> entries_;
  IMessageService* messages_ = nullptr;
};

}  // namespace kes
