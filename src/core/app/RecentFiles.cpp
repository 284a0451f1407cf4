/*
 * Keeps a list of paths in numbered settings, "Recent1" to "Recent10". Adding and removing read
 * the stored list, edit it in memory and write it back, so no copy is held between calls that
 * could differ from the store.
 */
#include "app/RecentFiles.h"

#include <algorithm>
#include <filesystem>

namespace kes {

namespace {

constexpr const char* kApp = "KESTRELION";
constexpr const char* kSection = "Files";

std::string RecentKey(std::size_t index) {
  return "Recent" + std::to_string(index + 1);
}

// Two spellings of one file (relative, with "..") are one entry.
std::string Normal(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // If the absolute path cannot be formed, the given one is used instead of throwing. The
  // normalising works on the text alone, so symbolic links are not resolved and the file need not
  // exist.
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

std::vector<std::string> RecentFiles::Files() const {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < kMaxFiles; ++i) {
    std::string path = settings_.Get(kApp, kSection, RecentKey(i));
    // Skipping blank and repeated slots closes any gap in the list at the next Store.
    if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end())
      files.push_back(std::move(path));
  }
  return files;
}

void RecentFiles::Add(const std::string& path) {
  const std::string entry = Normal(path);
  std::vector<std::string> files = Files();
  std::erase(files, entry);
  files.insert(files.begin(), entry);
  if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  Store(files);
  SetLastFolder(std::filesystem::path(entry).parent_path().string());
}

void RecentFiles::Remove(const std::string& path) {
  std::vector<std::string> files = Files();
  std::erase(files, Normal(path));
  Store(files);
}

void RecentFiles::Clear() {
  Store({});
}

void RecentFiles::Store(const std::vector<std::string>& files) {
  // Unused slots are overwritten too: with 3 files, "Recent4" to "Recent10" become empty,
  // otherwise removed paths would reappear.
  for (std::size_t i = 0; i < kMaxFiles; ++i)
    settings_.Set(kApp, kSection, RecentKey(i), i < files.size() ? files[i] : std::string());
}

std::string RecentFiles::LastFolder() const {
  return settings_.Get(kApp, kSection, "LastFolder");
}

void RecentFiles::SetLastFolder(const std::string& folder) {
  settings_.Set(kApp, kSection, "LastFolder", folder);
}

}  // namespace kes
