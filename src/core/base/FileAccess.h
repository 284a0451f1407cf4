#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kes {

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxCircuitFileBytes = 64u * 1024u * 1024u;

struct FileText {
  bool ok = false;
  std::string text;   // the contents when ok
  std::string error;  // why it could not be read otherwise
};

struct OpenedFile {
  int fd = -1;          // the caller closes it
  int errorNumber = 0;  // errno when the open failed; 0 when the path is not a regular file
  std::string error;    // why there is no descriptor
};

// Opens `path` for reading only when it is a regular file. The kind is checked on the opened
// descriptor, and the open itself does not wait, so a FIFO or a device named in place of a file
// can neither block nor be read.
OpenedFile OpenRegularFileForReading(const std::string& path);

// Reads a whole file (or what a pipe or device gives), refusing a folder and more than maxBytes.
FileText ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxCircuitFileBytes);

// Reads a whole regular file, refusing anything else (see OpenRegularFileForReading) and a file
// larger than maxBytes.
FileText ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file beside the target, flushes it to disk and renames it over the
// target, so that a crash or a full disk leaves either the old file or the new one, never a
// truncated one; on every failure the old file stays and the temporary file is removed.
// A symbolic link (or a chain of them) is followed and the file it names is replaced; a target
// that is not a regular file (a folder, a FIFO, a device, a socket) is refused. A replaced file
// keeps its permissions, and its owner where the system allows; a new one gets 0666 less the
// umask. Returns an empty text on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kes
