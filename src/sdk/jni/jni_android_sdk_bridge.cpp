/*
 * Forwards the game's SDK requests to the Java class "com/orvane/SdkCenter". Each public method
 * names a Method index, and `_sdk.Run` hands the matching JavaCall to a lambda that makes the
 * typed JNI call; small private helpers cover the signatures that occur often. Bind comes first,
 * as it registers the callback wrappers and binds `_sdk`. Results start as false, 0 or nullopt and
 * keep that value if the lambda does not run. Advert, A/B and time callbacks get one Java wrapper
 * per C++ object, kept in `_keptWrappers`, while a network callback gets a new one for each post.
 */
#include "sdk/jni/jni_android_sdk_bridge.h"

#include <array>

#include "platform/jni/jni_call.h"
#include "platform/jni/jni_vm.h"
#include "platform/log.h"
#include "sdk/jni/callback_wrappers.h"

namespace hd {
namespace {

using jni::JavaCall;
using jni::JavaMethod;

// The Java methods, in the SDK's slot order ("OnGameEnter" is not forwarded).
enum Method : size_t {
  // Each value is a row number in kMethods, starting from 0. A new method needs its enumerator and
  // its row at the same place, or later calls would reach the wrong Java method.
  kLoadAd,
  kShowOpenAd,
  kShowAd,
  kLoad2ShowAd,
  kLoadRewardAd,
  kLoad2ShowRewardAd,
  kShowRewardAd,
  kHadCache,
  kAdPageShow,
  kAdPageClick,
  kAddAdListener,
  kOnGameInit,
  // From here on the index is one less than the slot number in ISdk: 12 here, 13 there.
  kJump2PrivacyCenter,
  kJump2TermsUseCenter,
  kJump2Email,
  kJump2GpMark,
  kJump2FbPage,
  kIsLoadingReady,
  kGetNotchScreen,
  kGetAdTimes,
  kGetLogSwitch,
  kGetCrashReportId,
  kIsUpdateUser,
  kPostAbRequest,
  kGetAbContent,
  kGetCurrentNtpTime,
  kHadInitNtpTime,
  kAddAbListener,
  kAddNtpListener,
  kStatics512,
  kStatics513,
  kGetEmail,
  kGetAppName,
  kJump2EmailForReal,
  kIsNetworkOk,
  kGetSysLanguageCode,
  kSetAppLanguageCode,
  kGetCurrentRegion,
  kGetGaId,
  kCopyTextToClipboard,
  kPostRequest,
  kJump2Amozon,
  kAllowGameFunc,
  kGetMediaSource,
  kGetMediaSourceAdSet,
  // Not a method: being last, it equals the number of entries above, 45, and sizes kMethods.
  kMethodCount
};

// Adjacent literals are joined by the compiler, so "(I" HD_STRING ")V" becomes
// "(ILjava/lang/String;)V": an int and a string, returning void.
#define HD_STRING "Ljava/lang/String;"
#define HD_AD_CALLBACK "Lcom/orvane/interf/ISdkAdCallback;"

constexpr std::array<JavaMethod, kMethodCount> kMethods = {{
    {"LoadAd", "(I)V"},
    {"ShowOpenAd", "(I" HD_STRING HD_AD_CALLBACK ")Z"},
    {"ShowAd", "(I" HD_STRING HD_AD_CALLBACK ")Z"},
    {"Load2ShowAd", "(I" HD_STRING HD_AD_CALLBACK ")Z"},
    {"LoadRewardAd", "(I)V"},
    {"Load2ShowRewardAd", "(I" HD_STRING HD_AD_CALLBACK ")V"},
    {"ShowRewardAd", "(I" HD_STRING HD_AD_CALLBACK ")Z"},
    {"HadCache", "(I)Z"},
    {"AdPageShow", "(I" HD_STRING ")V"},
    {"AdPageClick", "(I" HD_STRING ")V"},
    {"AddAdListener", "(I" HD_AD_CALLBACK ")V"},
    {"OnGameInit", "()V"},
    {"Jump2PrivacyCenter", "()V"},
    {"Jump2TermsUseCenter", "()V"},
    {"Jump2Email", "()V"},
    {"Jump2GpMark", "()V"},
    {"Jump2FbPage", "()V"},
    {"IsLoadingReady", "()Z"},
    {"GetNotchScreen", "()I"},
    {"GetAdTimes", "()I"},
    {"GetLogSwitch", "()Z"},
    {"GetCrashReportId", "()" HD_STRING},
    {"IsUpdateUser", "()Z"},
    {"PostAbRequest", "(" HD_STRING ")V"},
    {"GetAbContent", "(" HD_STRING ")" HD_STRING},
    {"GetCurrentNtpTime", "()J"},
    {"HadInitNtpTime", "()Z"},
    {"AddAbListener", "(" HD_STRING "Lcom/orvane/interf/ISdkAbCallback;)V"},
    {"AddNtpListener", "(Lcom/orvane/interf/ISdkNtpCallback;)V"},
    {"Statics512", "(" HD_STRING HD_STRING ")V"},
    {"Statics513", "(" HD_STRING HD_STRING ")V"},
    {"GetEmail", "()" HD_STRING},
    {"GetAppName", "()" HD_STRING},
    {"Jump2EmailForReal", "()V"},
    {"IsNetworkOk", "()Z"},
    {"GetSysLanguageCode", "()" HD_STRING},
    {"SetAppLanguageCode", "(" HD_STRING ")V"},
    {"GetCurrentRegion", "()" HD_STRING},
    {"GetGaId", "()" HD_STRING},
    {"CopyTextToClipboard", "(" HD_STRING ")V"},
    {"PostRequest", "(" HD_STRING HD_STRING "Lcom/orvane/interf/ISdkNetCallback;)V"},
    {"Jump2Amozon", "()V"},
    {"AllowGameFunc", "()Z"},
    {"GetMediaSource", "()" HD_STRING},
    {"GetMediaSourceAdSet", "()" HD_STRING},
}};

#undef HD_STRING
#undef HD_AD_CALLBACK

}  // namespace

JniAndroidSdkBridge::JniAndroidSdkBridge() : _sdk("com/orvane/SdkCenter", kMethods) {}

JniAndroidSdkBridge::~JniAndroidSdkBridge() = default;

bool JniAndroidSdkBridge::Bind() {
  // There is an environment only where a Java VM runs, so elsewhere binding stops before any JNI
  // call.
  JNIEnv* env = jni::JniVm::Env();
  if (env == nullptr) {
    log::Error("JniAndroidSdkBridge: no Java VM in this process");
    return false;
  }
  // The wrappers' native methods first: the SDK may call back as soon as it has one.
  const bool natives = CallbackWrappers::RegisterNatives(env);
  // Runs even if registering the wrappers failed, so problems of both kinds show up in one
  // attempt. The result is true only when both worked, and a false result does not undo the half
  // that did.
  const bool bound = _sdk.Bind();
  return natives && bound;
}

// Returns the one Java wrapper that belongs to a callback object, making it on first use. The key
// is the object's address. That address cannot be taken by another object while the entry exists,
// because the global reference keeps the wrapper from being collected and the wrapper keeps the
// callback alive. The returned reference belongs to the map, so callers must not delete it.
jobject JniAndroidSdkBridge::KeptWrapper(const void* key, const std::function<jobject()>& make) {
  // No callback means no wrapper: Java is passed null.
  if (key == nullptr) return nullptr;
  // A callback that is used again, for example for a second advert, gives Java the same object as
  // before.
  if (auto it = _keptWrappers.find(key); it != _keptWrappers.end()) return it->second.get();
  JNIEnv* env = jni::JniVm::Env();
  jobject local = make();
  // A failure is not remembered, so the next call with the same callback tries again.
  if (local == nullptr) return nullptr;
  // `local` is valid only on this thread and until control returns to Java. The global reference
  // is what allows the wrapper to be kept between calls.
  auto [it, inserted] = _keptWrappers.emplace(key, jni::GlobalRef(env, local));
  // Freed only after the global reference exists. Code that Java did not call has no return to
  // Java that would clear its local references.
  env->DeleteLocalRef(local);
  return it->second.get();
}

jobject JniAndroidSdkBridge::AdWrapper(JNIEnv* env,
                                       const std::shared_ptr<ISdkAdCallback>& callback) {
  // `make` captures by reference, which works because KeptWrapper calls it before returning, if at
  // all.
  return KeptWrapper(callback.get(),
                     [&] { return CallbackWrappers::NewAdCallback(env, callback); });
}

void JniAndroidSdkBridge::CallVoid(size_t method) {
  _sdk.Run(method, [](const JavaCall& c) { jni::CallVoid(c.env, c.object, c.method, c.what); });
}

// The lambda writes to a local through a reference, so this and the helpers like it depend on Run
// having finished with the lambda when it returns.
bool JniAndroidSdkBridge::CallBoolean(size_t method) {
  bool result = false;
  _sdk.Run(method, [&](const JavaCall& c) {
    result = jni::CallBoolean(c.env, c.object, c.method, c.what);
  });
  return result;
}

int32_t JniAndroidSdkBridge::CallInt(size_t method) {
  int32_t result = 0;
  _sdk.Run(method,
           [&](const JavaCall& c) { result = jni::CallInt(c.env, c.object, c.method, c.what); });
  return result;
}

// nullopt means that no text came back. GetCurrentRegion passes that on, while the other users of
// this helper turn it into "".
std::optional<std::string> JniAndroidSdkBridge::CallString(size_t method) {
  std::optional<std::string> result;
  _sdk.Run(method,
           [&](const JavaCall& c) { result = jni::CallString(c.env, c.object, c.method, c.what); });
  return result;
}

// For signatures of the form "(String)V". The Java string is made inside the lambda, where an
// environment is at hand.
void JniAndroidSdkBridge::CallWithText(size_t method, const std::string& text) {
  _sdk.Run(method, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, jni::NewJavaString(c.env, text));
  });
}

