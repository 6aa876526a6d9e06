#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace hd::jni {

/// The process's Java virtual machine. A process has at most one and can never create a second
/// after destroying the first, so the VM, once there, lives until the process ends.
///
/// On the phone the VM is handed to us (`Adopt`, from `JNI_OnLoad`); off the phone `Create`
/// starts one in this process. Any thread may then ask for its `JNIEnv`.
class JniVm {
 public:
  /// Starts a VM in this process with these options ("-Djava.class.path=...", "-Xrs", ...),
  /// from the VM library under $JAVA_HOME, else the one the build was configured with.
  /// The calling thread stays attached. When a VM already exists (ours or another's) it is
  /// adopted and the options are ignored. False with `error` set when no VM could be started.
  static bool Create(const std::vector<std::string>& options, std::string* error);

  /// Uses `vm`, created elsewhere, as the process's VM.
  static void Adopt(JavaVM* vm);

  /// The VM, or nullptr before `Create`/`Adopt`.
  static JavaVM* Get();

  /// The calling thread's environment, attaching the thread (as a daemon, detached again when
  /// the thread ends) when it is not attached yet. nullptr when there is no VM or attaching
  /// failed. Any thread.
  static JNIEnv* Env();
};

}  // namespace hd::jni
