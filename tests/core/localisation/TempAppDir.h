#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kes::test {

// A throw-away program folder: tests put LANGUAGE folders and files in it. Removed afterwards.
class TempAppDir {
 public:
  TempAppDir() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("kes-lang-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bin");
  }
  ~TempAppDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAppDir(const TempAppDir&) = delete;
  TempAppDir& operator=(const TempAppDir&) = delete;

  // The program's folder, ending in "/".
  std::string AppDir() const { return (root_ / "bin").string() + "/"; }
  const std::filesystem::path& Root() const { return root_; }

  // Writes `bytes` to `relative` below the program's folder, creating folders on the way.
  void Write(std::string_view relative, std::string_view bytes) const {
    const auto path = root_ / "bin" / std::string(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace kes::test