// `first` and `second` are both plain strings, so their order is all that tells them apart: the
// event name, then the payload.
void JniAndroidSdkBridge::CallTwoTexts(size_t method, const std::string& first,
                                       const std::string& second) {
  _sdk.Run(method, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, jni::NewJavaString(c.env, first),
                  jni::NewJavaString(c.env, second));
  });
}

// The cast gives the argument the exact JNI type that the "I" in the signature stands for.
void JniAndroidSdkBridge::CallPosition(size_t method, int32_t position) {
  _sdk.Run(method, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(position));
  });
}

void JniAndroidSdkBridge::CallPositionBean(size_t method, int32_t position,
                                           const std::string& bean) {
  _sdk.Run(method, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(position),
                  jni::NewJavaString(c.env, bean));
  });
}

// Common path for the five calls that take a position, a bean text and a callback.
// `returnsBoolean` must agree with the method's row in kMethods, since JNI has separate calls for
// Z and V methods. For a void method the result stays false and means nothing.
bool JniAndroidSdkBridge::CallAdvert(size_t method, int32_t position, const std::string& bean,
                                     const std::shared_ptr<ISdkAdCallback>& callback,
                                     bool returnsBoolean) {
  bool result = false;
  _sdk.Run(method, [&](const JavaCall& c) {
    jstring text = jni::NewJavaString(c.env, bean);
    // Comes from the kept wrappers, so showing many adverts with one callback object creates one
    // Java object. If it is null, the Java method is still called, with a null callback.
    jobject wrapper = AdWrapper(c.env, callback);
    if (returnsBoolean) {
      result = jni::CallBoolean(c.env, c.object, c.method, c.what, static_cast<jint>(position),
                                text, wrapper);
    } else {
      jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(position), text, wrapper);
    }
  });
  return result;
}

