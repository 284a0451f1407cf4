#include "base/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace kes {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path before it gives up (ELOOP).
constexpr int kMaxLinkHops = 40;

std::string ErrnoText() {
  return std::strerror(errno);
}

std::string NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO (named pipe), not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  return "it is not a regular file";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failure of close (a delayed write error) can be told.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

struct WriteTarget {
  std::string path;  // the file that is replaced or created, links followed
  bool exists = false;
  struct stat status {};
  std::string error;
};

std::string ReadLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

WriteTarget ResolveWriteTarget(const std::string& path) {
  WriteTarget target;
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      // A missing file (also the end of a dangling link) is created; any other failure, such as
      // a missing or unreadable folder, is left to the creation of the temporary file to tell.
      target.path = current;
      return target;
    }
    if (S_ISLNK(status.st_mode)) {
      const std::string link = ReadLink(current);
      if (link.empty()) {
        target.error = "cannot read the symbolic link '" + current + "': " + ErrnoText();
        return target;
      }
      // A relative link is relative to the folder that holds the link.
      const fs::path next(link);
      current = next.is_absolute() ? link : (fs::path(current).parent_path() / next).string();
      continue;
    }
    if (!S_ISREG(status.st_mode)) {
      target.error = NotARegularFile(status.st_mode);
      return target;
    }
    target.path = current;
    target.exists = true;
    target.status = status;
    return target;
  }
  target.error = "too many levels of symbolic links";
  return target;
}

// Creates a new file of a name nobody can guess beforehand, exclusively, so that no file or link
// put there by someone else is ever written through. The name is short, so that a target name of
// the longest length the system allows still leaves room for it.
int CreateTemporaryBeside(const fs::path& folder, std::string& temp) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".kes";
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[pick(random)]);
    temp = (folder / name).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  // Makes the rename itself durable; a system that cannot sync a folder loses nothing by it.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void ReadToEnd(int fd, std::size_t maxBytes, FileText& result) {
  // Read at most one block past the limit, so that a file that grows meanwhile is still caught.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = "it could not be read: " + ErrnoText();
      return;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > maxBytes) {
      result.error = "the file is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
      return;
    }
  }
  result.ok = true;
  result.text = std::move(text);
}

}  // namespace

OpenedFile OpenRegularFileForReading(const std::string& path) {
  OpenedFile opened;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    opened.errorNumber = errno;
    opened.error = ErrnoText();
    if (fd >= 0) ::close(fd);
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    opened.error =
        S_ISDIR(status.st_mode) ? "it is a folder, not a file" : NotARegularFile(status.st_mode);
    ::close(fd);
    return opened;
  }
  opened.fd = fd;
  return opened;
}

FileText ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileText result;
  // Any kind but a folder: a circuit may come through a pipe, as from a shell's <(...).
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
    result.error = ErrnoText();
    return result;
  }
  if (S_ISDIR(status.st_mode)) {
    result.error = "it is a folder, not a file";
    return result;
  }
  ReadToEnd(file.get(), maxBytes, result);
  return result;
}

FileText ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  FileText result;
  OpenedFile opened = OpenRegularFileForReading(path);
  Descriptor file(opened.fd);
  if (file.get() < 0) {
    result.error = std::move(opened.error);
    return result;
  }
  ReadToEnd(file.get(), maxBytes, result);
  return result;
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const WriteTarget target = ResolveWriteTarget(path);
  if (!target.error.empty()) return target.error;
  const fs::path file(target.path);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");

  std::string temp;
  Descriptor out(CreateTemporaryBeside(folder, temp));
  if (out.get() < 0) return "cannot create a file in its folder: " + ErrnoText();
  auto fail = [&temp](std::string what) {
    const std::string error = what + ": " + ErrnoText();
    ::unlink(temp.c_str());
    return error;
  };
  if (target.exists) {
    // Owner first: changing it may clear the set-user-ID bits that the mode then restores.
    if (::fchown(out.get(), target.status.st_uid, target.status.st_gid) != 0) {
      // Only the superuser may give a file away; anyone else keeps the file as their own.
    }
    if (::fchmod(out.get(), target.status.st_mode & 07777) != 0)
      return fail("cannot keep the permissions of the file");
  }
  if (!WriteAll(out.get(), bytes)) return fail("cannot write the file");
  if (::fsync(out.get()) != 0) return fail("cannot write the file to disk");
  if (!out.Close()) return fail("cannot write the file");
  if (::rename(temp.c_str(), target.path.c_str()) != 0) return fail("cannot replace the file");
  SyncFolder(folder);
  return {};
}

}  // namespace kes
