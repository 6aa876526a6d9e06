#include "sdk_choice.h"

#include <cstdio>

#if defined(HOOPDROP_WITH_JVM)
#include "sdk/jni/jvm_sdk.h"
#endif

namespace hd::app {

void AddSdkFlags(CLI::App& app, SdkChoice& choice) {
  app.add_option("--sdk", choice.sdk,
                 "SDK to talk to: default (fixed answers) or jvm (the Android bridge over JNI, "
                 "against the Java classes of --jvm-classpath)")
      ->check(CLI::IsMember({"default", "jvm"}));
  app.add_option("--jvm-classpath", choice.jvmClassPath,
                 "With --sdk jvm: directory of the SDK's jars (build/release/java has the "
                 "stand-in SDK)")
      ->option_text("DIR");
}

bool InstallSdkChoice(const SdkChoice& choice) {
  if (choice.sdk != "jvm") {
    if (!choice.jvmClassPath.empty()) {
      std::fprintf(stderr, "hoopdrop: --jvm-classpath needs --sdk jvm\n");
      return false;
    }
    return true;
  }
#if defined(HOOPDROP_WITH_JVM)
  if (choice.jvmClassPath.empty()) {
    std::fprintf(stderr, "hoopdrop: --sdk jvm needs --jvm-classpath DIR\n");
    return false;
  }
  std::string error;
  if (!JvmSdk::Install(choice.jvmClassPath, &error)) {
    std::fprintf(stderr, "hoopdrop: cannot use the JVM SDK: %s\n", error.c_str());
    return false;
  }
  return true;
#else
  std::fprintf(stderr, "hoopdrop: this build has no JNI bridge (no JDK was found)\n");
  return false;
#endif
}

}  // namespace hd::app
