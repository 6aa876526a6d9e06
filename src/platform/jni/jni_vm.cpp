#include "platform/jni/jni_vm.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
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

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

/// The VM library's two entry points, loaded at run time: the game itself does not link the
/// VM, so it starts (and installs) where no JDK is, and only `--sdk jvm` needs one.
struct VmLibrary {
  CreateJavaVm create = nullptr;
  GetCreatedJavaVms getCreated = nullptr;
};

bool LoadVmLibrary(VmLibrary& library, std::string* error) {
  std::string path;
  if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome != nullptr && *javaHome != 0) {
    path = std::string(javaHome) + "/lib/server/libjvm.so";
  }
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (handle == nullptr) {
    path = HOOPDROP_JVM_LIBRARY;  // the one the build found
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  }
  if (handle == nullptr) {
    if (error != nullptr) *error = std::string("cannot load the Java VM: ") + dlerror();
    return false;
  }
  library.create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
  library.getCreated = reinterpret_cast<GetCreatedJavaVms>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
  if (library.create == nullptr || library.getCreated == nullptr) {
    if (error != nullptr) *error = path + " is not a Java VM library";
    return false;
  }
  return true;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer builds: the VM is not instrumented, so TSan sees its lock-free tables and GC
// barriers only through the memory functions it calls (memcmp, memcpy, malloc), without the
// VM's own fences, and reports races inside the VM. Calls from the VM's libraries are ignored;
// races in our code, instrumented, are still reported on every thread (Java's too).
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\n"
         "called_from_lib:libjimage.so\n"
         "called_from_lib:libjava.so\n";
}
#endif

bool JniVm::Create(const std::vector<std::string>& options, std::string* error) {
  std::lock_guard lock(gCreateMutex);
  if (gVm.load() != nullptr) return true;
  VmLibrary library;
  if (!LoadVmLibrary(library, error)) return false;
  JavaVM* existing = nullptr;
  jsize count = 0;
  if (library.getCreated(&existing, 1, &count) == JNI_OK && count > 0) {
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
  const jint result = library.create(&vm, reinterpret_cast<void**>(&env), &args);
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
