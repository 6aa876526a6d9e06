#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace hd::app {

/// Which SDK the game talks to: the off-device one ("default") or Java objects in a VM of this
/// process over the phone's JNI bridge ("jvm", with the class path of the stand-in SDK).
struct SdkChoice {
  std::string sdk = "default";
  std::string jvmClassPath;
};

/// Adds `--sdk default|jvm` and `--jvm-classpath DIR`.
void AddSdkFlags(CLI::App& app, SdkChoice& choice);

/// What is wrong with the combination of the two flags, or empty.
std::string SdkChoiceProblem(const SdkChoice& choice);

/// Installs the chosen SDK before the game starts. False (with a message on stderr) when the
/// JVM cannot be used: not built in, or the VM or the classes are not there.
bool InstallSdkChoice(const SdkChoice& choice);

}  // namespace hd::app
