#pragma once

// Counts what the program allocates, so that a benchmark can report allocations per pass and the
// bytes a form's rules hold. AllocationCounter.cpp replaces the global operator new and delete of
// the fitwell_bench executable; the library itself is unchanged. Bytes are counted as the
// allocator hands them out (malloc_usable_size of each block, so its rounding is included). The
// benchmarks run on one thread; the counters are not atomic.

#include <cstddef>
#include <cstdint>

namespace fitwell::bench {

struct AllocationTotals {
  std::uint64_t allocations = 0;     // calls of operator new that succeeded
  std::int64_t live_bytes = 0;       // usable bytes allocated and not yet freed
  std::int64_t peak_live_bytes = 0;  // the most live_bytes has been since the last ResetPeak
};

AllocationTotals CurrentAllocations();
// Starts the peak again from what is live now.
void ResetPeak();

}  // namespace fitwell::bench
