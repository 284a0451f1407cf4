#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/SettingsStore.h"

namespace kes::test {

// Settings kept in memory, so that a test starts from exactly the state it sets up.
class MemorySettings final : public ISettingsStore {
 public:
  std::string Get(const std::string& app, const std::string& section,
                  const std::string& key) const override {
    auto it = values.find({app, section, key});
    return it == values.end() ? std::string() : it->second;
  }
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override {
    values[{app, section, key}] = value;
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

}  // namespace kes::test
