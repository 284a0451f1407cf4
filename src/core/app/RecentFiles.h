#pragma once

#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace kes {

// The files opened or saved last, most recent first, and the folder the file choosers start in,
// kept in the settings store so that they outlive the program.
class RecentFiles {
 public:
  static constexpr std::size_t kMaxFiles = 10;

  explicit RecentFiles(ISettingsStore& settings) : settings_(settings) {}

  std::vector<std::string> Files() const;
  // Puts `path` first, drops an older entry of the same file and the entries past kMaxFiles;
  // the file's folder becomes the last folder.
  void Add(const std::string& path);
  // A file that could not be opened any more leaves the list.
  void Remove(const std::string& path);
  void Clear();

  std::string LastFolder() const;
  void SetLastFolder(const std::string& folder);

 private:
  void Store(const std::vector<std::string>& files);

  ISettingsStore& settings_;
};

}  // namespace kes
