/*
 * Forwards the share operations to a Java object, each as one `Run` on the bound object with an
 * index into a table of method names and signatures. `Run` hands the lambda a `JavaCall` with the
 * environment, object and method, and the lambda adds the arguments in their JNI types.
 * `OnGameInit` has to come first, since it registers the native callbacks and binds the object
 * that the other operations use. Values go one way, to Java; reports come back through the
 * listener's wrapper.
 */
#include "sdk/jni/share_android_proxy.h"

#include <array>
#include <memory>

#include "platform/jni/jni_call.h"
#include "platform/jni/jni_vm.h"
#include "platform/log.h"
#include "sdk/jni/callback_wrappers.h"

namespace hd {
namespace {

using jni::JavaCall;

// The values are indexes into `kMethods`, so both lists must keep the same order. Swapping two
// entries in one of them would still compile and call the wrong Java method.
enum Method : size_t {
  kOnGameInit,
  kCheckShare,
  kEnterShare,
  kSetShareAppSwitch,
  kAddFissionAppListener,
  kSetMainGameAndBaseWithdrawThreshold,
  kSetFissionGameWithIDs,
  kMethodCount
};

// Each signature has to match the Java declaration exactly or the lookup fails: "(IDD)V" takes an
// int and two doubles and returns nothing, and "([I)V" takes an int array. A row too many does not
// compile, but a missing one would leave an empty entry at the end.
constexpr std::array<jni::JavaMethod, kMethodCount> kMethods = {{
    {"OnGameInit", "()V"},
    {"CheckShare", "()V"},
    {"EnterShare", "(I)V"},
    {"SetShareAppSwitch", "(Z)V"},
    {"AddFissionAppListener", "(Lcom/bridge/share/interf/IShareCallback;)V"},
    {"setMainGameAndBaseWithdrawThreshold", "(IDD)V"},
    {"setFissionGameWithIDs", "([I)V"},
}};

}  // namespace

// The name is kept as a view, not copied, so its text has to outlive the proxy; string literals
// do.
ShareAndroidProxy::ShareAndroidProxy(std::string_view name)
    : _share("com/bridge/share/ShareMgr", kMethods), _name(name) {}

void ShareAndroidProxy::OnGameInit() {
  JNIEnv* env = jni::JniVm::Env();
  if (env == nullptr) {
    log::Error("ShareAndroidProxy: no Java VM in this process");
    return;
  }
  // Registered before Java's `OnGameInit` runs, so that a callback wrapper finds its native
  // methods. The result is kept in a variable so that the bind is attempted even when the
  // registration failed.
  const bool natives = CallbackWrappers::RegisterNatives(env);
  if (!_share.Bind() || !natives) {
    log::Error("ShareAndroidProxy: the Java share component is not available");
  }
  // Reached after a logged failure too. Without a bound object this does nothing; if only the
  // registration failed, Java is still initialized.
  _share.Run(kOnGameInit,
             [](const JavaCall& c) { jni::CallVoid(c.env, c.object, c.method, c.what); });
}

void ShareAndroidProxy::CheckShare() {
  _share.Run(kCheckShare,
             [](const JavaCall& c) { jni::CallVoid(c.env, c.object, c.method, c.what); });
}

void ShareAndroidProxy::EnterShare(int32_t from) {
  // The lambda captures by reference, here and below, so it is valid only while this function runs
  // and must not be stored.
  _share.Run(kEnterShare, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(from));
  });
}

void ShareAndroidProxy::SetShareAppSwitch(bool open) {
  _share.Run(kSetShareAppSwitch, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jboolean>(open));
  });
}

void ShareAndroidProxy::AddFissionAppListener(ShareAction action) {
  _share.Run(kAddFissionAppListener, [&](const JavaCall& c) {
    // The callback is built inside the lambda, so it exists only when the call really goes to
    // Java. A listener added before the bind is dropped, not kept for later, and has to be added
    // again.
    auto callback = std::make_shared<ShareAndroidCallbackImp>(std::move(action));
    jni::CallVoid(c.env, c.object, c.method, c.what,
                  CallbackWrappers::NewShareCallback(c.env, std::move(callback)));
  });
}

void ShareAndroidProxy::setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double threshold,
                                                            double money2Coin) {
  _share.Run(kSetMainGameAndBaseWithdrawThreshold, [&](const JavaCall& c) {
    jni::CallVoid(c.env, c.object, c.method, c.what, static_cast<jint>(mainGameID),
                  static_cast<jdouble>(threshold), static_cast<jdouble>(money2Coin));
  });
}

// Java cannot read a C++ vector, so the ids are copied into a new Java array, and later changes to
// the vector do not reach Java. An empty list is sent as an array of length 0.
void ShareAndroidProxy::setFissionGameWithIDs(const std::vector<int32_t>& ids) {
  _share.Run(kSetFissionGameWithIDs, [&](const JavaCall& c) {
    const auto count = static_cast<jsize>(ids.size());
    jintArray array = c.env->NewIntArray(count);
    // A failed allocation returns null with an exception pending, and most JNI functions must not
    // be called until that exception is cleared.
    if (jni::TakePendingException(c.env, c.what) || array == nullptr) return;
    // The cast below reads the ids as `jint` without converting them, which is right only while
    // both types have the same size.
    static_assert(sizeof(jint) == sizeof(int32_t));
    c.env->SetIntArrayRegion(array, 0, count, reinterpret_cast<const jint*>(ids.data()));
    if (jni::TakePendingException(c.env, c.what)) return;
    jni::CallVoid(c.env, c.object, c.method, c.what, array);
  });
}

}  // namespace hd
