// SPDX-License-Identifier: MIT
// Counts the main thread's heap allocations for the benchmarks that report allocations per
// frame. Only a thread-local increment is added to each allocation: the timed benchmarks are
// not measurably slower.

#include "alloc_count.h"

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own counter, so no locking is needed and other threads' allocations stay out
// of the figure.
thread_local int64_t t_allocations = 0;

void* Allocate(std::size_t size) {
  // Counted before the attempt, so a failed allocation counts too.
  ++t_allocations;
  // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++t_allocations;
  const auto a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: size 100 at alignment
  // 64 gives 163 / 64 * 64 = 128. Size 0 stays 0 and is replaced by one full alignment below.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Reads the calling thread's counter, so it must be called from the main thread to give that
// thread's count.
int64_t hd::bench::MainThreadAllocations() {
  return t_allocations;
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// Reports failure by returning null, so it cannot go through Allocate, which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++t_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++t_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
// Every form of delete ends in free, which takes memory from both malloc and aligned_alloc and
// ignores null.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
