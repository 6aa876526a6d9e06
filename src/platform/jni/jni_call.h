#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd::jni {

/// When a Java exception is pending: clears it, logs `what` followed by the exception's own
/// text ("java.lang.IllegalStateException: no advert") as an error and returns true. A JNI call
/// made with an exception pending is undefined, so every call into Java is followed by this.
bool TakePendingException(JNIEnv* env, std::string_view what);

/// A local-reference frame for one call into Java: every local reference made while it is alive
/// (converted arguments, results, classes) is freed when it ends. A native thread that is never
/// left would otherwise collect local references for ever.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  /// False when the VM could not reserve the frame (out of memory, logged).
  bool ok() const { return _pushed; }

 private:
  JNIEnv* _env;
  bool _pushed;
};

/// A new Java string (a local reference) holding the UTF-8 text `utf8`; ill-formed bytes become
/// U+FFFD. nullptr when the VM could not make it (logged, nothing left pending).
jstring NewJavaString(JNIEnv* env, std::string_view utf8);

/// The UTF-8 text of a Java string; nullopt for a null reference.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text);

// Typed instance calls. `what` names the call in the log ("com.orvane.SdkCenter.ShowAd"). A
// Java exception is taken (logged and cleared) and turns into the call's failure value: false,
// 0, or nullopt for a string (also nullopt when Java returns null).

template <class... Args>
void CallVoid(JNIEnv* env, jobject object, jmethodID method, std::string_view what, Args... args) {
  env->CallVoidMethod(object, method, args...);
  TakePendingException(env, what);
}

template <class... Args>
bool CallBoolean(JNIEnv* env, jobject object, jmethodID method, std::string_view what,
                 Args... args) {
  const jboolean result = env->CallBooleanMethod(object, method, args...);
  if (TakePendingException(env, what)) return false;
  return result == JNI_TRUE;
}

template <class... Args>
int32_t CallInt(JNIEnv* env, jobject object, jmethodID method, std::string_view what,
                Args... args) {
  const jint result = env->CallIntMethod(object, method, args...);
  if (TakePendingException(env, what)) return 0;
  return static_cast<int32_t>(result);
}

template <class... Args>
int64_t CallLong(JNIEnv* env, jobject object, jmethodID method, std::string_view what,
                 Args... args) {
  const jlong result = env->CallLongMethod(object, method, args...);
  if (TakePendingException(env, what)) return 0;
  return static_cast<int64_t>(result);
}

template <class... Args>
std::optional<std::string> CallString(JNIEnv* env, jobject object, jmethodID method,
                                      std::string_view what, Args... args) {
  auto result = static_cast<jstring>(env->CallObjectMethod(object, method, args...));
  if (TakePendingException(env, what)) return std::nullopt;
  std::optional<std::string> text = ReadJavaString(env, result);
  if (result != nullptr) env->DeleteLocalRef(result);
  return text;
}

}  // namespace hd::jni
