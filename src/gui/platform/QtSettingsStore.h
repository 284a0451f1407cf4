#pragma once

#include "platform/SettingsStore.h"

namespace kes::gui {

// Per-user settings through QSettings: the application name serves as organisation and
// application, the section as the group.
class QtSettingsStore final : public ISettingsStore {
 public:
  std::string Get(const std::string& app, const std::string& section,
                  const std::string& key) const override;
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override;
};

}  // namespace kes::gui
