#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ScriptTarget.h"

namespace kes {

// The identifiers that a circuit name may not keep in a target's script: the target's keywords,
// its constants, the words its declarations read as options, and every function and variable
// that the script itself calls or sets. Sorted; empty for the classic target, which writes
// names as they are.
std::span<const std::string_view> ReservedNames(ScriptTarget target);

// The names of one script: each circuit name keeps its spelling unless the target reserves it,
// in which case it gets "_" appended until it is neither reserved nor the name of anything
// else in the script. The same name always maps to the same safe name.
class TargetNames {
 public:
  // names: every circuit name the script will write, in the order of their first use.
  TargetNames(ScriptTarget target, const std::vector<std::string>& names);

  const std::string& operator()(const std::string& name) const;
  // A name for the script's own use from base, unused by the circuit and by earlier calls.
  std::string Fresh(std::string base);
  // The circuit names that were changed, as (circuit name, script name), in order of use.
  const std::vector<std::pair<std::string, std::string>>& Renamed() const { return renamed_; }

 private:
  bool Taken(const std::string& name) const;

  ScriptTarget target_;
  std::map<std::string, std::string> map_;
  std::set<std::string> used_;
  std::vector<std::pair<std::string, std::string>> renamed_;
};

}  // namespace kes
