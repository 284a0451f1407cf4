#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kes {

// Runs work() on this thread and on up to threads - 1 others at once (no more than the processor
// has cores, nor than eight in all), and returns once every run has ended. The work shares itself
// out, each run taking items until none is left, so that a thread that cannot be started only
// leaves more to the others. Each other thread calls atEnd() before it ends. The first exception
// a run throws is thrown again here, once all have ended.
template <class Work, class AtEnd>
void SideBySide(std::size_t threads, const Work& work, const AtEnd& atEnd) {
  if (threads > 1) {
    // Asked of the system once: the callers are often on hot paths, with one thread.
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min({threads, cores, std::size_t{8}});
  }
  std::mutex held;
  std::exception_ptr failure;
  auto Run = [&] {
    try {
      work();
    } catch (...) {
      const std::lock_guard<std::mutex> lock(held);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  try {
    for (std::size_t t = 1; t < threads; ++t)
      others.emplace_back([&] {
        Run();
        atEnd();
      });
  } catch (const std::system_error&) {
    // Fewer threads: the others take their share.
  }
  Run();
  for (std::thread& thread : others) thread.join();
  if (failure) std::rethrow_exception(failure);
}

template <class Work>
void SideBySide(std::size_t threads, const Work& work) {
  SideBySide(threads, work, [] {});
}

}  // namespace kes