void JniAndroidSdkBridge::LoadAd(int32_t position) {
  CallPosition(kLoadAd, position);
}
bool JniAndroidSdkBridge::ShowOpenAd(int32_t position, const std::string& bean,
                                     std::shared_ptr<ISdkAdCallback> callback) {
  return CallAdvert(kShowOpenAd, position, bean, callback, /*returnsBoolean=*/true);
}
bool JniAndroidSdkBridge::ShowAd(int32_t position, const std::string& bean,
                                 std::shared_ptr<ISdkAdCallback> callback) {
  return CallAdvert(kShowAd, position, bean, callback, /*returnsBoolean=*/true);
}
bool JniAndroidSdkBridge::Load2ShowAd(int32_t position, const std::string& bean,
                                      std::shared_ptr<ISdkAdCallback> callback) {
  return CallAdvert(kLoad2ShowAd, position, bean, callback, /*returnsBoolean=*/true);
}
void JniAndroidSdkBridge::LoadRewardAd(int32_t position) {
  CallPosition(kLoadRewardAd, position);
}
void JniAndroidSdkBridge::Load2ShowRewardAd(int32_t position, const std::string& bean,
                                            std::shared_ptr<ISdkAdCallback> callback) {
  // The only void row among the five, hence false; the returned value is dropped.
  CallAdvert(kLoad2ShowRewardAd, position, bean, callback, /*returnsBoolean=*/false);
}
bool JniAndroidSdkBridge::ShowRewardAd(int32_t position, const std::string& bean,
                                       std::shared_ptr<ISdkAdCallback> callback) {
  return CallAdvert(kShowRewardAd, position, bean, callback, /*returnsBoolean=*/true);
}

