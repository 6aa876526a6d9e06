// ShareAndroidProxy over the real JNI bridge against the stand-in share component.
#include "sdk/jni/share_android_proxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jvm_fixture.h"
#include "sdk/loom.h"
#include "support/log_capture.h"

namespace hd::testing {
namespace {

struct Report {
  ShareType type;
  int32_t rewardType;
  double rewardVal;
  int32_t animType;
  bool fission;
  bool cross;
  double balance;
  // The doubles are compared exactly, which works because values such as 12.5, 7.25 and 100.0 have
  // exact binary forms.
  bool operator==(const Report&) const = default;
};

class ShareAndroidProxyTest : public JvmFixture {
 protected:
  void Install() {
    ShareMgr::Instance().SetProxyFactory([] { return std::make_unique<ShareAndroidProxy>("jvm"); });
    ShareMgr::Instance().OnGameInit();
  }
  ShareAction Recorder() {
    return ShareAction([this](ShareType type, int32_t rewardType, double rewardVal,
                              int32_t animType, bool fission, bool cross, double balance) {
      reports.push_back({type, rewardType, rewardVal, animType, fission, cross, balance});
    });
  }
  static void Settle() {
    // Waiting comes first so that Java has finished posting its reports; an Update run earlier
    // could miss them, and the counts checked afterwards would be short.
    StandIn::AwaitIdle();
    Loom::Instance().Update();
  }
  std::vector<Report> reports;
};

TEST_F(ShareAndroidProxyTest, EveryOperationInSlotOrderReachesTheJavaObject) {
  StandIn::SetBoolean("autoFire", false);
  Install();
  ShareMgr& share = ShareMgr::Instance();
  EXPECT_EQ(share.ProxyName(), "jvm");
  share.CheckShare();
  share.EnterShare(4);
  share.SetShareAppSwitch(true);
  share.AddShareListener(Recorder());
  share.setMainGameAndBaseWithdrawThreshold(2, 0.5, 100.0);
  share.setFissionGameWithIDs({1, 2, 4});
  // An empty list still has to cross the bridge as an empty array, so it is expected as its own
  // recorded call.
  share.setFissionGameWithIDs({});
  EXPECT_EQ(StandIn::Calls(), (std::vector<std::string>{
                                  "ShareMgr.OnGameInit()",
                                  "ShareMgr.CheckShare()",
                                  "ShareMgr.EnterShare(4)",
                                  "ShareMgr.SetShareAppSwitch(true)",
                                  "ShareMgr.AddFissionAppListener(callback)",
                                  "ShareMgr.setMainGameAndBaseWithdrawThreshold(2, 0.5, 100.0)",
                                  "ShareMgr.setFissionGameWithIDs([1, 2, 4])",
                                  "ShareMgr.setFissionGameWithIDs([])",
                              }));
}

TEST_F(ShareAndroidProxyTest, ReportsKeepEarlierValuesAndArriveOnTheMainThread) {
  Install();
  ShareMgr::Instance().AddShareListener(Recorder());
  Settle();  // the stand-in reports its switch state at once
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (Report{ShareType::StateChage, 0, 0.0, 0, true, true, 100.0}));

  StandIn::CallStatic("com/bridge/share/ShareMgr", "fireReward", "(ID)V", 3, 12.5);
  StandIn::CallStatic("com/bridge/share/ShareMgr", "fireIcon", "(I)V", 2);
  StandIn::CallStatic("com/bridge/share/ShareMgr", "fireSwitch", "(ZZD)V", JNI_FALSE, JNI_TRUE,
                      7.25);
  Settle();
  ASSERT_EQ(reports.size(), 4u);
  // Each event changes only its own fields. The reward sets 3 and 12.5, the icon then adds 2, and
  // the switch replaces the last three values while 3, 12.5 and 2 stay.
  EXPECT_EQ(reports[1], (Report{ShareType::RewardAnim, 3, 12.5, 0, true, true, 100.0}));
  EXPECT_EQ(reports[2], (Report{ShareType::CoinAnim, 3, 12.5, 2, true, true, 100.0}));
  EXPECT_EQ(reports[3], (Report{ShareType::StateChage, 3, 12.5, 2, false, true, 7.25}));
}

TEST_F(ShareAndroidProxyTest, AJavaExceptionIsLoggedAndTheNextCallWorks) {
  StandIn::SetBoolean("autoFire", false);
  Install();
  StandIn::ThrowOn("EnterShare");
  {
    LogCapture log;
    ShareMgr::Instance().EnterShare(1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "com.bridge.share.ShareMgr.EnterShare threw "
                                "java.lang.IllegalStateException: stand-in failure in EnterShare"});
  }
  // A Java exception left pending would make most further JNI calls on this thread invalid.
  EXPECT_FALSE(env->ExceptionCheck());
  StandIn::ThrowOn("");
  ShareMgr::Instance().CheckShare();
  EXPECT_EQ(StandIn::Calls().back(), "ShareMgr.CheckShare()");
}

TEST_F(ShareAndroidProxyTest, WithoutTheJavaObjectCallsDoNothing) {
  // The instance is cleared before Install so that the proxy finds null when it looks the object
  // up.
  StandIn::ClearInstance("com/bridge/share/ShareMgr");
  LogCapture log;
  Install();
  ShareMgr::Instance().EnterShare(1);
  ShareMgr::Instance().AddShareListener(Recorder());
  // The list is exact: the two calls made after Install add no errors of their own.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "JNI: com.bridge.share.ShareMgr.sInstance is null",
                              "ShareAndroidProxy: the Java share component is not available"}));
  EXPECT_TRUE(StandIn::Calls().empty());
}

}  // namespace
}  // namespace hd::testing
