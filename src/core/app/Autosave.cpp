/*
 * Keeps a recovery copy of the drawing on disk and finds the copies left by instances that ended
 * abruptly. Submit leaves the newest snapshot in a one-place queue; the worker in Run takes it and
 * writes it outside the mutex, while writing_ tells Remove and Wait whether a write is under way.
 * Ownership rests on an flock of the lock file: the system releases it when the process dies, so
 * FindOrphanedAutosaves claims what it manages to lock and hands the open descriptor to an
 * OrphanedAutosave.
 */
#include "app/Autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

#include "base/FileAccess.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"

namespace kes {

namespace {

constexpr const char* kDrawing = ".kcir";
constexpr const char* kOrigin = ".origin";
constexpr const char* kLock = ".lock";

std::filesystem::path Beside(const std::filesystem::path& file, const char* extension) {
  std::filesystem::path other = file;
  other.replace_extension(extension);
  return other;
}

// A lock file opened and locked for this process, or -1 when another process holds it (or it
// cannot be opened).
int LockExclusively(const std::filesystem::path& lock, bool create) {
  // O_CLOEXEC keeps a program started by this one from inheriting the descriptor, which would hold
  // the lock beyond this process's life.
  const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return -1;
  // Non-blocking, so a lock held elsewhere fails at once instead of stalling until that instance
  // exits.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The error_code form keeps a failed removal from throwing, which matters in the destructor; a
// file already gone is no error.
void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

Autosaver::Autosaver(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    problem_ = folder_.string() + ": " + ec.message();
    return;
  }
  // The process id alone could come back after a reboot while a crashed instance's files remain.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string id =
      "autosave-" + std::to_string(::getpid()) + "-" +
      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  file_ = folder_ / (id + kDrawing);
  origin_ = Beside(file_, kOrigin);
  lock_ = Beside(file_, kLock);
  lockFd_ = LockExclusively(lock_, true);
  if (lockFd_ < 0) {
    problem_ = lock_.string() + ": " + std::strerror(errno);
    return;
  }
  // Started last, so the worker finds the paths and the lock ready. After an earlier return there
  // is no thread, and the negative lockFd_ turns Submit and Remove into no-ops.
  thread_ = std::thread([this] { Run(); });
}

Autosaver::~Autosaver() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      // A waiting snapshot is dropped, since its files would be deleted just below; a write
      // already under way finishes before join returns.
      pending_.reset();
    }
    wake_.notify_all();
    thread_.join();
  }
  if (lockFd_ >= 0) {
    RemoveFiles();
    // Unlinked while still locked, so that no scan can take the lock of a file that goes.
    RemoveQuietly(lock_);
    ::close(lockFd_);
  }
}

void Autosaver::Submit(CircuitDescription snapshot, std::string originPath) {
  if (lockFd_ < 0) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = Job{std::move(snapshot), std::move(originPath)};
  }
  wake_.notify_all();
}

void Autosaver::Remove() {
  if (lockFd_ < 0) return;
  std::unique_lock lock(mutex_);
  pending_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  // Still under the mutex, so the worker cannot take a new job and start writing between the wait
  // and the deletion.
  RemoveFiles();
}

void Autosaver::RemoveFiles() {
  RemoveQuietly(file_);
  RemoveQuietly(origin_);
}

void Autosaver::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::string Autosaver::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::size_t Autosaver::WriteCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void Autosaver::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    if (stop_) break;
    Job job = std::move(*pending_);
    pending_.reset();
    // Set under the same lock that empties the queue, so Wait cannot see both conditions clear
    // while this job is still unwritten.
    writing_ = true;
    lock.unlock();
    // The origin changes only with a save, and a save removes the drawing: a drawing never sits
    // beside the origin of another one.
    std::string error = WriteFileAtomically(origin_.string(), job.origin);
    if (error.empty()) error = WriteFileAtomically(file_.string(), WriteCircuitJson(job.snapshot));
    lock.lock();
    writing_ = false;
    lastError_ = error.empty() ? std::string() : file_.string() + ": " + error;
    if (error.empty()) ++writes_;
    idle_.notify_all();
  }
  writing_ = false;
  idle_.notify_all();
}

OrphanedAutosave::OrphanedAutosave(std::filesystem::path file, int lockFd)
    : file_(std::move(file)), lockFd_(lockFd) {}

// The source is left with -1, so its destructor does not close the descriptor and release the lock
// when a growing vector moves its elements.
OrphanedAutosave::OrphanedAutosave(OrphanedAutosave&& other) noexcept
    : file_(std::move(other.file_)), lockFd_(std::exchange(other.lockFd_, -1)) {}

OrphanedAutosave::~OrphanedAutosave() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string OrphanedAutosave::OriginPath() const {
  FileText origin = ReadRegularFile(Beside(file_, kOrigin).string(), 64 * 1024);
  // A failed read gives an empty path, which Open treats as a drawing without an origin.
  return origin.ok ? origin.text : std::string();
}

std::string OrphanedAutosave::WrittenAt() const {
  struct stat info {};
  if (::stat(file_.c_str(), &info) != 0) return {};
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::variant<OpenedDocument, std::string> OrphanedAutosave::Open(const std::string& label) const {
  FileText file = ReadRegularFile(file_.string(), kMaxCircuitFileBytes);
  if (!file.ok) return file_.string() + ": " + file.error;
  auto read = ReadCircuitJson(file.text);
  if (auto* error = std::get_if<CircuitFileError>(&read))
    return file_.string() + ": " + error->Describe();
  OpenedDocument opened;
  opened.document = std::make_unique<SchematicDocument>();
  if (auto error = BuildCircuit(std::get<CircuitDescription>(read), opened.document->Schematic()))
    return file_.string() + ": " + error->Describe();
  // A step of its own, so that the document counts as modified until it is saved.
  opened.document->Commit(label);
  if (std::string origin = OriginPath(); !origin.empty()) opened.document->SetPath(origin);
  return opened;
}

void OrphanedAutosave::Discard() {
  // The drawing goes first and the lock file last, so the lock covers the files for as long as
  // they exist.
  RemoveQuietly(file_);
  RemoveQuietly(Beside(file_, kOrigin));
  if (lockFd_ >= 0) {
    RemoveQuietly(Beside(file_, kLock));
    ::close(lockFd_);
    // Keeps the destructor from closing the same number again, which by then may belong to another
    // open file.
    lockFd_ = -1;
  }
}

std::vector<OrphanedAutosave> FindOrphanedAutosaves(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> drawings;
  std::error_code ec;
  // A folder that cannot be opened yields an end iterator, hence an empty result instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != kDrawing || path.filename().string().rfind("autosave-", 0) != 0)
      continue;
    std::error_code timeError;
    drawings.emplace_back(std::filesystem::last_write_time(path, timeError), path);
  }
  // Pairs compare by time and then by path, so equal times still give a fixed order.
  std::sort(drawings.begin(), drawings.end());
  std::vector<OrphanedAutosave> orphans;
  for (auto& [time, path] : drawings) {
    // A running instance holds its lock; a crashed one's lock is free, or its file is gone.
    const int fd = LockExclusively(Beside(path, kLock), true);
    // An flock belongs to the open file, not the process, so the lock of an Autosaver in this same
    // process also makes the attempt fail and its drawing is left out.
    if (fd >= 0) orphans.emplace_back(path, fd);
  }
  return orphans;
}

}  // namespace kes
