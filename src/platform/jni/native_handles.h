#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>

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

  /// Keeps `object` alive under a new handle (never 0). After `Close` the object is not kept
  /// and the handle finds nothing.
  static int64_t Add(Kind kind, std::shared_ptr<void> object);

  /// Runs `call(object)` when `handle` is there and of `kind`; otherwise does nothing. `Close`
  /// waits for calls in progress, so `call` must not add or release handles.
  template <class T, class Call>
  static void With(Kind kind, int64_t handle, Call&& call) {
    std::shared_lock lock(Mutex());
    if (T* object = static_cast<T*>(FindLocked(kind, handle))) call(*object);
  }

  /// Drops the object of `handle`; an unknown handle is ignored.
  static void Release(int64_t handle);

  /// Handles alive (tests: a wrapper that is collected must not keep its object).
  static size_t Count();

  /// Drops every object and refuses new ones, once the calls in progress have returned: Java
  /// threads outlive the process's static objects, so at exit nothing may reach them any more.
  static void Close();

  /// Registers `release(long)` of "hoopdrop/bridge/NativeHandles" with the VM. False (logged)
  /// when the class is not on the class path.
  static bool RegisterNatives(JNIEnv* env);

 private:
  static std::shared_mutex& Mutex();
  /// The object, or nullptr. Needs `Mutex()` held.
  static void* FindLocked(Kind kind, int64_t handle);
};

}  // namespace hd::jni
