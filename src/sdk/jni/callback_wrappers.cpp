/*
 * Carries calls that Java makes on wrapper objects over to the game's C++ callback objects, and
 * builds those wrappers. A wrapper holds nothing but a number: NewWrapper puts the shared object
 * into the NativeHandles table and gives the resulting handle to the Java constructor. Each native
 * method gets that handle back as its first Java argument, looks the object up under the matching
 * Kind and calls it. RegisterNatives has to run before Java uses a wrapper, because it ties the
 * Java method names to the functions here.
 */
#include "sdk/jni/callback_wrappers.h"

#include <exception>
#include <string>

#include "platform/jni/jni_call.h"
#include "platform/jni/jni_classes.h"
#include "platform/jni/native_handles.h"
#include "platform/log.h"

namespace hd {
namespace {

using jni::NativeHandles;
using Kind = jni::NativeHandles::Kind;

// Class names in JNI form, with slashes. Each one is used twice, to register the native methods
// and to construct wrappers, so a Java class that is renamed or moved must be changed here too.
constexpr const char* kAdClass = "hoopdrop/bridge/NativeSdkAdCallback";
constexpr const char* kAbClass = "hoopdrop/bridge/NativeSdkAbCallback";
constexpr const char* kNetClass = "hoopdrop/bridge/NativeSdkNetCallback";
constexpr const char* kNtpClass = "hoopdrop/bridge/NativeSdkNtpCallback";
constexpr const char* kShareClass = "hoopdrop/bridge/NativeShareCallback";

/// Runs one callback on its Java thread. A C++ exception must never unwind into the VM.
template <class F>
void Guarded(const char* what, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    // The exception ends here with a log line; Java sees a normal return from the native method.
    log::Error(std::string("JNI: callback ") + what + " failed: " + e.what());
  } catch (...) {
    // Something thrown that is not a std::exception carries no text, so only the callback's name
    // can be logged.
    log::Error(std::string("JNI: callback ") + what + " failed");
  }
}

// Advert callbacks.
void JNICALL AdRewarded(JNIEnv*, jclass, jlong handle, jint position) {
  // The handle lookup sits inside Guarded too, so an exception from the table is caught just like
  // one from the callback.
  Guarded("OnRewarded", [&] {
    // The template type and the Kind must stay a pair. NewWrapper stores every object as
    // shared_ptr<void>, so the compiler cannot notice a Kind that is read back as the wrong type.
    NativeHandles::With<ISdkAdCallback>(Kind::AdCallback, handle,
                                        [&](ISdkAdCallback& cb) { cb.OnRewarded(position); });
  });
}
void JNICALL AdClosed(JNIEnv*, jclass, jlong handle, jint position) {
  Guarded("OnAdClosed", [&] {
    NativeHandles::With<ISdkAdCallback>(Kind::AdCallback, handle,
                                        [&](ISdkAdCallback& cb) { cb.OnAdClosed(position); });
  });
}
void JNICALL AdFail(JNIEnv*, jclass, jlong handle, jint position) {
  Guarded("OnAdFail", [&] {
    NativeHandles::With<ISdkAdCallback>(Kind::AdCallback, handle,
                                        [&](ISdkAdCallback& cb) { cb.OnAdFail(position); });
  });
}
void JNICALL AdClick(JNIEnv*, jclass, jlong handle, jint position) {
  Guarded("OnAdClick", [&] {
    NativeHandles::With<ISdkAdCallback>(Kind::AdCallback, handle,
                                        [&](ISdkAdCallback& cb) { cb.OnAdClick(position); });
  });
}
void JNICALL AdShow(JNIEnv*, jclass, jlong handle, jint position) {
  Guarded("OnAdShow", [&] {
    NativeHandles::With<ISdkAdCallback>(Kind::AdCallback, handle,
                                        [&](ISdkAdCallback& cb) { cb.OnAdShow(position); });
  });
}

void JNICALL AbSuccess(JNIEnv* env, jclass, jlong handle, jstring abName, jboolean isCache) {
  Guarded("OnAbSuccess", [&] {
    // The text is copied into a std::string first, while `env` and the Java reference are valid on
    // this thread. A string that cannot be read, such as a null one, arrives as "".
    const std::string name = jni::ReadJavaString(env, abName).value_or("");
    NativeHandles::With<ISdkAbCallback>(Kind::AbCallback, handle, [&](ISdkAbCallback& cb) {
      cb.OnAbSuccess(name, isCache == JNI_TRUE);
    });
  });
}

void JNICALL NetGet(JNIEnv* env, jclass, jlong handle, jboolean isSucess, jstring content) {
  Guarded("OnNetGet", [&] {
    const std::string text = jni::ReadJavaString(env, content).value_or("");
    NativeHandles::With<ISdkNetCallback>(Kind::NetCallback, handle, [&](ISdkNetCallback& cb) {
      // Called for failed requests as well; the flag tells them apart, and the text may then be
      // empty.
      cb.OnNetGet(isSucess == JNI_TRUE, text);
    });
  });
}

void JNICALL NtpGet(JNIEnv*, jclass, jlong handle) {
  Guarded("OnNtpGet", [&] {
    NativeHandles::With<ISdkNtpCallback>(Kind::NtpCallback, handle,
                                         [](ISdkNtpCallback& cb) { cb.OnNtpGet(); });
  });
}

void JNICALL ShareReward(JNIEnv*, jclass, jlong handle, jint rewardType, jdouble rewardVal) {
  Guarded("ShowFissionRewardAnimation", [&] {
    NativeHandles::With<ShareAndroidCallbackImp>(
        Kind::ShareCallback, handle,
        [&](ShareAndroidCallbackImp& cb) { cb.ShowFissionRewardAnimation(rewardType, rewardVal); });
  });
}
void JNICALL ShareIcon(JNIEnv*, jclass, jlong handle, jint animType) {
  Guarded("ShowIconAnimation", [&] {
    NativeHandles::With<ShareAndroidCallbackImp>(
        Kind::ShareCallback, handle,
        [&](ShareAndroidCallbackImp& cb) { cb.ShowIconAnimation(animType); });
  });
}
// The two booleans share a type, so swapping them here or in the Java declaration would still
// compile and register. The order is fission, then cross.
void JNICALL ShareSwitch(JNIEnv*, jclass, jlong handle, jboolean fission, jboolean cross,
                         jdouble withdrawBalance) {
  Guarded("OnFissionSwitchStateChange", [&] {
    NativeHandles::With<ShareAndroidCallbackImp>(
        Kind::ShareCallback, handle, [&](ShareAndroidCallbackImp& cb) {
          cb.OnFissionSwitchStateChange(fission == JNI_TRUE, cross == JNI_TRUE, withdrawBalance);
        });
  });
}

// Some JNI headers declare these fields as plain char*, hence the casts. The texts are literals
// and must not be written to.
JNINativeMethod Native(const char* name, const char* signature, void* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

// Success is judged by the pending exception: a name or signature that the Java class does not
// declare as native raises NoSuchMethodError, which becomes false here.
bool Register(JNIEnv* env, const char* className, const JNINativeMethod* methods, jint count) {
  jclass cls = jni::JniClasses::Find(env, className);
  if (cls == nullptr) return false;
  env->RegisterNatives(cls, methods, count);
  return !jni::TakePendingException(env, std::string("JNI: RegisterNatives ") + className);
}

// Shared by the five New...Callback methods. The class and constructor are looked up before the
// object enters the handle table, so a failure there leaves nothing to undo. A null object gives a
// null wrapper, which Java then receives as null.
jobject NewWrapper(JNIEnv* env, const char* className, Kind kind, std::shared_ptr<void> object) {
  if (!object) return nullptr;
  jclass cls = jni::JniClasses::Find(env, className);
  if (cls == nullptr) return nullptr;
  // "(J)V" is a constructor taking one long, the handle. The lookup's exception must be taken
  // before NewObject, since JNI forbids most calls while one is pending.
  jmethodID constructor = env->GetMethodID(cls, "<init>", "(J)V");
  if (jni::TakePendingException(env, std::string("JNI: constructor of ") + className)) {
    return nullptr;
  }
  // From here the table shares ownership of the callback, and the handle is the only way back to
  // it.
  const int64_t handle = NativeHandles::Add(kind, std::move(object));
  jobject wrapper = env->NewObject(cls, constructor, static_cast<jlong>(handle));
  if (jni::TakePendingException(env, std::string("JNI: new ") + className) || wrapper == nullptr) {
    // Without a Java object nobody would ever give the handle back, so the entry is released here;
    // otherwise it would keep the callback alive.
    NativeHandles::Release(handle);
    return nullptr;
  }
  return wrapper;
}

}  // namespace

bool CallbackWrappers::RegisterNatives(JNIEnv* env) {
  // The signatures list only the Java arguments: "(JI)V" is a long handle and an int position,
  // returning void. The JNIEnv and jclass parameters are added by the VM, and jclass means that
  // the Java methods are static.
  const JNINativeMethod ad[] = {
      Native("onRewarded", "(JI)V", reinterpret_cast<void*>(&AdRewarded)),
      Native("onAdClosed", "(JI)V", reinterpret_cast<void*>(&AdClosed)),
      Native("onAdFail", "(JI)V", reinterpret_cast<void*>(&AdFail)),
      Native("onAdClick", "(JI)V", reinterpret_cast<void*>(&AdClick)),
      Native("onAdShow", "(JI)V", reinterpret_cast<void*>(&AdShow)),
  };
  const JNINativeMethod ab[] = {
      Native("onAbSuccess", "(JLjava/lang/String;Z)V", reinterpret_cast<void*>(&AbSuccess)),
  };
  const JNINativeMethod net[] = {
      Native("onNetGet", "(JZLjava/lang/String;)V", reinterpret_cast<void*>(&NetGet)),
  };
  const JNINativeMethod ntp[] = {
      Native("onNtpGet", "(J)V", reinterpret_cast<void*>(&NtpGet)),
  };
  const JNINativeMethod share[] = {
      Native("showFissionRewardAnimation", "(JID)V", reinterpret_cast<void*>(&ShareReward)),
      Native("showIconAnimation", "(JI)V", reinterpret_cast<void*>(&ShareIcon)),
      Native("onFissionSwitchStateChange", "(JZZD)V", reinterpret_cast<void*>(&ShareSwitch)),
  };
  // Every class is tried, so one missing class does not hide the others in the log.
  bool ok = jni::NativeHandles::RegisterNatives(env);
  // Register stands left of && so that it runs even when `ok` is already false. The last argument
  // is the length of the array and is written by hand: a sixth entry in `ad` would stay
  // unregistered until the 5 becomes 6.
  ok = Register(env, kAdClass, ad, 5) && ok;
  ok = Register(env, kAbClass, ab, 1) && ok;
  ok = Register(env, kNetClass, net, 1) && ok;
  ok = Register(env, kNtpClass, ntp, 1) && ok;
  ok = Register(env, kShareClass, share, 3) && ok;
  return ok;
}

// The conversion to shared_ptr<void> keeps the original deleter and stores the ISdkAdCallback
// pointer itself, which is the type AdRewarded and its siblings ask for.
jobject CallbackWrappers::NewAdCallback(JNIEnv* env, std::shared_ptr<ISdkAdCallback> callback) {
  return NewWrapper(env, kAdClass, Kind::AdCallback, std::move(callback));
}

jobject CallbackWrappers::NewAbCallback(JNIEnv* env, std::shared_ptr<ISdkAbCallback> callback) {
  return NewWrapper(env, kAbClass, Kind::AbCallback, std::move(callback));
}

jobject CallbackWrappers::NewNetCallback(JNIEnv* env, std::shared_ptr<ISdkNetCallback> callback) {
  return NewWrapper(env, kNetClass, Kind::NetCallback, std::move(callback));
}

jobject CallbackWrappers::NewNtpCallback(JNIEnv* env, std::shared_ptr<ISdkNtpCallback> callback) {
  return NewWrapper(env, kNtpClass, Kind::NtpCallback, std::move(callback));
}

// Takes the concrete class, not an interface, so the Share functions above must look it up as
// ShareAndroidCallbackImp.
jobject CallbackWrappers::NewShareCallback(JNIEnv* env,
                                           std::shared_ptr<ShareAndroidCallbackImp> callback) {
  return NewWrapper(env, kShareClass, Kind::ShareCallback, std::move(callback));
}

}  // namespace hd
