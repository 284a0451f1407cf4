#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/DocumentFiles.h"
#include "fileformat/CircuitDescription.h"

namespace kes {

// The autosaves of one running instance: "ID.kcir" (the drawing) and "ID.origin" (the path of the
// file it was opened from or saved to, if any) in the folder, protected by "ID.lock", which the
// instance holds locked (flock) for its whole life, so that neither another instance nor a later
// start takes them for a crashed one's. The window thread only hands over a snapshot; a thread of
// its own writes it, atomically, so a crash mid-write leaves the previous autosave whole.
// Destroying the autosaver is a clean exit: its files go.
class Autosaver {
 public:
  explicit Autosaver(std::filesystem::path folder);
  Autosaver(const Autosaver&) = delete;
  Autosaver& operator=(const Autosaver&) = delete;
  ~Autosaver();

  // Empty when the instance holds its lock; otherwise why it cannot autosave (nothing is then
  // written).
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& File() const { return file_; }

  // Queues the snapshot for writing; a snapshot still waiting is replaced by the newer one.
  void Submit(CircuitDescription snapshot, std::string originPath);
  // Drops what waits and removes the written files, once a write under way has finished (after a
  // save, or when the changes were discarded).
  void Remove();
  // Until nothing waits or is being written.
  void Wait();
  // Why the last write failed; empty once one succeeds.
  std::string LastError() const;
  std::size_t WriteCount() const;

 private:
  struct Job {
    CircuitDescription snapshot;
    std::string origin;
  };
  void Run();
  void RemoveFiles();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path origin_;
  std::filesystem::path lock_;
  int lockFd_ = -1;
  std::string problem_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool writing_ = false;
  bool stop_ = false;
  std::string lastError_;
  std::size_t writes_ = 0;
  std::thread thread_;
};

// The autosave of an instance that ended without cleaning up (a crash, a kill). While this object
// lives it holds that instance's lock, so that a second start does not offer it at the same time.
class OrphanedAutosave {
 public:
  OrphanedAutosave(std::filesystem::path file, int lockFd);
  OrphanedAutosave(OrphanedAutosave&& other) noexcept;
  OrphanedAutosave& operator=(OrphanedAutosave&&) = delete;
  ~OrphanedAutosave();

  const std::filesystem::path& File() const { return file_; }
  // The file the drawing came from, or empty for a drawing never saved.
  std::string OriginPath() const;
  // When it was written, as local time "YYYY-MM-DD HH:MM".
  std::string WrittenAt() const;

  // The drawing as a modified document: one step, labelled `label`, over an empty circuit, with
  // the origin's path (so that Save writes where the user was working). An error is one line.
  std::variant<OpenedDocument, std::string> Open(const std::string& label) const;
  // Removes its files.
  void Discard();

 private:
  std::filesystem::path file_;
  int lockFd_ = -1;
};

// The autosaves in `folder` whose instance no longer runs, oldest first.
std::vector<OrphanedAutosave> FindOrphanedAutosaves(const std::filesystem::path& folder);

}  // namespace kes
