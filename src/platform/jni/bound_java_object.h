#pragma once

#include <jni.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jni/jni_call.h"
#include "platform/jni/jni_ref.h"

namespace hd::jni {

/// One Java method of a bound object: its name and JNI signature ("(ILjava/lang/String;)Z").
struct JavaMethod {
  const char* name;
  const char* signature;
};

/// What a call through `BoundJavaObject::Run` gets: the thread's environment, the object, the
/// method and the name to log failures under ("com.orvane.SdkCenter.ShowAd").
struct JavaCall {
  JNIEnv* env;
  jobject object;
  jmethodID method;
  std::string_view what;
};

/// A Java object reached through a static field of its class (the phone's singletons keep
/// themselves in "sInstance"), with its methods looked up once at bind time. Main thread.
class BoundJavaObject {
 public:
  /// `className` in JNI form ("com/orvane/SdkCenter"); `methods` outlive this object.
  BoundJavaObject(std::string_view className, std::span<const JavaMethod> methods);

  /// Reads the static field `field` of the class and looks every method up. False (logged)
  /// when the class, the field or its value is missing; a missing method is logged and only
  /// its own calls fail.
  bool Bind(std::string_view field = "sInstance");
  bool bound() const { return static_cast<bool>(_object); }

  /// Runs `call` for method `index` inside a fresh local-reference frame, so whatever it makes
  /// is freed when it returns. Returns false, without running it, when the object is not bound,
  /// the method is missing or the thread has no VM.
  template <class Call>
  bool Run(size_t index, Call&& call) const {
    JNIEnv* env = JniVm::Env();
    if (env == nullptr || !_object || index >= _ids.size() || _ids[index] == nullptr) {
      return false;
    }
    LocalFrame frame(env);
    if (!frame.ok()) return false;
    call(JavaCall{env, _object.get(), _ids[index], _whats[index]});
    return true;
  }

 private:
  std::string _className;
  std::span<const JavaMethod> _methods;
  GlobalRef _object;
  std::vector<jmethodID> _ids;
  std::vector<std::string> _whats;
};

}  // namespace hd::jni
