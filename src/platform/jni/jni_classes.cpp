#include "platform/jni/jni_classes.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/jni/jni_call.h"
#include "platform/log.h"

namespace hd::jni {
namespace {

struct ClassCache {
  std::mutex mutex;
  std::map<std::string, jclass, std::less<>> classes;  // global references, never deleted
};

ClassCache& Cache() {
  // Never destroyed: Java threads may still look classes up while the process exits.
  static auto* cache = new ClassCache();
  return *cache;
}

}  // namespace

jclass JniClasses::Find(JNIEnv* env, std::string_view binaryName) {
  ClassCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.classes.find(binaryName); it != cache.classes.end()) return it->second;
  const std::string name(binaryName);
  jclass local = env->FindClass(name.c_str());
  if (TakePendingException(env, "JNI: class " + name + " not found") || local == nullptr) {
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  cache.classes.emplace(name, global);
  return global;
}

}  // namespace hd::jni
