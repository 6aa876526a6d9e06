#include "jvm_fixture.h"

#include <chrono>
#include <cstdarg>
#include <thread>

#include "platform/jni/jni_vm.h"
#include "sdk/jni/jvm_sdk.h"

namespace hd::testing {
namespace {

// Returns a local reference that the caller has to delete. A failed lookup leaves a Java exception
// pending, and most JNI calls are not allowed until it is cleared, so it is printed, cleared and
// recorded as a test failure.
jclass Class(JNIEnv* env, const char* name) {
  jclass cls = env->FindClass(name);
  if (cls == nullptr) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "no class " << name;
  }
  return cls;
}

jmethodID Static(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jmethodID method = env->GetStaticMethodID(cls, name, signature);
  if (method == nullptr) {
    // A missing method leaves NoSuchMethodError pending, which has to go before the next JNI call.
    env->ExceptionClear();
    ADD_FAILURE() << "no static method " << name << signature;
  }
  return method;
}

/// Fails the test (and clears it) when the stand-in threw.
void CheckNoException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << "the stand-in threw in " << what;
}

// FindClass expects slashes between the package parts, not dots.
constexpr const char* kCallLog = "hoopdrop/standin/CallLog";

JNIEnv* Env() {
  JNIEnv* env = TestJvm();
  return env;
}

/// A Java string made from code points by Java itself (never by the bridge's conversion).
jstring Ascii(JNIEnv* env, const char* text) {
  return env->NewStringUTF(text);  // the tests' method names are ASCII
}

jintArray IntArray(JNIEnv* env, const std::vector<int32_t>& values) {
  jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
  // Copies the numbers into the Java array, so the vector needn't outlive the call. The cast
  // relies on jint being a 32-bit signed integer.
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()),
                         reinterpret_cast<const jint*>(values.data()));
  return array;
}

// The variable arguments carry no types, so the VM reads them as the signature says. Callers must
// pass exactly what it lists, which is why they cast to jint, jlong or jboolean first: an argument
// of another width would be misread.
void CallLogStatic(const char* method, const char* signature, ...) {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  jmethodID id = Static(env, cls, method, signature);
  va_list args;
  va_start(args, signature);
  env->CallStaticVoidMethodV(cls, id, args);
  va_end(args);
  CheckNoException(env, method);
  env->DeleteLocalRef(cls);
}

}  // namespace

JNIEnv* TestJvm() {
  // A static local, so the VM is started on the first call only. If that fails, the null is kept
  // and later calls return null without trying again.
  static JNIEnv* const mainEnv = [] {
    std::string error;
    // A small fixed heap, touched up front, so the resident size moves only with native memory;
    // -Xcheck:jni makes the VM complain about misused JNI.
    const bool started = jni::JniVm::Create(
        JvmSdk::VmOptions(HOOPDROP_JVM_CLASSPATH,
                          {"-Xms64m", "-Xmx64m", "-XX:+AlwaysPreTouch", "-XX:+UseSerialGC",
                           "-XX:TieredStopAtLevel=1", "-Xcheck:jni"}),
        &error);
    if (!started) ADD_FAILURE() << "the JVM did not start: " << error;
    return started ? jni::JniVm::Env() : nullptr;
  }();
  // A JNIEnv is valid only on its own thread, so the stored pointer serves just as a sign of
  // success and the environment is fetched anew for the caller.
  return mainEnv != nullptr ? jni::JniVm::Env() : nullptr;
}

// Does the same as CallLogStatic for a class of the caller's choice, under the same rule that the
// arguments must match the signature.
void StandIn::CallStatic(const char* clsName, const char* method, const char* signature, ...) {
  JNIEnv* env = Env();
  jclass cls = Class(env, clsName);
  jmethodID id = Static(env, cls, method, signature);
  va_list args;
  va_start(args, signature);
  env->CallStaticVoidMethodV(cls, id, args);
  va_end(args);
  CheckNoException(env, method);
  env->DeleteLocalRef(cls);
}

