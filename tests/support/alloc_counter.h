#pragma once

#include <cstdint>

namespace hd::testing {

/// Counts global operator new calls on this thread while a scope is alive, so a test can
/// prove that a warmed-up hot path allocates nothing:
///
///   AllocationScope scope;
///   for (int i = 0; i < 300; ++i) manager.Update();
///   EXPECT_EQ(scope.count(), 0);
class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

  int64_t count() const;

 private:
  int64_t _start;
};

}  // namespace hd::testing
