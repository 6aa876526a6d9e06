/*
 * Builds a class path from a directory, starts a Java VM on it and points both SDK managers at
 * proxies that talk to that VM. `Install` is the entry point and takes its start options from the
 * other two functions. Its steps run in a fixed order: directory, VM, required classes, exit hook,
 * factories. The factories come last, so a failed check leaves both managers with what they had.
 */
#include "sdk/jni/jvm_sdk.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "platform/jni/jni_classes.h"
#include "platform/jni/jni_vm.h"
#include "platform/jni/native_handles.h"
#include "platform/log.h"
#include "sdk/jni/jni_android_sdk_bridge.h"
#include "sdk/jni/share_android_proxy.h"
#include "sdk/loom.h"
#include "sdk/sdk_android_proxy.h"
#include "sdk/sdk_mgr.h"
#include "sdk/share_mgr.h"

namespace hd {

// The order in which a directory lists its files is unspecified, so the jars are sorted: with the
// same class in two jars, the first on the path wins. A directory holding b.jar and a.jar gives
// "dir/a.jar:dir/b.jar:dir".
std::string JvmSdk::ClassPathOf(const std::filesystem::path& dir) {
  std::vector<std::string> jars;
  std::error_code ec;
  // With the error code passed in, a directory that cannot be opened gives an empty loop instead
  // of an exception, and the result is then just the directory.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".jar") jars.push_back(entry.path().string());
  }
  std::sort(jars.begin(), jars.end());
  std::string classPath;
  for (const std::string& jar : jars)
    classPath += jar + ":";
  return classPath + dir.string();
}

std::vector<std::string> JvmSdk::VmOptions(const std::string& classPath,
                                           const std::vector<std::string>& extra) {
  std::vector<std::string> options = {"-Djava.class.path=" + classPath, "-Xrs"};
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

bool JvmSdk::Install(const std::filesystem::path& classPathDir, std::string* error) {
  std::error_code ec;
  // The error code overload answers false for a missing or unreadable path, so this ends in a
  // message and not in an exception.
  if (!std::filesystem::is_directory(classPathDir, ec)) {
    *error = "no such directory: " + classPathDir.string();
    return false;
  }
  if (!jni::JniVm::Create(VmOptions(ClassPathOf(classPathDir)), error)) return false;
  JNIEnv* env = jni::JniVm::Env();
  // JNI looks classes up by names with slashes, not dots. Checking them here makes a wrong
  // directory fail at install time instead of at the first SDK call. A missing environment is
  // reported under the first name of the list.
  for (const char* name : {"com/orvane/SdkCenter", "com/bridge/share/ShareMgr",
                           "hoopdrop/bridge/NativeSdkAdCallback"}) {
    if (env == nullptr || jni::JniClasses::Find(env, name) == nullptr) {
      *error =
          std::string("class ") + name + " is not on the class path " + ClassPathOf(classPathDir);
      return false;
    }
  }
  // Java's threads outlive the static objects that their callbacks reach (the queue, the log):
  // those exist before the exit hook is registered, so the hook runs before they are destroyed.
  Loom::Instance();
  log::Debug("JvmSdk: Java VM started");
  // Exit handlers and the destructors of static objects run in reverse order of registration and
  // construction, so whatever is constructed before this line is still alive when the hook runs.
  std::atexit(&jni::NativeHandles::Close);
  // Nothing is bound yet: each proxy binds its Java object in its own `OnGameInit`.
  SdkMgr::Instance().SetProxyFactory([] {
    return std::make_unique<SdkAndroidProxy>(std::make_unique<JniAndroidSdkBridge>(), "jvm");
  });
  ShareMgr::Instance().SetProxyFactory([] { return std::make_unique<ShareAndroidProxy>("jvm"); });
  return true;
}

}  // namespace hd