// Makes its own call because no helper covers "(I)Z". A call that does not run counts as "no
// cache".
bool JniAndroidSdkBridge::HadCache(int32_t position) {
  bool result = false;
  _sdk.Run(kHadCache, [&](const JavaCall& c) {
    result = jni::CallBoolean(c.env, c.object, c.method, c.what, static_cast<jint>(position));
  });
  return result;
}

void JniAndroidSdkBridge::AdPageShow(int32_t position, const std::string& bean) {
  CallPositionBean(kAdPageShow, position, bean);
}
void JniAndroidSdkBridge::AdPageClick(int32_t position, const std::string& bean) {
  CallPositionBean(kAdPageClick, position, bean);
}

// Uses the same kept wrapper as the show calls. One callback added for positions 1 and 2 is
// therefore a single Java object, and the position passed with each event tells them apart.
void JniAndroidSdkBridge::AddAdListener(int32_t position,
                                        std::shared_ptr<ISdkAdCallback> callback) {
  _sdk.Run(kAddAdListener, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(position),
                  AdWrapper(c.env, callback));
  });
}

void JniAndroidSdkBridge::OnGameInit() {
  CallVoid(kOnGameInit);
}
void JniAndroidSdkBridge::Jump2PrivacyCenter() {
  CallVoid(kJump2PrivacyCenter);
}
void JniAndroidSdkBridge::Jump2TermsUseCenter() {
  CallVoid(kJump2TermsUseCenter);
}
void JniAndroidSdkBridge::Jump2Email() {
  CallVoid(kJump2Email);
}
void JniAndroidSdkBridge::Jump2GpMark() {
  CallVoid(kJump2GpMark);
}
void JniAndroidSdkBridge::Jump2FbPage() {
  CallVoid(kJump2FbPage);
}
// False also when Java could not be asked, so a caller that waits for true goes on waiting in that
// case.
bool JniAndroidSdkBridge::IsLoadingReady() {
  return CallBoolean(kIsLoadingReady);
}
// 0 may be the SDK's own answer or the result of a call that did not run.
int32_t JniAndroidSdkBridge::GetNotchScreen() {
  return CallInt(kGetNotchScreen);
}
int32_t JniAndroidSdkBridge::GetAdTimes() {
  return CallInt(kGetAdTimes);
}
bool JniAndroidSdkBridge::GetLogSwitch() {
  return CallBoolean(kGetLogSwitch);
}
std::string JniAndroidSdkBridge::GetCrashReportId() {
  return CallString(kGetCrashReportId).value_or("");
}
bool JniAndroidSdkBridge::IsUpdateUser() {
  return CallBoolean(kIsUpdateUser);
}
void JniAndroidSdkBridge::PostAbRequest(const std::string& serverIdName) {
  CallWithText(kPostAbRequest, serverIdName);
}

// CallString takes no arguments, so this "(String)String" method makes its own call. A null text
// becomes "".
std::string JniAndroidSdkBridge::GetAbContent(const std::string& serverIdName) {
  std::optional<std::string> result;
  _sdk.Run(kGetAbContent, [&](const JavaCall& c) {
    result =
        jni::CallString(c.env, c.object, c.method, c.what, jni::NewJavaString(c.env, serverIdName));
  });
  return result.value_or("");
}

// The one method that returns a Java long (J). An int would be too small, as milliseconds since
// 1970 passed the 32-bit range within the first month.
int64_t JniAndroidSdkBridge::GetCurrentNtpTime() {
  int64_t result = 0;
  _sdk.Run(kGetCurrentNtpTime,
           [&](const JavaCall& c) { result = jni::CallLong(c.env, c.object, c.method, c.what); });
  return result;
}

