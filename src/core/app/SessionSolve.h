#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "solve/ExactSolution.h"
#include "solve/ModeSearch.h"

namespace kes {

class Session;
struct SolveWork;

// Solving the session's last analysis result, or searching for consistent modes, on a worker
// thread, so that the window stays responsive. The worker has copies of its own (the circuit,
// the result, the texts): the user may go on editing while it runs. The owner polls: Poll()
// on the owner's thread takes a finished answer, and a solution goes into the session beside the
// result it solves. A result forgotten meanwhile (the circuit changed) makes the answer stale:
// it is dropped.
class SolveJob {
 public:
  explicit SolveJob(Session& session);
  SolveJob(const SolveJob&) = delete;
  SolveJob& operator=(const SolveJob&) = delete;
  // Cancels a running worker and waits a little for it; one that does not stop in time is left to
  // end on its own, holding only its own copies.
  ~SolveJob();

  // Starts solving the last result; false when there is none, it was refused, or work is running.
  // options.cancel and options.progress are the job's own.
  bool StartSolve(SolveOptions options = {});
  // Starts the search for consistent modes of the session's circuit; false while work is running.
  bool StartModeSearch(ModeSearchOptions options = {});

  // The worker is asked to stop, and the job is free at once: whatever it still returns is
  // dropped.
  void Cancel();
  bool Running() const { return work_ != nullptr; }
  // The fraction done, 0 to 1, of the running work.
  double Progress() const;

  enum class Finished { Nothing, Solution, ModeSearch };
  // Takes the worker's answer once it has finished: a solution goes into the session, a search
  // into LastSearch(). Nothing while it runs, or when its answer was stale or cancelled.
  Finished Poll();
  // Waits for the running work to end (tests, and a caller that has nothing else to do).
  Finished Wait();

  const std::optional<ModeSearchResult>& LastSearch() const { return lastSearch_; }
  // Keeps a search's answer as a finished worker does (a caller that searched on its own).
  void SetLastSearch(ModeSearchResult search) { lastSearch_ = std::move(search); }
  void ClearSearch() { lastSearch_.reset(); }

 private:
  Finished Take();

  Session& session_;
  std::shared_ptr<SolveWork> work_;
  std::jthread thread_;
  // Workers given up on, each with its thread: they end on their own and are joined later.
  std::vector<std::pair<std::shared_ptr<SolveWork>, std::jthread>> abandoned_;
  std::optional<ModeSearchResult> lastSearch_;
  std::size_t forgetConnection_ = 0;
  std::size_t replaceConnection_ = 0;
};

// Sets the modes of `assignment` on the session's parts (by name; parts no longer there are
// skipped) as one step of the document's history; false when no part changed.
bool ApplyModes(Session& session, const ModeAssignment& assignment);

// The solution as text, one line per unknown ("v2 = R2*VDC1/((R1 + R2)*s)"), with its partial
// fractions and v(t) under it when there are any, and the broken modes after.
std::string SolutionText(const ExactSolution& solution, const ITextSource* texts);
// The solution as MATLAB statements: the symbols declared, then one assignment per unknown (and
// "v2_t = ..." for v(t)), so that MATLAB or Octave with its symbolic package takes them as they
// are.
std::string SolutionMatlab(const ExactSolution& solution);
// The partial fractions of one unknown, as a sum in MATLAB syntax; empty when there are none.
std::string PartialFractionText(const SolvedUnknown& unknown, int digits = 6);

}  // namespace kes
