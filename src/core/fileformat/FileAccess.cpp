/*
 * Reads whole files into memory up to a size limit, and replaces a file by way of a temporary one
 * beside it. Errors are worded without the path, which the caller adds.
 */
#include "fileformat/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace kes {

FileText ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileText result;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    result.error = "it is a folder, not a file";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = std::strerror(errno);
    return result;
  }
  // Read at most one byte past the limit, so that a file that grows meanwhile is still caught.
  std::string text;
  char buffer[65536];
  // The read that meets the end falls short and ends the loop, but gcount still gives its bytes:
  // 70000 bytes arrive as 65536 and then 4464.
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      result.error = "the file is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
      return result;
    }
  }
  // Reaching the end sets the fail bit too, so only bad() tells a real read error.
  if (in.bad()) {
    result.error = "it could not be read";
    return result;
  }
  result.ok = true;
  result.text = std::move(text);
  return result;
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  fs::path target(path);
  // A bare file name has no parent path. The temporary file must share the target's folder,
  // because a rename cannot cross file systems.
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (fs::is_directory(target, ec)) return "it is a folder";
  std::random_device random;
  fs::path temp;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = folder /
           ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp");
    if (!fs::exists(temp, ec)) break;
  }
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return std::string("cannot create a file in its folder: ") + std::strerror(errno);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // Closing before the test also catches errors that show only when the last bytes are written
    // out.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return "cannot write the file";
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is taken first, since the removal below overwrites ec.
    std::string error = "cannot replace the file: " + ec.message();
    fs::remove(temp, ec);
    return error;
  }
  return {};
}

}  // namespace kes
