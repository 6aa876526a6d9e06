/*
 * Shared groundwork for calls into Java: exception handling, local-reference frames and string
 * conversion. The typed call templates in the header run the Java method and then hand over to
 * TakePendingException(), which clears the exception before asking Java to describe it. Strings
 * cross the border in the VM's modified UTF-8 and are converted on both ways.
 */
#include "platform/jni/jni_call.h"

#include <string>

#include "platform/jni/modified_utf8.h"
#include "platform/log.h"

namespace hd::jni {
namespace {

/// The exception's `toString()`, or a fallback when even that fails. No exception is pending
/// on entry or on return.
std::string DescribeThrowable(JNIEnv* env, jthrowable thrown) {
  std::string text = "(no description)";
  jclass throwable = env->FindClass("java/lang/Throwable");
  if (throwable == nullptr) {
    env->ExceptionClear();
    return text;
  }
  jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
  if (toString != nullptr) {
    auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    // toString() is Java code and may itself throw; that second exception is dropped and the
    // fallback text stays.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (auto read = ReadJavaString(env, description)) {
      text = std::move(*read);
    }
    if (description != nullptr) env->DeleteLocalRef(description);
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(throwable);
  return text;
}

}  // namespace

bool TakePendingException(JNIEnv* env, std::string_view what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // The order matters: the exception is fetched before clearing, which would lose it, and cleared
  // before DescribeThrowable() makes further JNI calls.
  env->ExceptionClear();
  std::string message(what);
  message += " threw ";
  message += thrown != nullptr ? DescribeThrowable(env, thrown) : "(unknown)";
  if (thrown != nullptr) env->DeleteLocalRef(thrown);
  log::Error(message);
  return true;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity)
    : _env(env), _pushed(env->PushLocalFrame(capacity) == JNI_OK) {
  // A failed push leaves an OutOfMemoryError pending, which would spoil the next JNI call.
  if (!_pushed) TakePendingException(env, "JNI: PushLocalFrame");
}

LocalFrame::~LocalFrame() {
  // Popping without a successful push would free the caller's frame instead. The null argument
  // means no local reference is carried out.
  if (_pushed) _env->PopLocalFrame(nullptr);
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  const std::string modified = ToModifiedUtf8(utf8);
  jstring text = env->NewStringUTF(modified.c_str());
  if (TakePendingException(env, "JNI: NewStringUTF")) return nullptr;
  return text;
}

std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::nullopt;
  // The length counts modified UTF-8 bytes, not characters, matching the buffer fetched next.
  const jsize length = env->GetStringUTFLength(text);
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) {
    TakePendingException(env, "JNI: GetStringUTFChars");
    // Failing to read a non-null string gives an empty one; nullopt is kept for a null reference.
    return std::string();
  }
  std::string utf8 = FromModifiedUtf8(std::string_view(chars, static_cast<size_t>(length)));
  // `utf8` owns its own text by now, so the VM's buffer can be handed back.
  env->ReleaseStringUTFChars(text, chars);
  return utf8;
}

}  // namespace hd::jni
