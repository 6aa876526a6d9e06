// SPDX-License-Identifier: MIT
#include "sdk/share_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/loom.h"
#include "sdk/sdk_fakes.h"

namespace hd {
namespace {

// Compares complete share reports, each flattened from the seven callback arguments into one
// record, along two paths. In the first, ShareMgr answers its own listeners directly once
// OnGameInit has run. In the second, a callback object is called from a worker thread and its
// reports wait until Loom's Update runs on the main thread.
struct Report {
  ShareType type;
  int32_t rewardType;
  double rewardVal;
  int32_t animType;
  bool fission;
  bool cross;
  double balance;
  bool operator==(const Report&) const = default;
};

// The vector is held by reference, so it has to outlive every call made through the action.
ShareAction Recorder(std::vector<Report>& into) {
  return ShareAction(
      [&into](ShareType t, int32_t rt, double rv, int32_t at, bool f, bool c, double b) {
        into.push_back({t, rt, rv, at, f, c, b});
      });
}

class ShareMgrTest : public testing::SdkFixture {};

TEST_F(ShareMgrTest, SubscribingOffDeviceDeliversOneStateReportWithBothSwitchesOpen) {
  ShareMgr& share = ShareMgr::Instance();
  share.OnGameInit();
  std::vector<Report> first, second;
  // The returned action identifies the subscription: adding it again makes no second entry, and
  // removal takes the same one.
  const ShareAction a = share.AddShareListener(Recorder(first));
  share.AddShareListener(Recorder(second));
  share.AddShareListener(a);  // kept once
  EXPECT_EQ(first, (std::vector<Report>{{ShareType::StateChage, 2, 100.0, 1, true, true, 100.0}}));
  EXPECT_TRUE(second.empty()) << "only the first subscription registers with the component";

  share.EnterShare(3);
  const Report reward{ShareType::RewardAnim, 2, 100.0, 1, true, true, 100.0};
  EXPECT_EQ(first.back(), reward);
  EXPECT_EQ(second, (std::vector<Report>{reward}));
  // One state report plus one reward; a listener kept twice would have made it three.
  EXPECT_EQ(first.size(), 2u);

  share.RemoveShareListener(a);
  share.EnterShare(1);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 2u);
}

// The phone's component reports on its own thread; each report carries every value seen so far
// and arrives on the main thread.
TEST_F(ShareMgrTest, AndroidCallbackKeepsEarlierValuesAndReportsOnTheMainThread) {
  std::vector<Report> reports;
  std::vector<std::thread::id> threads;
  ShareAndroidCallbackImp callback(
      ShareAction([&](ShareType t, int32_t rt, double rv, int32_t at, bool f, bool c, double b) {
        reports.push_back({t, rt, rv, at, f, c, b});
        threads.push_back(std::this_thread::get_id());
      }));
  std::thread([&] {
    callback.OnFissionSwitchStateChange(true, false, 12.5);
    callback.ShowFissionRewardAnimation(4, 30.0);
    callback.ShowIconAnimation(2);
  }).join();
  // The worker has already been joined, so an empty list means the reports are queued, not merely
  // late.
  EXPECT_TRUE(reports.empty());
  Loom::Instance().Update();
  // All three are delivered after the last call, yet the first still shows 0, 0.0, 0: the values
  // are captured when the call is made, not read on delivery.
  const std::vector<Report> expected = {
      {ShareType::StateChage, 0, 0.0, 0, true, false, 12.5},
      {ShareType::RewardAnim, 4, 30.0, 0, true, false, 12.5},
      {ShareType::CoinAnim, 4, 30.0, 2, true, false, 12.5},
  };
  EXPECT_EQ(reports, expected);
  for (auto id : threads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace hd
