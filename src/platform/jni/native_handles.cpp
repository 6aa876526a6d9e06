/*
 * Maps numbers to shared objects for the whole process, so that Java can hold a number instead of
 * a pointer. Add, Release and Close take the mutex exclusively, while With and Count share it, so
 * an object found by With stays in the table until its call has returned. Java's release call
 * arrives through ReleaseNative once RegisterNatives has bound it.
 */
#include "platform/jni/native_handles.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/jni/jni_call.h"
#include "platform/jni/jni_classes.h"

namespace hd::jni {
namespace {

struct Entry {
  NativeHandles::Kind kind;
  std::shared_ptr<void> object;
};

struct Table {
  std::shared_mutex mutex;
  bool closed = false;
  int64_t next = 1;
  std::unordered_map<int64_t, Entry> entries;
};

Table& Handles() {
  // Never destroyed: the VM's cleaner thread may release handles while the process exits.
  static auto* table = new Table();
  return *table;
}

void JNICALL ReleaseNative(JNIEnv* /*env*/, jclass /*cls*/, jlong handle) {
  NativeHandles::Release(handle);
}

}  // namespace

std::shared_mutex& NativeHandles::Mutex() {
  return Handles().mutex;
}

int64_t NativeHandles::Add(Kind kind, std::shared_ptr<void> object) {
  Table& table = Handles();
  std::lock_guard lock(table.mutex);
  // The number is used up even when the table is closed, so the caller still gets a nonzero
  // handle. Numbers are not reused, so a stale handle cannot reach a newer object.
  const int64_t handle = table.next++;
  if (!table.closed) table.entries.emplace(handle, Entry{kind, std::move(object)});
  return handle;
}

void* NativeHandles::FindLocked(Kind kind, int64_t handle) {
  Table& table = Handles();
  auto it = table.entries.find(handle);
  // With casts the result from void* to its own type, so a handle of another kind must not get
  // through.
  if (it == table.entries.end() || it->second.kind != kind) return nullptr;
  return it->second.object.get();
}

void NativeHandles::Release(int64_t handle) {
  // Locals are destroyed in reverse order, so this must stay declared above the lock: a destructor
  // that came back into this table would otherwise block on the mutex.
  std::shared_ptr<void> dropped;  // destroyed after the lock is released
  Table& table = Handles();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it == table.entries.end()) return;
  dropped = std::move(it->second.object);
  table.entries.erase(it);
}

size_t NativeHandles::Count() {
  Table& table = Handles();
  std::shared_lock lock(table.mutex);
  return table.entries.size();
}

void NativeHandles::Close() {
  std::unordered_map<int64_t, Entry> dropped;  // destroyed after the lock is released
  Table& table = Handles();
  std::lock_guard lock(table.mutex);
  table.closed = true;
  dropped.swap(table.entries);
}

bool NativeHandles::RegisterNatives(JNIEnv* env) {
  jclass cls = JniClasses::Find(env, "hoopdrop/bridge/NativeHandles");
  if (cls == nullptr) return false;
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("release"), const_cast<char*>("(J)V"),
       reinterpret_cast<void*>(&ReleaseNative)},
  };
  // The last argument must equal the number of entries in methods.
  env->RegisterNatives(cls, methods, 1);
  return !TakePendingException(env, "JNI: RegisterNatives hoopdrop.bridge.NativeHandles");
}

}  // namespace hd::jni
