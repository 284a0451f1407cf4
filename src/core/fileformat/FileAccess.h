#pragma once

#include <cstddef>
#include <string>

namespace kes {

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxCircuitFileBytes = 64u * 1024u * 1024u;

struct FileText {
  bool ok = false;
  std::string text;   // the contents when ok
  std::string error;  // why it could not be read otherwise
};

// Reads a whole file, refusing one larger than maxBytes.
FileText ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxCircuitFileBytes);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so that a crash leaves either the old file or the new one, never a truncated one. Returns an
// empty text on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace kes
