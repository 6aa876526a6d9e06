#pragma once

#include <jni.h>

#include <utility>

#include "platform/jni/jni_vm.h"

namespace hd::jni {

/// Owns one global reference: valid on every thread until released. Move-only.
class GlobalRef {
 public:
  GlobalRef() = default;
  /// Makes a global reference to `object` (which may be a local one). nullptr stays empty.
  GlobalRef(JNIEnv* env, jobject object)
      : _object(object != nullptr ? env->NewGlobalRef(object) : nullptr) {}
  ~GlobalRef() { Reset(); }
  GlobalRef(GlobalRef&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
  GlobalRef& operator=(GlobalRef&& other) noexcept {
    if (this != &other) {
      Reset();
      _object = std::exchange(other._object, nullptr);
    }
    return *this;
  }
  GlobalRef(const GlobalRef&) = delete;
  GlobalRef& operator=(const GlobalRef&) = delete;

  jobject get() const { return _object; }
  explicit operator bool() const { return _object != nullptr; }

  /// Deletes the reference (attaching this thread if needed).
  void Reset() {
    if (_object == nullptr) return;
    if (JNIEnv* env = JniVm::Env()) env->DeleteGlobalRef(_object);
    _object = nullptr;
  }

 private:
  jobject _object = nullptr;
};

}  // namespace hd::jni
