// SPDX-License-Identifier: MIT
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace hd::test {
namespace {

// An alignment above the default makes new choose the overloads that take std::align_val_t.
struct alignas(64) Wide {
  char bytes[64];
};

// Keeps the optimiser from eliding a new/delete pair.
template <typename T>
T* Keep(T* p) {
  // The empty assembly takes the pointer as input and claims to touch memory, so the compiler must
  // assume the object is used.
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

TEST(AllocCounterTest, CountsEveryFormOfNewInScope) {
  if (!AllocCounter::Enabled()) GTEST_SKIP() << "counting allocator off under ASan";
  AllocCounter scope;
  delete Keep(new int(1));
  delete[] Keep(new int[4]);
  delete Keep(new (std::nothrow) int(2));
  delete[] Keep(new (std::nothrow) int[3]);
  delete Keep(new Wide);  // aligned form
  delete[] Keep(new Wide[2]);
  auto* nothrowWide = Keep(new (std::nothrow) Wide);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(nothrowWide) % 64, 0u);
  delete nothrowWide;
  // One for each new above; the deletes do not lower it.
  EXPECT_EQ(scope.count(), 7);
  // The terms are the sizes in the order of the calls. It is a lower bound, as an array new may
  // request extra room.
  EXPECT_GE(scope.bytes(), static_cast<int64_t>(4 + 16 + 4 + 12 + 64 + 128 + 64));
}

TEST(AllocCounterTest, ScopesNestAndOtherThreadsAreNotCounted) {
  if (!AllocCounter::Enabled()) GTEST_SKIP() << "counting allocator off under ASan";
  AllocCounter outer;
  {
    AllocCounter inner;
    auto v = std::make_unique<std::vector<int>>(10);
    // One allocation for the vector object and one for its ten ints.
    EXPECT_EQ(inner.count(), 2);
  }
  // Whatever the thread allocates for itself is not this thread's.
  const int64_t beforeThread = outer.count();
  std::thread t([] {
    for (int i = 0; i < 100; ++i)
      delete Keep(new int(i));
  });
  // Starting a thread may allocate on the calling thread, so this share is measured rather than
  // fixed. It must stay below 100, the number the new thread makes itself.
  const int64_t threadStart = outer.count() - beforeThread;  // the thread's own state
  t.join();
  EXPECT_EQ(outer.count(), beforeThread + threadStart);
  EXPECT_LT(threadStart, 100);
  EXPECT_EQ(beforeThread, 2);
}

TEST(AllocCounterTest, NothingCountedWithoutAScope) {
  if (!AllocCounter::Enabled()) GTEST_SKIP() << "counting allocator off under ASan";
  delete Keep(new int(0));
  AllocCounter scope;
  EXPECT_EQ(scope.count(), 0);
}

}  // namespace
}  // namespace hd::test
