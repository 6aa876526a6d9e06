/*
 * Checks the table that lets Java hold a C++ object as a 64-bit number. The tests add a shared
 * object, look it up by kind and handle, and use a weak pointer to see when the table lets go of
 * it. Release ends one handle; Close ends them all and makes later additions unreachable.
 */
#include "platform/jni/native_handles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace hd::jni {
namespace {

using Kind = NativeHandles::Kind;

// -1 means the lookup never ran the lambda, so the tests must store other values.
int Seen(Kind kind, int64_t handle) {
  int value = -1;
  NativeHandles::With<int>(kind, handle, [&](int& object) { value = object; });
  return value;
}

TEST(NativeHandlesTest, AHandleFindsItsObjectOnlyAsItsOwnKindAndUntilReleased) {
  auto object = std::make_shared<int>(7);
  // The object is moved into the table below, so this weak pointer expires as soon as the table
  // drops its reference.
  const std::weak_ptr<int> watch = object;
  const int64_t handle = NativeHandles::Add(Kind::AdCallback, std::move(object));
  EXPECT_NE(handle, 0);
  EXPECT_EQ(Seen(Kind::AdCallback, handle), 7);
  EXPECT_EQ(Seen(Kind::NetCallback, handle), -1) << "another kind";
  EXPECT_EQ(Seen(Kind::AdCallback, handle + 1000), -1) << "an unknown handle";
  EXPECT_FALSE(watch.expired()) << "the table keeps the object";
  NativeHandles::Release(handle);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Seen(Kind::AdCallback, handle), -1);
  NativeHandles::Release(handle);  // twice is harmless
}

// Closing is for the end of a process, so it runs in a child of its own.
TEST(NativeHandlesTest, AfterCloseNothingIsReachedOrKept) {
  // The child reports through its exit code, because an EXPECT failing there would not be counted
  // in the parent.
  EXPECT_EXIT(
      {
        auto object = std::make_shared<int>(3);
        const std::weak_ptr<int> watch = object;
        const int64_t before = NativeHandles::Add(Kind::ShareCallback, std::move(object));
        NativeHandles::Close();
        const int64_t after = NativeHandles::Add(Kind::ShareCallback, std::make_shared<int>(4));
        const bool ok = watch.expired() && Seen(Kind::ShareCallback, before) == -1 &&
                        Seen(Kind::ShareCallback, after) == -1 && NativeHandles::Count() == 0;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hd::jni
