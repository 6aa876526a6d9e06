// The SDK's callbacks through the real bridge: reported by the stand-in from its own Java
// threads, recorded by the game's callback objects and delivered on the main thread by Loom.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "jvm_fixture.h"
#include "sdk/loom.h"

namespace hd::testing {
namespace {

class SdkBridgeCallbacksTest : public JvmFixture {
 protected:
  /// Drains Loom on this (the main) thread until `done` or ten seconds have passed.
  template <class Done>
  bool DrainUntil(Done done) {
    // The steady clock keeps the limit right if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so a result that is already there counts even when
    // time is up.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Loom::Instance().Update();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  /// Lets the stand-in finish reporting, then runs one frame's drain.
  static void Settle() {
    StandIn::AwaitIdle();
    Loom::Instance().Update();
  }

  // Set when the fixture is built, on the thread that then runs the test body and drains Loom.
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SdkBridgeCallbacksTest, ARewardedAdvertRunsItsCompletionOnceOnTheMainThread) {
  MakeProxy();
  SdkMgr::Instance().OnGameInit();
  std::vector<AdType> events;
  std::vector<std::thread::id> threads;
  SdkMgr::Instance().AddAdListener(1401, [&](AdType type) {
    events.push_back(type);
    threads.push_back(std::this_thread::get_id());
  });
  int completions = 0;
  // The stand-in reports show, reward, close from its own thread.
  SdkMgr::Instance().Load2ShowRewardAd(1401, nullptr, [&] { ++completions; });
  // Holds however fast the Java thread is, since its reports only wait in Loom until Settle drains
  // them.
  EXPECT_EQ(completions, 0) << "nothing runs before the main thread drains";
  Settle();
  EXPECT_EQ(completions, 1);
  // The completion count alone would not show the order, so the listener's record is compared as a
  // whole.
  EXPECT_EQ(events, (std::vector<AdType>{AdType::AdShow, AdType::AdReward, AdType::AdClose}));
  for (std::thread::id id : threads)
    EXPECT_EQ(id, mainThread);
}

TEST_F(SdkBridgeCallbacksTest, AnInterstitialWithoutCacheClosesWithoutTheCallersAction) {
  MakeProxy();
  SdkMgr::Instance().OnGameInit();
  // Without a cached advert the show is made without the caller's completion, so the count stays 0
  // even after the drain. The second show, with a cached advert, raises the same counter to 1.
  StandIn::SetBoolean("HadCache", false);
  int completions = 0;
  SdkMgr::Instance().ShowOpenAd(1001, nullptr, [&] { ++completions; });
  Settle();
  EXPECT_EQ(completions, 0);
  StandIn::SetBoolean("HadCache", true);
  SdkMgr::Instance().ShowOpenAd(1001, nullptr, [&] { ++completions; });
  Settle();
  EXPECT_EQ(completions, 1);
}

TEST_F(SdkBridgeCallbacksTest, AnAbResultReachesOnlyTheListenersOfItsOwnName) {
  MakeProxy();
  SdkMgr::Instance().OnGameInit();
  std::vector<bool> heard;
  SdkMgr::Instance().AddAbListener("eid", [&](bool isCache) { heard.push_back(isCache); });
  JNIEnv* e = env;
  // The first name selects the registered callback, the second is the name the SDK claims to
  // report on, so the two can be made to disagree.
  auto fire = [e](const char* registered, const char* reported, bool isCache) {
    jstring a = e->NewStringUTF(registered);
    jstring b = e->NewStringUTF(reported);
    StandIn::CallStatic("com/orvane/SdkCenter", "fireAb",
                        "(Ljava/lang/String;Ljava/lang/String;Z)V", a, b,
                        static_cast<jboolean>(isCache));
    e->DeleteLocalRef(a);
    e->DeleteLocalRef(b);
  };
  fire("eid", "fun_rate_switch", true);
  fire("eid", "eid", true);
  fire("eid", "eid", false);
  Settle();
  // The mismatched report also carried true; had it been let through, the list would be {true,
  // true, false}.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SdkBridgeCallbacksTest, NetworkTimeListenersRunWhenTheSdkReportsTheTime) {
  MakeProxy();
  // Set before OnGameInit, so that the time already counts as unknown during start-up and the
  // listener has something to wait for.
  StandIn::SetBoolean("HadInitNtpTime", false);
  SdkMgr::Instance().OnGameInit();
  int heard = 0;
  SdkMgr::Instance().AddNtpListener([&] { ++heard; });
  Settle();
  EXPECT_EQ(heard, 0);
  StandIn::CallStatic("com/orvane/SdkCenter", "fireNtp", "()V");
  Settle();
  EXPECT_EQ(heard, 1);
}

TEST_F(SdkBridgeCallbacksTest, ANetworkPostDeliversItsResultTextAndItsWrapperIsReleasedLater) {
  SdkAndroidProxy* sdk = MakeProxy(false);
  sdk->OnGameInit();
  std::vector<std::pair<bool, std::string>> results;
  auto callback = std::make_shared<SdkNetAndroidCallbackImp>(
      [&](bool ok, const std::string& content) { results.emplace_back(ok, content); });
  // The shared pointer is moved into PostRequest, so from then on this weak pointer shows whether
  // the native side still keeps the object.
  const std::weak_ptr<SdkNetAndroidCallbackImp> watch = callback;
  sdk->PostRequest("https://post.invalid/x", nullptr, std::move(callback));
  EXPECT_FALSE(watch.expired()) << "the wrapper keeps the game's object while Java holds it";

  const std::string content = "ok \xF0\x9F\x8F\x80 \xC3\xA7";
  const std::vector<int32_t> codePoints = CodePoints(content);
  jintArray array = env->NewIntArray(static_cast<jsize>(codePoints.size()));
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(codePoints.size()),
                         reinterpret_cast<const jint*>(codePoints.data()));
  StandIn::CallStatic("com/orvane/SdkCenter", "fireNet", "(Z[I)V", JNI_TRUE, array);
  env->DeleteLocalRef(array);
  Settle();
  EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{true, content}}));

  // Once Java drops the post's callback, its wrapper is collected and the native side lets go.
  StandIn::CallStatic("com/orvane/SdkCenter", "dropNetCallback", "()V");
  // One collection need not be enough: the wrapper must first be found unreachable and its native
  // handle then released, so each round collects again until the object is gone.
  EXPECT_TRUE(DrainUntil([&] {
    StandIn::CollectGarbage();
    return watch.expired();
  }));
}

