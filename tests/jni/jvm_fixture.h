#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/jni/jni_android_sdk_bridge.h"
#include "sdk/sdk_android_proxy.h"
#include "sdk/sdk_fakes.h"

namespace hd::testing {

/// The test process's Java VM with our wrappers and the stand-in SDK on its class path, started
/// on first use. A process can start one VM only, ever, so it is never destroyed: every test of
/// the process shares it and resets the stand-in instead. nullptr (with a failure) if it could
/// not start.
JNIEnv* TestJvm();

/// The test's own calls into the stand-in classes, made directly over JNI (not through the
/// bridge under test) so what the Java side saw is checked independently of it.
class StandIn {
 public:
  /// A fresh stand-in SDK object and share component, an empty call log, no answers set; waits
  /// first for the stand-in's threads to finish what they were doing.
  static void Reset();
  /// Waits until the stand-ins' ordered thread has reported everything queued so far.
  static void AwaitIdle();
  /// Waits for every burst thread.
  static void AwaitBurst();

  /// The call log, one line per call ("SdkCenter.ShowAd(1201, \"\", callback)").
  static std::vector<std::string> Calls();
  static int64_t CallCount();

  static void SetBoolean(const char* method, bool value);
  static void SetInt(const char* method, int32_t value);
  static void SetLong(const char* method, int64_t value);
  /// A string answer given as code points (nullopt: Java null).
  static void SetString(const char* method, std::optional<std::vector<int32_t>> codePoints);
  /// The named method (or "*" for all, empty for none) throws IllegalStateException.
  static void ThrowOn(const std::string& method);
  /// The code points of the last call's string argument `index`, as Java holds them.
  static std::vector<int32_t> LastArgCodePoints(int32_t index);

  /// Weak tracking of every n-th call's string arguments and answers (0: off, lines kept).
  static void Track(int32_t every);
  static int32_t TrackedCount();
  /// Tracked strings still reachable after garbage collection.
  static int32_t LiveTracked();

  /// Calls a static void method of a stand-in class ("com/orvane/SdkCenter").
  static void CallStatic(const char* cls, const char* method, const char* signature, ...);
  /// Sets a stand-in's "sInstance" to null (`Reset` makes a new one).
  static void ClearInstance(const char* cls);
  /// Live Java threads called `name`.
  static int32_t ThreadsNamed(const char* name);
  /// Runs the Java garbage collector.
  static void CollectGarbage();
};

/// The code points of UTF-8 text (the tests' texts are well-formed).
std::vector<int32_t> CodePoints(const std::string& utf8);

/// Resets the SDK singletons and the stand-in around each test, and offers an Android proxy
/// over the real JNI bridge (bound on `OnGameInit`).
class JvmFixture : public SdkFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A new proxy over a new bridge; `SdkMgr` gets it on its `OnGameInit` when `install`.
  SdkAndroidProxy* MakeProxy(bool install = true);

  JNIEnv* env = nullptr;
  std::unique_ptr<SdkAndroidProxy> ownedProxy;
};

}  // namespace hd::testing
