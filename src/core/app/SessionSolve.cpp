/*
 * Runs an exact solve or a mode search on a worker thread and brings the answer back to the
 * owner's thread. A start copies the circuit and texts into a SolveWork shared by the job and the
 * thread's closure; the worker stores its answer there and then marks it done. Poll or Wait
 * notices that and passes on to Take, which joins the thread and drops a cancelled or stale
 * answer. Cancel moves work and thread to a list of abandoned ones, which frees the job for a new
 * start. The remaining functions write solutions as text or MATLAB and put found modes into the
 * session's parts.
 */
#include "app/SessionSolve.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>

#include "app/Session.h"
#include "app/SolveTexts.h"
#include "fileformat/CircuitModelIO.h"
#include "localisation/LangKeys.h"

namespace kes {

namespace {

// The texts of the language in use, copied: the worker reads them while the window may load
// another language.
class CopiedTexts final : public ITextSource {
 public:
  explicit CopiedTexts(const ITextSource* from) {
    if (!from) return;
    // Keys are lowered here and again in Find, so lookup ignores ASCII case. A key without a text
    // is not stored, and Find then gives nullopt for it as the source did.
    for (std::string_view key : AllLangKeys())
      if (auto text = from->Find(key)) texts_[LowerCase(key)] = std::move(*text);
  }
  std::optional<std::string> Find(std::string_view key) const override {
    auto it = texts_.find(LowerCase(key));
    if (it == texts_.end()) return std::nullopt;
    return it->second;
  }
  bool Empty() const { return texts_.empty(); }

 private:
  static std::string LowerCase(std::string_view key) {
    std::string lower(key);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }
  std::map<std::string, std::string> texts_;
};

// Through the description the document's history keeps: a circuit the window can undo to can
// be copied so.
std::unique_ptr<Circuit> CopyCircuit(const Circuit& circuit) {
  auto copy = std::make_unique<Circuit>();
  BuildOptions options;
  options.canvasLimits = false;
  options.keepOrder = false;
  // A true result means the build failed; the null pointer tells the starts to refuse before any
  // thread exists.
  if (BuildCircuit(DescribeCircuit(circuit), *copy, options)) return nullptr;
  return copy;
}

}  // namespace

// What one worker reads and writes. The worker holds it as long as it runs, so a job that gave
// up on it (a cancel, the end of the window) leaves it nothing dangling.
struct SolveWork {
  SolveWork(const Session& session, const ITextSource* texts)
      : circuit(CopyCircuit(session.Schematic())), texts(texts) {}

  std::unique_ptr<Circuit> circuit;
  CopiedTexts texts;
  std::atomic<bool> cancel{false};
  std::atomic<double> progress{0};
  SolveJob::Finished kind = SolveJob::Finished::Nothing;
  // Set by StartSolve and compared in Take; a mode search leaves it 0 and is not checked against
  // it.
  std::size_t generation = 0;  // the session's result generation it works on
  // Written by the worker before done; read by the owner after.
  std::optional<ExactSolution> solution;
  std::optional<ModeSearchResult> search;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;

  // The flag changes under the mutex, so a waiter cannot miss the notification between testing
  // done and going to sleep. The lock also makes the answer stored before it visible to whoever
  // then reads done as true.
  void Finish() {
    std::lock_guard lock(mutex);
    done = true;
    ended.notify_all();
  }
  bool IsDone() {
    std::lock_guard lock(mutex);
    return done;
  }
};

// The callbacks capture this and the destructor disconnects them, so the session must outlive the
// job, and the job can be neither copied nor moved.
SolveJob::SolveJob(Session& session) : session_(session) {
  // A solution of a circuit that has changed would look current: the work is dropped.
  forgetConnection_ = session_.ResultForgotten.Connect([this] { Cancel(); });
  replaceConnection_ = session_.DocumentReplaced.Connect([this] {
    Cancel();
    lastSearch_.reset();
  });
}

SolveJob::~SolveJob() {
  // Disconnected first, so that no signal can call into a job being destroyed.
  session_.ResultForgotten.Disconnect(forgetConnection_);
  session_.DocumentReplaced.Disconnect(replaceConnection_);
  Cancel();
  // One deadline for the whole list: three stuck workers hold up the end for about 2 seconds
  // together, not 6.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (auto& entry : abandoned_) {
    // Named apart: clang before version 16 cannot capture a structured binding in the wait's
    // predicate.
    SolveWork* work = entry.first.get();
    std::jthread& thread = entry.second;
    std::unique_lock lock(work->mutex);
    if (work->ended.wait_until(lock, until, [&] { return work->done; })) {
      lock.unlock();
      thread.join();
    } else {
      // A jthread still joinable when destroyed would join and block here. Once detached, the
      // thread keeps its SolveWork alive through the shared pointer in its closure.
      thread.detach();
    }
  }
  abandoned_.clear();
}