void StandIn::Reset() {
  CallStatic("com/orvane/SdkCenter", "reset", "()V");
  CallStatic("com/bridge/share/ShareMgr", "reset", "()V");
  CallLogStatic("reset", "()V");
}

void StandIn::AwaitIdle() {
  CallStatic("hoopdrop/standin/SdkThreads", "awaitIdle", "()V");
}

void StandIn::AwaitBurst() {
  CallStatic("hoopdrop/standin/SdkThreads", "awaitBurst", "()V");
}

std::vector<std::string> StandIn::Calls() {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  auto lines = static_cast<jobjectArray>(
      env->CallStaticObjectMethod(cls, Static(env, cls, "calls", "()[Ljava/lang/String;")));
  CheckNoException(env, "calls");
  std::vector<std::string> calls;
  // A null array, as after an exception in the call, counts as empty.
  const jsize count = lines != nullptr ? env->GetArrayLength(lines) : 0;
  for (jsize i = 0; i < count; ++i) {
    auto line = static_cast<jstring>(env->GetObjectArrayElement(lines, i));
    const char* chars = env->GetStringUTFChars(line, nullptr);
    calls.emplace_back(chars);  // the lines the tests compare are ASCII
    env->ReleaseStringUTFChars(line, chars);
    // Test code doesn't return to Java between calls, so local references aren't freed for it;
    // without this, every line read would hold one more.
    env->DeleteLocalRef(line);
  }
  env->DeleteLocalRef(lines);
  env->DeleteLocalRef(cls);
  return calls;
}

int64_t StandIn::CallCount() {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  const jlong count = env->CallStaticLongMethod(cls, Static(env, cls, "count", "()J"));
  CheckNoException(env, "count");
  env->DeleteLocalRef(cls);
  return count;
}

void StandIn::SetBoolean(const char* method, bool value) {
  JNIEnv* env = Env();
  jstring name = Ascii(env, method);
  CallLogStatic("setBoolean", "(Ljava/lang/String;Z)V", name, static_cast<jboolean>(value));
  env->DeleteLocalRef(name);
}

void StandIn::SetInt(const char* method, int32_t value) {
  JNIEnv* env = Env();
  jstring name = Ascii(env, method);
  CallLogStatic("setInt", "(Ljava/lang/String;I)V", name, static_cast<jint>(value));
  env->DeleteLocalRef(name);
}

void StandIn::SetLong(const char* method, int64_t value) {
  JNIEnv* env = Env();
  jstring name = Ascii(env, method);
  CallLogStatic("setLong", "(Ljava/lang/String;J)V", name, static_cast<jlong>(value));
  env->DeleteLocalRef(name);
}

// The text travels as code points and Java builds the string from them, so the bridge's own
// conversion isn't used to prepare the data that tests it. No value means a Java null, which is
// different from an empty string.
void StandIn::SetString(const char* method, std::optional<std::vector<int32_t>> codePoints) {
  JNIEnv* env = Env();
  jstring name = Ascii(env, method);
  if (codePoints) {
    jintArray array = IntArray(env, *codePoints);
    CallLogStatic("setStringCodePoints", "(Ljava/lang/String;[I)V", name, array);
    env->DeleteLocalRef(array);
  } else {
    CallLogStatic("setString", "(Ljava/lang/String;Ljava/lang/String;)V", name, nullptr);
  }
  env->DeleteLocalRef(name);
}

void StandIn::ThrowOn(const std::string& method) {
  JNIEnv* env = Env();
  // An empty name is passed on as a Java null.
  jstring name = method.empty() ? nullptr : Ascii(env, method.c_str());
  CallLogStatic("throwOn", "(Ljava/lang/String;)V", name);
  if (name != nullptr) env->DeleteLocalRef(name);
}

