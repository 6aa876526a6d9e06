#pragma once

#include <jni.h>

#include <memory>

#include "sdk/i_share.h"
#include "sdk/sdk_callbacks.h"

namespace hd {

/// The Java side of the game's callback objects: each is handed to Java as a small wrapper of
/// ours ("hoopdrop.bridge.NativeSdkAdCallback" and its siblings) implementing the SDK's
/// interface, whose native methods find the game object by handle and call it on the Java
/// thread they arrive on. The game objects only record and queue on `Loom`.
class CallbackWrappers {
 public:
  /// Registers the native methods of every wrapper class. False (logged) when a class is not on
  /// the class path. Main thread, once per bind.
  static bool RegisterNatives(JNIEnv* env);

  // A new wrapper (a local reference) keeping `callback` alive until Java collects it; nullptr
  // for a null callback or when the wrapper could not be made (logged).
  static jobject NewAdCallback(JNIEnv* env, std::shared_ptr<ISdkAdCallback> callback);
  static jobject NewAbCallback(JNIEnv* env, std::shared_ptr<ISdkAbCallback> callback);
  static jobject NewNetCallback(JNIEnv* env, std::shared_ptr<ISdkNetCallback> callback);
  static jobject NewNtpCallback(JNIEnv* env, std::shared_ptr<ISdkNtpCallback> callback);
  static jobject NewShareCallback(JNIEnv* env, std::shared_ptr<ShareAndroidCallbackImp> callback);
};

}  // namespace hd
