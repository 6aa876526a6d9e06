/*
 * Lets the command line choose between the default SDK and one running in a Java VM. AddSdkFlags
 * checks each flag alone, SdkChoiceProblem checks the pair after parsing, and InstallSdkChoice
 * acts on the result.
 */
#include "sdk_choice.h"

#include <cstdio>

#if defined(HOOPDROP_WITH_JVM)
#include "sdk/jni/jvm_sdk.h"
#endif

namespace hd::app {

void AddSdkFlags(CLI::App& app, SdkChoice& choice) {
  app.add_option("--sdk", choice.sdk, "default, or jvm: the JNI bridge in a Java VM")
      ->option_text("default|jvm")
      ->check(CLI::IsMember({"default", "jvm"}));
  app.add_option("--jvm-classpath", choice.jvmClassPath, "With --sdk jvm: the SDK's jars in DIR")
      ->option_text("DIR");
}

// The class path and the jvm choice must come together: either one without the other yields a
// message.
std::string SdkChoiceProblem(const SdkChoice& choice) {
  if (choice.sdk != "jvm" && !choice.jvmClassPath.empty()) return "--jvm-classpath needs --sdk jvm";
  if (choice.sdk == "jvm" && choice.jvmClassPath.empty()) {
    return "--sdk jvm needs --jvm-classpath DIR";
  }
  return {};
}

bool InstallSdkChoice(const SdkChoice& choice) {
  // The default needs no installation, so it succeeds in builds without the JNI bridge too.
  if (choice.sdk != "jvm") return true;
#if defined(HOOPDROP_WITH_JVM)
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
