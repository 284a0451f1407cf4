/*
 * Solves a circuit's equation list exactly and prints the unknowns as text or JSON, within limits
 * of time, memory and size. Data runs from the arguments through the loaded circuit and
 * ExtractEquations to SolveExactly, and only that last call is guarded. A Watchdog thread asks it
 * to stop and later ends the process, while a MemoryLimit makes oversized allocations fail; both
 * endings leave through _Exit with status 5. Results go to standard output and messages to
 * standard error. The exit status is settled last, by a fixed order of precedence.
 */
#include "SolveCommand.h"

#include <flint/flint.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "CircuitJsonMembers.h"
#include "analysis/ExtractEquations.h"
#include "app/SolveTexts.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"

namespace kes::cli {

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsageLine =
    "kestrelion-cli: usage: kestrelion-cli solve [--dc] [--numeric] [--poles] [--time] "
    "[--digits N] [--only NAME,...] [--max-seconds N] [--max-memory MB] [--max-terms N] "
    "[--format text|json] FILE\n";

constexpr int kLimitStatus = 5;
constexpr int kBrokenModeStatus = 6;

// A repeated option keeps its last value. Zero for `maxSeconds` or `maxMegabytes` turns that limit
// off, since Watchdog and MemoryLimit then set nothing up.
struct Request {
  bool dc = false;
  bool numeric = false;
  bool poles = false;
  bool time = false;
  int digits = 6;
  std::vector<std::string> only;
  double maxSeconds = 600;
  double maxMegabytes = 8192;
  double maxTerms = 1e6;
  std::string format = "text";
  std::string file;
};

// A number of its own, at least `least`; false for anything else.
bool ReadNumber(const std::string& text, double least, double& value) {
  std::istringstream in(text);
  double read = 0;
  // eof() demands that the number uses up the text, so "10s" fails at the s. Written as !(read >=
  // least), the test also refuses a value that is not a number. After a failure `value` keeps its
  // old content.
  if (!(in >> read) || !in.eof() || !(read >= least) || read > 1e15) return false;
  value = read;
  return true;
}

// Empty names are dropped. In "V1,,V2" commas are found at 2 and 3, then the size, 6, stands in
// for the last one: V1 is taken, nothing between 3 and 3, then V2; `from` becomes 7 and ends the
// loop.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (comma > from) names.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return names;
}

bool ParseRequest(const std::vector<std::string>& args, Request& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value of an option, given as "--name VALUE" or "--name=VALUE".
    auto Value = [&](std::string_view name, std::string& value) {
      if (a == name) {
        if (++i >= args.size()) return false;
        value = args[i];
        return true;
      }
      value = a.substr(name.size() + 1);
      return true;
    };
    // Value relies on this having matched first, because it cuts at name.size() + 1 without
    // looking: "--digits=8" gives substr(9), which is "8". Requiring '=' right after the name
    // keeps "--digitsX" from passing as --digits.
    auto Is = [&](std::string_view name) {
      return a == name || (a.starts_with(name) && a.size() > name.size() && a[name.size()] == '=');
    };
    std::string value;
    double number = 0;
    if (a == "--dc") {
      request.dc = true;
    } else if (a == "--numeric") {
      request.numeric = true;
    } else if (a == "--poles") {
      request.poles = true;
    } else if (a == "--time") {
      request.time = true;
    } else if (Is("--format")) {
      if (!Value("--format", request.format)) return false;
      if (request.format != "text" && request.format != "json") return false;
    } else if (Is("--digits")) {
      // The range is tested before the conversion to int, which therefore cannot overflow;
      // comparing back refuses fractions such as 2.5.
      if (!Value("--digits", value) || !ReadNumber(value, 1, number) || number > 17 ||
          number != static_cast<int>(number))
        return false;
      request.digits = static_cast<int>(number);
    } else if (Is("--only")) {
      if (!Value("--only", value)) return false;
      request.only = SplitNames(value);
      // A list such as "," leaves no names, and an empty `only` would mean no restriction at all.
      if (request.only.empty()) return false;
    } else if (Is("--max-seconds")) {
      if (!Value("--max-seconds", value) || !ReadNumber(value, 0, request.maxSeconds)) return false;
    } else if (Is("--max-memory")) {
      if (!Value("--max-memory", value) || !ReadNumber(value, 0, request.maxMegabytes))
        return false;
    } else if (Is("--max-terms")) {
      if (!Value("--max-terms", value) || !ReadNumber(value, 0, request.maxTerms)) return false;
    } else if (a.starts_with("-") && a != "-") {
      return false;
    } else if (request.file.empty()) {
      request.file = a;
    } else {
      return false;
    }
  }
  return !request.file.empty();
}