bool JniAndroidSdkBridge::HadInitNtpTime() {
  return CallBoolean(kHadInitNtpTime);
}

// The wrapper is kept by callback, not by name: the same object added under two names is one Java
// object, and the name passed to OnAbSuccess says which one is meant.
void JniAndroidSdkBridge::AddAbListener(const std::string& abName,
                                        std::shared_ptr<ISdkAbCallback> callback) {
  _sdk.Run(kAddAbListener, [&](const JavaCall& c) {
    jobject wrapper = KeptWrapper(callback.get(),
                                  [&] { return CallbackWrappers::NewAbCallback(c.env, callback); });
    jni::CallVoid(c.env, c.object, c.method, c.what, jni::NewJavaString(c.env, abName), wrapper);
  });
}

// Shares the map with the advert and A/B wrappers, since all are keyed by address alone.
void JniAndroidSdkBridge::AddNtpListener(std::shared_ptr<ISdkNtpCallback> callback) {
  _sdk.Run(kAddNtpListener, [&](const JavaCall& c) {
    jobject wrapper = KeptWrapper(
        callback.get(), [&] { return CallbackWrappers::NewNtpCallback(c.env, callback); });
    jni::CallVoid(c.env, c.object, c.method, c.what, wrapper);
  });
}

// ISdk's ebk1, ebk2 and expands have no place in the Java signature, so whatever is to be sent
// must already be in the single payload text.
void JniAndroidSdkBridge::Statics512(const std::string& eventName, const std::string& payload) {
  CallTwoTexts(kStatics512, eventName, payload);
}
void JniAndroidSdkBridge::Statics513(const std::string& eventName, const std::string& payload) {
  CallTwoTexts(kStatics513, eventName, payload);
}
std::string JniAndroidSdkBridge::GetEmail() {
  return CallString(kGetEmail).value_or("");
}
std::string JniAndroidSdkBridge::GetAppName() {
  return CallString(kGetAppName).value_or("");
}
void JniAndroidSdkBridge::Jump2EmailForReal() {
  CallVoid(kJump2EmailForReal);
}
bool JniAndroidSdkBridge::IsNetworkOk() {
  return CallBoolean(kIsNetworkOk);
}
std::string JniAndroidSdkBridge::GetSysLanguageCode() {
  return CallString(kGetSysLanguageCode).value_or("");
}
void JniAndroidSdkBridge::SetAppLanguageCode(const std::string& code) {
  CallWithText(kSetAppLanguageCode, code);
}
// Left as an optional so that "no region" stays different from an empty text.
std::optional<std::string> JniAndroidSdkBridge::GetCurrentRegion() {
  return CallString(kGetCurrentRegion);
}
std::string JniAndroidSdkBridge::GetGaId() {
  return CallString(kGetGaId).value_or("");
}
void JniAndroidSdkBridge::CopyTextToClipboard(const std::string& content) {
  CallWithText(kCopyTextToClipboard, content);
}

// The lambda moves `callback` away, so it may run only once; a second run would send a null
// callback. The wrapper is not put in `_keptWrappers`, which would hold on to every finished
// request.
void JniAndroidSdkBridge::PostRequest(const std::string& url, const std::string& payload,
                                      std::shared_ptr<ISdkNetCallback> callback) {
  _sdk.Run(kPostRequest, [&](const JavaCall& c) {
    // A post's callback object is used once: its wrapper lives only as long as Java keeps it.
    jni::CallVoid(c.env, c.object, c.method, c.what, jni::NewJavaString(c.env, url),
                  jni::NewJavaString(c.env, payload),
                  CallbackWrappers::NewNetCallback(c.env, std::move(callback)));
  });
}

void JniAndroidSdkBridge::Jump2Amozon() {
  CallVoid(kJump2Amozon);
}
// A failed call reads as "not allowed", so whatever depends on it stays off.
bool JniAndroidSdkBridge::AllowGameFunc() {
  return CallBoolean(kAllowGameFunc);
}
// Like the other text getters here, gives "" when Java returned null or was not reached, so
// callers need no null check but cannot tell the two apart.
std::string JniAndroidSdkBridge::GetMediaSource() {
  return CallString(kGetMediaSource).value_or("");
}
std::string JniAndroidSdkBridge::GetMediaSourceAdSet() {
  return CallString(kGetMediaSourceAdSet).value_or("");
}

}  // namespace hd