std::vector<int32_t> StandIn::LastArgCodePoints(int32_t index) {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  auto array = static_cast<jintArray>(env->CallStaticObjectMethod(
      cls, Static(env, cls, "lastArgCodePoints", "(I)[I"), static_cast<jint>(index)));
  CheckNoException(env, "lastArgCodePoints");
  // Sized from the Java array first, because GetIntArrayRegion copies into memory the caller
  // provides.
  std::vector<int32_t> codePoints(static_cast<size_t>(env->GetArrayLength(array)));
  env->GetIntArrayRegion(array, 0, static_cast<jsize>(codePoints.size()),
                         reinterpret_cast<jint*>(codePoints.data()));
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(cls);
  return codePoints;
}

void StandIn::Track(int32_t every) {
  CallLogStatic("track", "(I)V", static_cast<jint>(every));
}

int32_t StandIn::TrackedCount() {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  const jint count = env->CallStaticIntMethod(cls, Static(env, cls, "trackedCount", "()I"));
  CheckNoException(env, "trackedCount");
  env->DeleteLocalRef(cls);
  return count;
}

int32_t StandIn::LiveTracked() {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  const jint live = env->CallStaticIntMethod(cls, Static(env, cls, "liveTracked", "()I"));
  CheckNoException(env, "liveTracked");
  env->DeleteLocalRef(cls);
  return live;
}

void StandIn::ClearInstance(const char* clsName) {
  JNIEnv* env = Env();
  jclass cls = Class(env, clsName);
  // A field lookup needs the type descriptor, so com/orvane/SdkCenter becomes
  // Lcom/orvane/SdkCenter; here. This works only for a class whose sInstance field is declared
  // with the class's own type.
  const std::string type = std::string("L") + clsName + ";";
  jfieldID field = env->GetStaticFieldID(cls, "sInstance", type.c_str());
  env->SetStaticObjectField(cls, field, nullptr);
  CheckNoException(env, "sInstance");
  env->DeleteLocalRef(cls);
}

int32_t StandIn::ThreadsNamed(const char* name) {
  JNIEnv* env = Env();
  jclass cls = Class(env, kCallLog);
  jstring text = Ascii(env, name);
  const jint count = env->CallStaticIntMethod(
      cls, Static(env, cls, "threadsNamed", "(Ljava/lang/String;)I"), text);
  CheckNoException(env, "threadsNamed");
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(cls);
  return count;
}

void StandIn::CollectGarbage() {
  CallStatic("java/lang/System", "gc", "()V");
}

// Expects well-formed UTF-8: the lead byte alone decides how many bytes are read, and the bytes
// after it are not checked.
std::vector<int32_t> CodePoints(const std::string& utf8) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the value bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E2 82 AC the lead gives 2, the next byte makes it 0x82 and the last 0x20AC, the
    // euro sign.
    int32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(value);
    i += static_cast<size_t>(length);
  }
  return out;
}

void JvmFixture::SetUp() {
  ResetAll();
  env = TestJvm();
  // A failure here ends SetUp before the reset below, which needs a running VM.
  ASSERT_NE(env, nullptr);
  StandIn::Reset();
}

void JvmFixture::TearDown() {
  // Whatever the stand-in still reports must land before the next test resets the queue.
  if (env != nullptr) {
    StandIn::AwaitBurst();
    StandIn::AwaitIdle();
    StandIn::Reset();
  }
  ResetAll();
}

// The returned pointer doesn't own the proxy. The fixture holds it, and with install set it passes
// to SdkMgr when the manager calls the factory.
SdkAndroidProxy* JvmFixture::MakeProxy(bool install) {
  auto proxy = std::make_unique<SdkAndroidProxy>(std::make_unique<JniAndroidSdkBridge>());
  SdkAndroidProxy* raw = proxy.get();
  if (install) {
    ownedProxy = std::move(proxy);
    // The factory moves the proxy out, so only its first call yields one and a second would return
    // null. It captures the fixture and must not be called after the fixture is gone.
    SdkMgr::Instance().SetProxyFactory([this] { return std::move(ownedProxy); });
  } else {
    ownedProxy = std::move(proxy);
  }
  return raw;
}

}  // namespace hd::testing
