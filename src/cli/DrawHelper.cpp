#include "DrawHelper.h"

#include <iostream>

#if defined(KES_CLI_DRAW_HELPER) || defined(KES_CLI_SOLVE_HELPER)
#define KES_CLI_HAS_HELPER 1
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif
#endif

namespace kes::cli {

#if defined(KES_CLI_HAS_HELPER)
namespace {

// The directory of this program: where it was built or installed, never a name from the
// command line, so the helper run is always our own.
std::filesystem::path OwnDirectory(const char* argv0) {
  std::error_code ec;
#if defined(__linux__)
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
#endif
  std::filesystem::path given = argv0 ? argv0 : "";
  if (!given.has_parent_path()) return {};  // found through PATH: the directory is unknown
  std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return ec ? std::filesystem::path{} : absolute.parent_path();
}

// Runs `name` from this program's folder with the same command line; `what` says what it does
// ("draws") in the messages. Returns only when it cannot run it.
int HandOver(std::string_view command, const char* name, const char* what, char** argv) {
  const std::filesystem::path dir = OwnDirectory(argv[0]);
  if (dir.empty()) {
    std::cerr << "kestrelion-cli: " << command << ": cannot find " << name << ", which " << what
              << ": run kestrelion-cli by its path\n";
    return 3;
  }
  const std::string helper = (dir / name).string();
  std::cout.flush();
#if defined(_WIN32)
  const intptr_t status = _spawnv(_P_WAIT, helper.c_str(), argv);
  if (status != -1) return static_cast<int>(status);
#else
  execv(helper.c_str(), argv);  // returns only when it cannot run
#endif
  std::cerr << "kestrelion-cli: " << command << ": cannot run " << helper << ", which " << what
            << ": " << std::strerror(errno) << "\n";
  return 3;
}

}  // namespace
#endif

int HandOverToDrawHelper(std::string_view command, char** argv) {
#if defined(KES_CLI_DRAW_HELPER)
  return HandOver(command, KES_CLI_DRAW_HELPER, "draws", argv);
#else
  (void)argv;
  std::cerr << "kestrelion-cli: " << command
            << ": this build has no Qt (configure with KES_BUILD_GUI=ON)\n";
  return 3;
#endif
}

int HandOverToSolveHelper(std::string_view command, char** argv) {
#if defined(KES_CLI_SOLVE_HELPER)
  return HandOver(command, KES_CLI_SOLVE_HELPER, "solves", argv);
#else
  (void)argv;
  std::cerr << "kestrelion-cli: " << command << ": this program has no solver\n";
  return 3;
#endif
}

}  // namespace kes::cli
