// SPDX-License-Identifier: MIT
#include "support/alloc_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HD_ALLOC_COUNTER_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check has its own #if because a preprocessor without __has_feature could not parse the
// call, even behind a defined() test on the same line.
#define HD_ALLOC_COUNTER_ENABLED 0
#endif
#endif
#ifndef HD_ALLOC_COUNTER_ENABLED
#define HD_ALLOC_COUNTER_ENABLED 1
#endif

namespace {
// Trivial thread-locals: usable from operator new at any time, even during thread start-up.
thread_local int32_t t_activeScopes = 0;
// The totals only grow and are never reset. Each scope works with differences, which is what lets
// scopes nest.
thread_local int64_t t_count = 0;
thread_local int64_t t_bytes = 0;
}  // namespace

namespace hd::test {

// Remembers the totals at the start. If an outer scope has seen 3 allocations when an inner one
// opens and 2 more follow, the inner reports 2 and the outer 5.
AllocCounter::AllocCounter() : _startCount(t_count), _startBytes(t_bytes) {
  ++t_activeScopes;
}
// A scope has to end on the thread that began it, because the counter lowered here belongs to the
// current thread.
AllocCounter::~AllocCounter() {
  --t_activeScopes;
}
int64_t AllocCounter::count() const {
  return t_count - _startCount;
}
int64_t AllocCounter::bytes() const {
  return t_bytes - _startBytes;
}
bool AllocCounter::Enabled() {
  return HD_ALLOC_COUNTER_ENABLED != 0;
}

}  // namespace hd::test

#if HD_ALLOC_COUNTER_ENABLED

namespace {

// Runs inside operator new, so it must not allocate itself; it only touches plain integers.
void Note(std::size_t size) {
  if (t_activeScopes > 0) {
    ++t_count;
    t_bytes += static_cast<int64_t>(size);
  }
}

void* TryAllocate(std::size_t size, std::size_t alignment) {
  // malloc(0) may return null, which Allocate would take for a failure, while operator new must
  // return a usable pointer even for size zero.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* p = nullptr;
  // Memory from posix_memalign is released with free just like that from malloc, so the delete
  // forms below need not know which branch was taken.
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

// The standard contract: retry through the new-handler, throw bad_alloc when there is none.
void* Allocate(std::size_t size, std::size_t alignment) {
  // Noted once, before the loop, so retries are not counted again. A request that fails in the end
  // is still counted.
  Note(size);
  for (;;) {
    if (void* p = TryAllocate(size, alignment)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  // Allocate may throw bad_alloc, and a new-handler may throw too. Letting either escape a
  // noexcept function would end the program.
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kDefault = alignof(std::max_align_t);
std::size_t A(std::align_val_t a) {
  return static_cast<std::size_t>(a);
}

}  // namespace

// Replacements for the global operators must have external linkage, so they stand outside the
// unnamed namespace.
void* operator new(std::size_t size) {
  return Allocate(size, kDefault);
}
void* operator new[](std::size_t size) {
  return Allocate(size, kDefault);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, kDefault);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, kDefault);
}
void* operator new(std::size_t size, std::align_val_t al) {
  return Allocate(size, A(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
  return Allocate(size, A(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, A(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, A(al));
}

// The delete forms ignore size and alignment and leave the counters alone: a scope reports
// allocations made, not memory still held.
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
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
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

#endif  // HD_ALLOC_COUNTER_ENABLED
