/*
 * Connects native code to one Java singleton. The constructor only prepares names and empty method
 * slots; Bind() then fetches the object and fills the slots, and Run() in the header refuses any
 * slot still null. Bind() has to succeed before a call can go through.
 */
#include "platform/jni/bound_java_object.h"

#include <algorithm>

#include "platform/jni/jni_classes.h"
#include "platform/log.h"

namespace hd::jni {
namespace {

/// "com/orvane/SdkCenter" as Java writes it.
std::string DottedName(std::string_view className) {
  std::string dotted(className);
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return dotted;
}

}  // namespace

BoundJavaObject::BoundJavaObject(std::string_view className, std::span<const JavaMethod> methods)
    : _className(className), _methods(methods), _ids(methods.size(), nullptr) {
  const std::string dotted = DottedName(className);
  // Log names are built once, since Run() hands out views into these strings.
  _whats.reserve(methods.size());
  for (const JavaMethod& method : methods)
    _whats.push_back(dotted + "." + method.name);
}

bool BoundJavaObject::Bind(std::string_view field) {
  JNIEnv* env = JniVm::Env();
  if (env == nullptr) {
    log::Error("JNI: no Java VM to bind " + DottedName(_className));
    return false;
  }
  // The old object is dropped first, so a failed rebind leaves this unbound instead of pointing at
  // the earlier instance.
  _object.Reset();
  LocalFrame frame(env);
  if (!frame.ok()) return false;
  jclass cls = JniClasses::Find(env, _className);
  if (cls == nullptr) return false;
  const std::string fieldName(field);
  const std::string fieldType = "L" + _className + ";";
  const std::string what = DottedName(_className) + "." + fieldName;
  jfieldID fieldId = env->GetStaticFieldID(cls, fieldName.c_str(), fieldType.c_str());
  if (TakePendingException(env, "JNI: static field " + what) || fieldId == nullptr) return false;
  jobject instance = env->GetStaticObjectField(cls, fieldId);
  if (TakePendingException(env, "JNI: reading " + what)) return false;
  if (instance == nullptr) {
    log::Error("JNI: " + what + " is null");
    return false;
  }
  // `instance` is a local reference that dies with `frame`, so a global one is needed to keep the
  // object.
  _object = GlobalRef(env, instance);
  for (size_t i = 0; i < _methods.size(); ++i) {
    _ids[i] = env->GetMethodID(cls, _methods[i].name, _methods[i].signature);
    // A failed lookup leaves an exception pending, which must be cleared before the next
    // GetMethodID.
    if (TakePendingException(env, "JNI: method " + _whats[i] + _methods[i].signature)) {
      _ids[i] = nullptr;
    }
  }
  return true;
}

}  // namespace hd::jni