ordered_json MessageJson(const std::string& key, const std::string& text) {
  ordered_json m;
  m["key"] = key.empty() ? ordered_json(nullptr) : ordered_json(key);
  m["text"] = text;
  return m;
}

// Sanitizers reserve far more address space than the program uses: an address-space limit would
// stop them, not the solver.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

// The abort handler takes no arguments, so the figure for its message has to be a global.
// MemoryLimit sets it before installing the handler.
double gMemoryLimitMegabytes = 0;

// FLINT takes its abort handler as a pointer to a noreturn function, which clang counts as part
// of the type: the attribute is FLINT's own spelling.
FLINT_NORETURN void MemoryLimitPassed() {
  std::fprintf(stderr,
               "kestrelion-cli: the solution needs more memory than the limit of %g MB "
               "(--max-memory MB raises it; --numeric or --only NAME,... need less)\n",
               gMemoryLimitMegabytes);
  std::fflush(stderr);
  // _Exit runs no destructors, which might need memory again. It need not flush streams either,
  // hence the flush by hand.
  std::_Exit(kLimitStatus);
}

// Past the limit an allocation fails: in the standard library as std::bad_alloc, in FLINT as
// its abort, which is turned into the same message and exit status. The limit holds for the
// solving only: writing out a large answer must not fail on it.
class MemoryLimit {
 public:
  explicit MemoryLimit(double megabytes) {
    if (megabytes <= 0 || !kAddressSpaceLimitWorks) return;
    if (getrlimit(RLIMIT_AS, &before_) != 0) return;
    const auto bytes = static_cast<rlim_t>(megabytes * 1024 * 1024);
    // The system would reject a soft limit above the hard one. After any of these early returns
    // the run goes on without a limit of its own, and `set_` stays false so that the destructor
    // changes nothing.
    if (before_.rlim_max != RLIM_INFINITY && bytes > before_.rlim_max) return;
    rlimit limit = before_;
    // Only the soft limit is changed, because an ordinary process can raise that again up to the
    // hard limit, as the destructor may have to. The default 8192 MB becomes 8589934592 bytes,
    // counted over the whole address space and not just what the solver adds.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_AS, &limit) != 0) return;
    gMemoryLimitMegabytes = megabytes;
    flint_set_abort(MemoryLimitPassed);
    set_ = true;
  }
  ~MemoryLimit() {
    if (set_) setrlimit(RLIMIT_AS, &before_);
  }
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;

 private:
  rlimit before_{};
  bool set_ = false;
};

// Called from the main thread when the solver gave up as asked, or from the watchdog thread while
// the solver still runs; _Exit then ends it without waiting for it to return.
[[noreturn]] void TimeLimitPassed(double seconds) {
  std::fprintf(stderr,
               "kestrelion-cli: the solution took longer than the limit of %g s (--max-seconds N "
               "raises it; --numeric or --only NAME,... are faster)\n",
               seconds);
  std::fflush(stderr);
  std::_Exit(kLimitStatus);
}

// Asks the solver to stop once the time is up; a solver that has not stopped a while later is
// ended with the same message.
class Watchdog {
 public:
  explicit Watchdog(double seconds) : seconds_(seconds) {
    if (seconds <= 0) return;
    thread_ = std::jthread([this](std::stop_token stop) {
      std::unique_lock lock(mutex_);
      const auto limit = std::chrono::duration<double>(seconds_);
      // The predicate is always false, so a stray wake-up changes nothing and the wait lasts until
      // the time is up or a stop is requested. It returns false in both cases, and
      // stop_requested() tells them apart.
      if (wake_.wait_for(lock, stop, limit, [] { return false; }) || stop.stop_requested()) return;
      cancel_ = true;
      // With the default of 600 s the flag is raised at 600 and the process ended at about 602,
      // unless Stop is called in between.
      if (wake_.wait_for(lock, stop, std::chrono::seconds(2), [] { return false; }) ||
          stop.stop_requested())
        return;
      TimeLimitPassed(seconds_);
    });
  }
  ~Watchdog() { Stop(); }
  // Can be called again by the destructor: a thread that was joined, or was not started at all, is
  // not joinable. Once this returns, the watchdog can no longer end the process.
  void Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
  }
  const std::atomic<bool>* Cancel() const { return &cancel_; }
  double Seconds() const { return seconds_; }

 private:
  double seconds_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