void SolveJob::Cancel() {
  if (!work_) return;
  // This is a request: the worker sees it through options.cancel, which points at this flag, and
  // may run on for a while.
  work_->cancel = true;
  // Workers that have ended since are joined here, so the list only holds running ones.
  std::erase_if(abandoned_, [](auto& entry) {
    if (!entry.first->IsDone()) return false;
    entry.second.join();
    return true;
  });
  // Moving the thread out leaves thread_ empty, so the next start can assign a new one without
  // joining the old.
  abandoned_.emplace_back(std::move(work_), std::move(thread_));
  work_.reset();
}

double SolveJob::Progress() const {
  return work_ ? work_->progress.load() : 0.0;
}

bool SolveJob::StartSolve(SolveOptions options) {
  const std::optional<AnalysisResult>& result = session_.LastResult();
  if (work_ || !result) return false;
  auto work = std::make_shared<SolveWork>(session_, session_.Texts());
  if (!work->circuit) return false;
  work->kind = Finished::Solution;
  work->generation = session_.ResultGeneration();
  // Both fields are overwritten, whatever the caller put there, since Cancel and Progress work
  // through them.
  options.cancel = &work->cancel;
  // A raw pointer is enough for the callback: the closure that holds options also holds the shared
  // pointer to work.
  SolveWork* raw = work.get();
  options.progress = [raw](double done) { raw->progress = done; };
  const AnalysisMode mode = session_.LastResultMode();
  const bool numeric = session_.LastResultNumeric();
  // The result is captured by value, because the session may replace or forget its own while the
  // worker runs.
  thread_ = std::jthread([work, result = *result, mode, numeric, options = std::move(options)] {
    const AnalysisInput input{work->circuit->Parts, work->circuit->Nodes, mode, numeric,
                              work->texts.Empty() ? nullptr : &work->texts};
    // An exception leaving a thread's function would end the program, so running out of memory
    // becomes a refused solution that travels back like any other.
    try {
      work->solution = SolveExactly(input, result, options);
    } catch (const std::bad_alloc&) {
      // The window goes on: the answer is refused, with what the user can do instead.
      ExactSolution refused;
      refused.refused = true;
      refused.message = {"Solve_OutOfMemory_MsgBox_Prompt", "Solve_MsgBox_Title",
                         input.Text("Solve_OutOfMemory_MsgBox_Prompt"),
                         input.Text("Solve_MsgBox_Title"), MsgIcon::Exclamation};
      work->solution = std::move(refused);
    }
    // Must come last: from here on the owner may join the thread and move the answer out.
    work->Finish();
  });
  // Setting this after the thread has started is no race, since the worker uses its captured
  // pointer and does not touch the job.
  work_ = std::move(work);
  return true;
}

bool SolveJob::StartModeSearch(ModeSearchOptions options) {
  if (work_) return false;
  auto work = std::make_shared<SolveWork>(session_, session_.Texts());
  if (!work->circuit) return false;
  work->kind = Finished::ModeSearch;
  options.cancel = &work->cancel;
  SolveWork* raw = work.get();
  options.progress = [raw](double done) { raw->progress = done; };
  thread_ = std::jthread([work, options = std::move(options)] {
    // The search runs in DC with numeric results whatever the session's own mode and option are,
    // and unlike StartSolve it needs no earlier analysis result.
    const AnalysisInput input{work->circuit->Parts, work->circuit->Nodes, AnalysisMode::DC, true,
                              work->texts.Empty() ? nullptr : &work->texts};
    work->search = FindConsistentModes(input, options);
    work->Finish();
  });
  work_ = std::move(work);
  return true;
}

SolveJob::Finished SolveJob::Take() {
  // Callers make sure that work_ is set and done, so this join waits just for the thread's last
  // instructions.
  thread_.join();
  std::shared_ptr<SolveWork> work = std::move(work_);
  // The job is free before the session receives the answer, so a Cancel reached from there finds
  // nothing to do.
  work_.reset();
  // A solve begun at generation 7 is dropped if the session is at 8 by now, as it answers a result
  // that is gone.
  if (work->kind == Finished::Solution && work->solution && !work->solution->cancelled &&
      work->generation == session_.ResultGeneration()) {
    session_.SetLastSolution(std::move(*work->solution));
    return Finished::Solution;
  }
  if (work->kind == Finished::ModeSearch && work->search && !work->search->cancelled) {
    lastSearch_ = std::move(*work->search);
    return Finished::ModeSearch;
  }
  return Finished::Nothing;
}

SolveJob::Finished SolveJob::Poll() {
  if (!work_ || !work_->IsDone()) return Finished::Nothing;
  return Take();
}

SolveJob::Finished SolveJob::Wait() {
  if (!work_) return Finished::Nothing;
  {
    // The inner block releases the lock before Take, which may destroy the SolveWork and the mutex
    // in it.
    std::unique_lock lock(work_->mutex);
    work_->ended.wait(lock, [&] { return work_->done; });
  }
  return Take();
}

