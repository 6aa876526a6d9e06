#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hd::jni {

/// Native objects that Java wrapper objects point at. A wrapper holds only a number; its native
/// methods look the number up here, so a call that arrives after the native side let go finds
/// nothing and does nothing instead of touching freed memory. Any thread.
///
/// The wrapper classes register their numbers with "hoopdrop.bridge.NativeHandles", whose
/// cleaner calls `release` once a wrapper has been collected.
class NativeHandles {
 public:
  /// What kind of object a handle holds; a lookup with the wrong kind finds nothing.
  enum class Kind : uint8_t { AdCallback, AbCallback, NetCallback, NtpCallback, ShareCallback };

  /// Keeps `object` alive under a new handle (never 0).
  static int64_t Add(Kind kind, std::shared_ptr<void> object);

  /// The object of `handle` if it is there and of `kind`, else nullptr.
  template <class T>
  static std::shared_ptr<T> Find(Kind kind, int64_t handle) {
    return std::static_pointer_cast<T>(FindRaw(kind, handle));
  }

  /// Drops the object of `handle`; an unknown handle is ignored.
  static void Release(int64_t handle);

  /// Handles alive (tests: a wrapper that is collected must not keep its object).
  static size_t Count();

  /// Registers `release(long)` of "hoopdrop/bridge/NativeHandles" with the VM. False (logged)
  /// when the class is not on the class path.
  static bool RegisterNatives(JNIEnv* env);

 private:
  static std::shared_ptr<void> FindRaw(Kind kind, int64_t handle);
};

}  // namespace hd::jni
