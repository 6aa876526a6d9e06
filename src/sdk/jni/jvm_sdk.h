#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hd {

/// Runs the game against Java objects in a VM of this process: the SDK facade gets an
/// `SdkAndroidProxy` over `JniAndroidSdkBridge` and the share bridge a `ShareAndroidProxy`,
/// both named "jvm". This is how desktop runs exercise the phone's bridge end to end (with the
/// stand-in SDK of the tests) before a phone does.
class JvmSdk {
 public:
  /// The class path of `dir`: every ".jar" in it (sorted by name), then `dir` itself for loose
  /// class files.
  static std::string ClassPathOf(const std::filesystem::path& dir);

  /// The options the VM is started with: the class path, no signal handlers of its own
  /// ("-Xrs": the game keeps its own), and `extra` after them.
  static std::vector<std::string> VmOptions(const std::string& classPath,
                                            const std::vector<std::string>& extra = {});

  /// Starts the VM over `classPathDir`, checks that the SDK object's class and our callback
  /// wrappers are there, and installs the proxy factories of `SdkMgr` and `ShareMgr`. False
  /// with `error` set when the VM cannot start or the classes are missing.
  static bool Install(const std::filesystem::path& classPathDir, std::string* error);
};

}  // namespace hd