std::string PartialFractionText(const SolvedUnknown& unknown, int digits) {
  if (!unknown.expanded) return {};
  std::string text;
  // A complex number is bracketed so that the division after it applies to the whole: 3-2i becomes
  // "(3 - 2i)", while a real 3 stays "3".
  auto Number = [digits](const Complex& z) {
    if (z.imag() == 0) return ShortNumber(z.real(), digits);
    return "(" + ShortNumber(z.real(), digits) + (z.imag() < 0 ? " - " : " + ") +
           ShortNumber(std::abs(z.imag()), digits) + "i)";
  };
  // Terms are joined by a plus whatever their sign, so a residue of -3 reads "2/s + -3/(s + 1)",
  // which is still valid MATLAB.
  auto Add = [&text](const std::string& term) { text += (text.empty() ? "" : " + ") + term; };
  for (std::size_t i = 0; i < unknown.poles.size() && i < unknown.residues.size(); ++i) {
    // A pole listed again is the next power of the same pole.
    int power = 1;
    // Counts equal poles directly before this one, so repeats must stand side by side with rising
    // powers: poles -1, -1 give (s + 1) and then (s + 1)^2.
    for (std::size_t j = i; j > 0 && unknown.poles[j - 1] == unknown.poles[i]; --j) ++power;
    const Complex& p = unknown.poles[i];
    std::string factor;
    if (p == Complex(0, 0)) {
      factor = "s";
    } else if (p.imag() == 0) {
      // The sign is folded in for a real pole: -2 gives "(s + 2)". A complex one keeps its own
      // brackets: -1+2i gives "(s - (-1 + 2i))".
      factor = "(s " + std::string(p.real() < 0 ? "+ " : "- ") +
               ShortNumber(std::abs(p.real()), digits) + ")";
    } else {
      factor = "(s - " + Number(p) + ")";
    }
    if (power > 1) factor += "^" + std::to_string(power);
    Add(Number(unknown.residues[i]) + "/" + factor);
  }
  // Entry k is the coefficient of s^k, and zeros are left out: 3, 0, 2 adds "3 + 2*s^2".
  for (std::size_t k = 0; k < unknown.polynomial.size(); ++k) {
    if (unknown.polynomial[k] == 0) continue;
    const std::string c = ShortNumber(unknown.polynomial[k], digits);
    Add(k == 0 ? c : c + "*s" + (k > 1 ? "^" + std::to_string(k) : std::string()));
  }
  return text;
}

std::string SolutionText(const ExactSolution& solution, const ITextSource* texts) {
  std::string text;
  for (const SolvedUnknown& s : solution.solutions) {
    text += s.unknown + " = " + s.expression + "\n";
    if (const std::string fractions = PartialFractionText(s); !fractions.empty())
      text += "  = " + fractions + "\n";
    if (!s.time.empty()) text += s.unknown + "(t) = " + s.time + "\n";
  }
  for (const ModeCheck& check : solution.modeChecks)
    if (!check.holds) text += BrokenModeText(texts, check) + "\n";
  return text;
}

std::string SolutionMatlab(const ExactSolution& solution) {
  // Every name that is not a function's: MATLAB needs each symbol declared before use.
  std::set<std::string> symbols;
  bool time = false;
  // Scans one expression for names. From "R1*exp(-t/1e3)" it takes R1 and t; exp is passed over
  // because a bracket follows, and 1e3 is swallowed whole as a number.
  auto Collect = [&symbols](const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t end = i;
        while (end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
          ++end;
        std::size_t next = end;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next >= text.size() || text[next] != '(') symbols.insert(text.substr(i, end - i));
        i = end;
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        // A number's exponent ("1e-3") is no symbol.
        while (i < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.'))
          ++i;
      } else {
        ++i;
      }
    }
  };
  for (const SolvedUnknown& s : solution.solutions) {
    Collect(s.expression);
    if (!s.time.empty()) {
      Collect(s.time);
      time = true;
    }
  }
  // MATLAB's constants, not symbols.
  for (const char* constant : {"pi", "i", "j", "Inf", "NaN"}) symbols.erase(constant);
  // Declared as soon as there is a time expression, even if none of them mentions t.
  if (time) symbols.insert("t");
  std::string text;
  if (!symbols.empty()) {
    text = "syms";
    // The set yields each name once and in sorted order, so the same solution gives the same
    // declaration line.
    for (const std::string& name : symbols) text += " " + name;
    text += "\n";
  }
  for (const SolvedUnknown& s : solution.solutions) {
    text += s.unknown + " = " + s.expression + ";\n";
    if (!s.time.empty()) text += s.unknown + "_t = " + s.time + ";\n";
  }
  return text;
}

}  // namespace kes

namespace kes {

bool ApplyModes(Session& session, const ModeAssignment& assignment) {
  bool changed = false;
  for (const auto& [name, mode] : assignment.modes) {
    clsPart* part = session.Parts().Find(name);
    if (!part) continue;
    clsValue* value = part->Values.Find("Mode");
    // A mode that is already set does not count as a change, so applying the same assignment twice
    // adds no second history step.
    if (!value || value->Value == mode) continue;
    value->Value = mode;
    changed = true;
  }
  if (!changed) return false;
  // Committed once after the loop, so a single undo takes back all the modes together.
  session.Document().Commit(session.Text("Step_Modes"));
  session.RedrawSchematic();
  return true;
}

}  // namespace kes