// Members appear in the order of insertion, which ordered_json keeps. Complex values become [real,
// imaginary] pairs. Poles and residues are present only for an expanded answer, and mode_checks
// only when there are checks.
std::string Json(const Request& request, const AnalysisResult& result,
                 const ExactSolution& solution, const LoadedCircuit& circuit,
                 const ordered_json& message) {
  ordered_json out;
  out["mode"] = request.dc ? "dc" : "s";
  out["numeric"] = request.numeric;
  out["solutions"] = ordered_json::array();
  auto Pairs = [](const std::vector<Complex>& values) {
    ordered_json list = ordered_json::array();
    for (const Complex& z : values) list.push_back({z.real(), z.imag()});
    return list;
  };
  for (const SolvedUnknown& s : solution.solutions) {
    ordered_json entry{{"unknown", s.unknown},
                       {"expression", s.expression},
                       {"numerator", s.numerator},
                       {"denominator", s.denominator}};
    if (s.expanded) {
      entry["poles"] = Pairs(s.poles);
      entry["residues"] = Pairs(s.residues);
      if (!s.polynomial.empty()) entry["polynomial"] = s.polynomial;
    }
    if (!s.time.empty()) entry["time"] = s.time;
    out["solutions"].push_back(std::move(entry));
  }
  if (!solution.modeChecks.empty()) {
    out["mode_checks"] = ordered_json::array();
    for (const ModeCheck& c : solution.modeChecks)
      out["mode_checks"].push_back({{"part", c.part},
                                    {"mode", c.mode},
                                    {"holds", c.holds},
                                    {"quantity", c.quantity},
                                    {"value", c.value},
                                    {"limit", c.limit}});
  }
  AddNodesAndParts(out, circuit);
  out["message"] = message;
  out["warnings"] = ordered_json::array();
  if (circuit.import)
    for (const auto& note : circuit.import->notes) out["warnings"].push_back(MessageJson("", note));
  for (const auto& w : result.warnings) out["warnings"].push_back(MessageJson(w.promptKey, w.text));
  // The replace handler turns bytes that are not valid UTF-8 into a replacement character, where
  // the default would throw.
  return out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

int RunSolveCommand(CliTexts& texts, const std::vector<std::string>& args) {
  Request request;
  if (!ParseRequest(args, request)) {
    std::cerr << kUsageLine;
    return 2;
  }
  if (request.time && (request.dc || !request.numeric)) {
    std::cerr << "kestrelion-cli: --time needs numeric S-domain values (--numeric, without --dc)\n";
    return 2;
  }
  auto loaded = LoadCircuitFile(request.file, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return 2;
  }
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  const Circuit& ctx = *circuit.circuit;
  const AnalysisInput input{ctx.Parts, ctx.Nodes,
                            request.dc ? AnalysisMode::DC : AnalysisMode::SDomain, request.numeric,
                            &texts.Source()};
  AnalysisOptions options;
  options.writeScript = false;
  options.AllowLongerCheck();
  options.keepParsed = true;
  const AnalysisResult result = ExtractEquations(input, options);
  // Names are checked before solving, so a misspelt one does not cost a long run. After a stopped
  // analysis the check is skipped, for a complaint about a name would hide the real reason.
  if (!result.stopped && !request.only.empty()) {
    std::set<std::string> listed;
    for (const EquationItem& item : result.equations) listed.insert(item.unknown);
    for (const std::string& name : request.only) {
      if (listed.contains(name)) continue;
      std::string all;
      for (const EquationItem& item : result.equations)
        all += (all.empty() ? "" : ", ") + item.unknown;
      std::cerr << "kestrelion-cli: --only: the equation list has no unknown " << name
                << " (its unknowns: " << all << ")\n";
      return 2;
    }
  }

  SolveOptions solveOptions;
  solveOptions.partialFractions = request.poles || request.time;
  solveOptions.timeResponse = request.time;
  solveOptions.digits = request.digits;
  solveOptions.termLimit = request.maxTerms;
  solveOptions.only = request.only;
  ExactSolution solution;
  {
    // The watchdog's thread starts before the memory limit takes hold, and the reverse order of
    // destruction lifts that limit first. The solver must not read the flag after this block,
    // since it belongs to the watchdog.
    Watchdog watchdog(request.maxSeconds);
    solveOptions.cancel = watchdog.Cancel();
    const MemoryLimit memory(request.maxMegabytes);
    // FLINT reports a failed allocation on standard output before its abort: while solving, that
    // goes to standard error, so that the output of a stopped run stays empty.
    std::fflush(stdout);
    const int output = dup(STDOUT_FILENO);
    if (output >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    try {
      solution = SolveExactly(input, result, solveOptions);
    } catch (const std::bad_alloc&) {
      MemoryLimitPassed();
    }
    // Text the solver left in the buffer has to go out while the descriptor still points to
    // standard error; after the next dup2 it would land among the results.
    std::fflush(stdout);
    if (output >= 0) {
      dup2(output, STDOUT_FILENO);
      close(output);
    }
    // The thread is joined first, so that it cannot end the process during the output. An answer
    // not marked as cancelled is used even if it came after the time was up.
    watchdog.Stop();
    if (solution.cancelled) TimeLimitPassed(watchdog.Seconds());
  }

  ordered_json message = nullptr;
  std::string tooLarge;
  if (solution.refused) {
    message = MessageJson(solution.message.promptKey, solution.message.text);
  } else if (solution.tooLarge) {
    tooLarge =
        TooLargeText(&texts.Source(), solution.estimatedTerms, request.maxTerms, request.numeric);
    message = MessageJson("Solve_TooLarge_MsgBox_Prompt", tooLarge);
  }
  if (request.format == "json") {
    std::cout << Json(request, result, solution, circuit, message);
  } else {
    for (const SolvedUnknown& s : solution.solutions) {
      std::cout << s.unknown << " = " << s.expression << "\n";
      if (!s.time.empty()) std::cout << s.unknown << "(t) = " << s.time << "\n";
    }
  }
  std::cout.flush();
  // The state is kept and judged after the warnings, so that they are shown even when the output
  // could not be written.
  const bool written = static_cast<bool>(std::cout);
  if (circuit.import)
    for (const auto& note : circuit.import->notes)
      std::cerr << "kestrelion-cli: " << request.file << ": " << note << "\n";
  for (const auto& w : result.warnings)
    std::cerr << "kestrelion-cli: warning: " << OneLine(w.text) << "\n";
  bool broken = false;
  for (const ModeCheck& check : solution.modeChecks) {
    if (check.holds) continue;
    broken = true;
    std::cerr << "kestrelion-cli: warning: " << OneLine(BrokenModeText(&texts.Source(), check))
              << "\n";
  }
  // From here the first test that fits decides the status, in the order 2, 1, 5, 4, 6, 0. A run
  // that leaves an unknown undetermined and also breaks a mode returns 4, though the broken mode
  // has been named above.
  if (!written) {
    std::cerr << "kestrelion-cli: cannot write the output\n";
    return 2;
  }
  if (solution.refused) {
    std::cerr << "kestrelion-cli: " << OneLine(solution.message.text) << "\n";
    return 1;
  }
  if (solution.tooLarge) {
    std::cerr << "kestrelion-cli: " << OneLine(tooLarge) << "\n";
    return kLimitStatus;
  }
  // The set counts repeated names once: `--only a,a,b` asks for two values, and a single solution
  // gives 4.
  if (!request.only.empty()) {
    // Only the unknowns asked for count: one of them without a value is left undetermined.
    if (solution.solutions.size() <
        std::set<std::string>(request.only.begin(), request.only.end()).size())
      return 4;
  } else {
    if (!solution.undetermined.empty()) return 4;
    for (const auto& w : result.warnings)
      if (w.promptKey == "Undetermined_MsgBox_Prompt") return 4;
  }
  if (broken) return kBrokenModeStatus;
  return 0;
}

}  // namespace kes::cli
