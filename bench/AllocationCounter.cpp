/*
 * Routes the global new and delete operators through three helpers that keep one running total.
 * Plain and aligned requests both end in blocks that std::free accepts, so one release path serves
 * every delete. A caller measures a cost by subtracting an earlier copy of the totals; for a peak,
 * it calls ResetPeak after taking that copy and before the work.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace fitwell::bench {

namespace {

// Constant-initialised, so the counts are valid even when another static object allocates during
// start-up.
AllocationTotals totals;

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which the next check would take for failure, so a zero request asks
  // for one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  ++totals.allocations;
  // Read from the block rather than the request, because an unsized delete has only the pointer;
  // both sides then count the same amount.
  totals.live_bytes += static_cast<std::int64_t>(malloc_usable_size(block));
  if (totals.live_bytes > totals.peak_live_bytes) totals.peak_live_bytes = totals.live_bytes;
  return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  // Size 100 at alignment 64 rounds to 128; size 0 rounds to 0, so one whole alignment unit is
  // requested instead.
  void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (block == nullptr) throw std::bad_alloc();
  ++totals.allocations;
  totals.live_bytes += static_cast<std::int64_t>(malloc_usable_size(block));
  if (totals.live_bytes > totals.peak_live_bytes) totals.peak_live_bytes = totals.live_bytes;
  return block;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  // Must come before free, after which the block may no longer be queried.
  totals.live_bytes -= static_cast<std::int64_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

AllocationTotals CurrentAllocations() {
  return totals;
}

void ResetPeak() {
  // If 1000 bytes are live and the work climbs to 1500 before falling back, the peak stays 1500
  // and the work's own high point is 500.
  totals.peak_live_bytes = totals.live_bytes;
}

}  // namespace fitwell::bench

using fitwell::bench::Allocate;
using fitwell::bench::AllocateAligned;
using fitwell::bench::Free;

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The nothrow forms report failure as null; an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept {
  Free(block);
}
void operator delete[](void* block) noexcept {
  Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Free(block);
}
