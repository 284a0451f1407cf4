#include "HeapTuning.h"

#include <cstdint>
#include <cstdlib>  // before the test of __GLIBC__, which the C library defines

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KES_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KES_HEAP_SANITIZED 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(KES_HEAP_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define KES_HEAP_TUNING 1
#endif

namespace kes::cli {

void TuneHeapForBatchRun() {
#if defined(KES_HEAP_TUNING)
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  // Grow the heap once by a large block and ask for large pages over it; freed, the block stays
  // at the top of the heap (nothing is trimmed) and later allocations carve it up. Pages not
  // touched are never committed.
  constexpr std::size_t kBlock = std::size_t{192} << 20;
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  void* block = std::malloc(kBlock);
  if (!block) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Only a block carved from the program break is ours to advise.
  if (begin < top && begin + kBlock <= top) {
    const std::uintptr_t from = (begin + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t to = (begin + kBlock) & ~(kLarge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  std::free(block);
#endif
}

}  // namespace kes::cli
