#include "platform/jni/jni_vm.h"

#include <atomic>
#include <mutex>

#include "platform/log.h"

namespace hd::jni {
namespace {

std::atomic<JavaVM*> gVm{nullptr};
std::mutex gCreateMutex;

/// Detaches a thread we attached when that thread ends, so the VM does not keep a Java thread
/// object for every native thread that ever called in.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread tAttached;

}  // namespace

bool JniVm::Create(const std::vector<std::string>& options, std::string* error) {
  std::lock_guard lock(gCreateMutex);
  if (gVm.load() != nullptr) return true;
  JavaVM* existing = nullptr;
  jsize count = 0;
  if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
    gVm.store(existing);
    return true;
  }
  std::vector<JavaVMOption> vmOptions(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    vmOptions[i].optionString = const_cast<char*>(options[i].c_str());
    vmOptions[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_6;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (result != JNI_OK) {
    if (error != nullptr) *error = "JNI_CreateJavaVM failed with code " + std::to_string(result);
    return false;
  }
  gVm.store(vm);
  return true;
}

void JniVm::Adopt(JavaVM* vm) {
  gVm.store(vm);
}

JavaVM* JniVm::Get() {
  return gVm.load();
}

JNIEnv* JniVm::Env() {
  JavaVM* vm = gVm.load();
  if (vm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("hoopdrop-native"), nullptr};
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &attach) != JNI_OK) {
    log::Error("JNI: could not attach a native thread to the Java VM");
    return nullptr;
  }
  tAttached.vm = vm;
  return env;
}

}  // namespace hd::jni
