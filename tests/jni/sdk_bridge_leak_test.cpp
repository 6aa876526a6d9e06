// Long runs through the bridge: local references made for a call are freed with it, so neither
// the VM's references nor the process's resident memory grow with the number of calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "jvm_fixture.h"
#include "platform/jni/jni_vm.h"
#include "sdk/loom.h"

namespace hd::testing {
namespace {

int64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

class SdkBridgeLeakTest : public JvmFixture {};

// The tracking is sound: strings a thread holds as local references stay reachable until the
// thread lets go of them (here: detaches).
TEST_F(SdkBridgeLeakTest, LeakedLocalReferencesAreSeenByTheTracking) {
  int32_t liveWhileHeld = -1;
  std::thread([&] {
    JNIEnv* own = jni::JniVm::Env();  // attaches this thread
    own->EnsureLocalCapacity(64);     // the VM would warn about the references held on purpose
    jclass callLog = own->FindClass("hoopdrop/standin/CallLog");
    jmethodID trackObject = own->GetStaticMethodID(callLog, "trackObject", "(Ljava/lang/Object;)V");
    for (int i = 0; i < 50; ++i) {
      own->CallStaticVoidMethod(callLog, trackObject, own->NewStringUTF("held"));  // never freed
      if (own->ExceptionCheck()) own->ExceptionClear();
    }
    liveWhileHeld = StandIn::LiveTracked();
    jni::JniVm::Get()->DetachCurrentThread();
  }).join();
  EXPECT_EQ(liveWhileHeld, 50);
  EXPECT_EQ(StandIn::LiveTracked(), 0);
}

// A native thread that calls in is attached once, however often it asks, and detached when it
// ends; otherwise every such thread would stay a Java thread for the rest of the run.
TEST_F(SdkBridgeLeakTest, ANativeThreadIsAttachedOnceAndDetachedWhenItEnds) {
  const int32_t before = StandIn::ThreadsNamed("hoopdrop-native");
  int32_t whileRunning = -1;
  std::thread([&] {
    JNIEnv* first = jni::JniVm::Env();
    JNIEnv* second = jni::JniVm::Env();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    whileRunning = StandIn::ThreadsNamed("hoopdrop-native");
  }).join();
  EXPECT_EQ(whileRunning, before + 1);
  EXPECT_EQ(StandIn::ThreadsNamed("hoopdrop-native"), before);
}

TEST_F(SdkBridgeLeakTest, AHundredThousandCallsGrowNeitherLocalReferencesNorResidentMemory) {
  StandIn::SetBoolean("autoFire", false);
  StandIn::SetBoolean("GetLogSwitch", false);
  SdkAndroidProxy* sdk = MakeProxy(false);
  sdk->OnGameInit();
  // Kilobyte texts both ways: a leaked reference keeps a kilobyte alive in the 64 MB heap, a
  // leaked native copy a kilobyte of resident memory.
  const std::string big(1024, 'x');
  StandIn::SetString("GetAbContent", CodePoints(big));
  const StaticsMap extras = {{"payload", big}};
  const SdkStaticsBean bean = SdkStaticsBean::Builder().SetEbk1(big).Build();
  auto calls = [&](int count) {
    for (int i = 0; i < count; ++i) {
      switch (i % 4) {
        case 0:
          sdk->Statics512("c_index", "a", "b", &extras);
          break;
        case 1:
          if (sdk->GetAbContent("eid").size() != big.size()) ADD_FAILURE() << "short answer";
          break;
        case 2:
          sdk->ShowAd(1201, &bean, nullptr);  // two calls: HadCache, then ShowAd
          break;
        default:
          sdk->GetCurrentRegion();
          break;
      }
    }
  };
  StandIn::Track(97);
  calls(20000);  // warm up: code compiled, tables grown
  const int64_t callsBefore = StandIn::CallCount();
  const int64_t residentBefore = ResidentBytes();
  calls(80000);
  const int64_t residentAfter = ResidentBytes();
  RecordProperty("residentGrowthKiB", std::to_string((residentAfter - residentBefore) / 1024));
  EXPECT_EQ(StandIn::CallCount() - callsBefore, 100000) << "every call reached Java";
  EXPECT_GT(StandIn::TrackedCount(), 1000);
  EXPECT_EQ(StandIn::LiveTracked(), 0) << "strings of finished calls are still referenced";
  EXPECT_LT(residentAfter - residentBefore, 8 << 20)
      << "resident memory grew by " << (residentAfter - residentBefore) / 1024 << " KiB";
  EXPECT_EQ(Loom::Instance().PendingCount(), 0u);
}

}  // namespace
}  // namespace hd::testing
