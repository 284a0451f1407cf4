#pragma once

#include <string>

namespace kes {

// A per-user settings store addressed by application, section and key (QSettings in the GUI).
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  // An absent value reads as the empty text.
  virtual std::string Get(const std::string& app, const std::string& section,
                          const std::string& key) const = 0;
  virtual void Set(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) = 0;
};

}  // namespace kes
