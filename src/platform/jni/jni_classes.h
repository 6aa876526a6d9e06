#pragma once

#include <jni.h>

#include <string_view>

namespace hd::jni {

/// Global references to Java classes, looked up once by name ("com/orvane/SdkCenter") and kept
/// for the process. Looking classes up again on every call would cost a search each time, and
/// on the phone a thread that Java did not start cannot see the app's classes at all, so the
/// main thread fills the cache at bind time.
class JniClasses {
 public:
  /// The class, or nullptr (logged, no exception left pending) when it cannot be found. Any
  /// thread.
  static jclass Find(JNIEnv* env, std::string_view binaryName);
};

}  // namespace hd::jni
