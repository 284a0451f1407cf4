#pragma once

namespace kes::cli {

// Sets up the C library's heap for one short batch run over a possibly huge circuit: freed
// memory stays in the process for reuse, large buffers come from the heap instead of fresh
// mappings, and the first part of the heap is backed by large pages where the system offers
// them (tens of thousands of page faults otherwise cost as much as the analysis). Does nothing
// where these controls do not exist, or under a sanitizer, which brings its own allocator.
void TuneHeapForBatchRun();

}  // namespace kes::cli