// Eight Java threads report at once, each for its own position; the main thread drains while
// they run. Every event arrives once, in its thread's order, on the main thread.
TEST_F(SdkBridgeCallbacksTest, CallbacksFromEightJavaThreadsArriveOnceEachInOrderOnTheMainThread) {
  SdkAndroidProxy* sdk = MakeProxy(false);
  StandIn::SetBoolean("GetLogSwitch", false);  // 16,000 log lines would only slow it down
  sdk->OnGameInit();
  const std::vector<int32_t> positions = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008};
  constexpr int kPerThread = 2000;
  // These need no lock as long as listeners run on the draining thread, which is what
  // offMainThread verifies.
  std::map<int32_t, std::vector<AdType>> received;
  size_t total = 0;
  bool offMainThread = false;
  for (int32_t position : positions) {
    SdkMgr::Instance().AddAdListener(position, [&, position](AdType type) {
      received[position].push_back(type);
      ++total;
      if (std::this_thread::get_id() != mainThread) offMainThread = true;
    });
    // The proxy's callback object for the position goes to Java, while the lambda above is
    // registered with SdkMgr; an event passes through the first to reach the second.
    sdk->AddAdListener(position, sdk->AdCallback(position));
  }

  jintArray array = env->NewIntArray(static_cast<jsize>(positions.size()));
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(positions.size()),
                         reinterpret_cast<const jint*>(positions.data()));
  StandIn::CallStatic("com/orvane/SdkCenter", "fireAdBurst", "([II)V", array, kPerThread);
  env->DeleteLocalRef(array);
  // 8 positions times 2000 events make 16,000.
  const size_t expectedTotal = positions.size() * kPerThread;
  EXPECT_TRUE(DrainUntil([&] { return total >= expectedTotal; })) << total << " arrived";
  // DrainUntil stops as soon as the total is reached. Waiting for the threads and draining once
  // more lets a surplus event show up in the exact comparison below.
  StandIn::AwaitBurst();
  Loom::Instance().Update();

  EXPECT_EQ(total, expectedTotal);
  EXPECT_FALSE(offMainThread);
  const AdType cycle[] = {AdType::AdShow, AdType::AdClick, AdType::AdFail, AdType::AdReward,
                          AdType::AdClose};
  // Each thread goes through the five types in turn, so 2000 events are 400 full rounds. Comparing
  // the whole list per position catches a swap that the total would miss.
  std::vector<AdType> expected;
  for (int i = 0; i < kPerThread; ++i)
    expected.push_back(cycle[i % 5]);
  for (int32_t position : positions)
    EXPECT_EQ(received[position], expected) << "position " << position;
}

}  // namespace
}  // namespace hd::testing
