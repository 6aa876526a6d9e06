// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "sdk/sdk_types.h"

namespace hd {

/// What a share report is about.
enum class ShareType : int32_t { RewardAnim = 0, CoinAnim = 1, StateChage = 2 };

/// One report of the share component: the kind and every value it has reported so far.
using ShareAction =
    SdkAction<void(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                   bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance)>;

/// The share-to-earn component on the phone. Declaration order is its slot order. Main thread.
/// On the phone the implementation forwards to "sInstance" of the Java class
/// "com.bridge.share.ShareMgr" (not written yet); elsewhere `ShareDefaultProxy` answers.
class IShare {
 public:
  virtual ~IShare() = default;
  virtual void OnGameInit() = 0;
  virtual void CheckShare() = 0;
  virtual void EnterShare(int32_t from) = 0;
  virtual void SetShareAppSwitch(bool open) = 0;
  /// Reports arrive on the main thread.
  virtual void AddFissionAppListener(ShareAction action) = 0;
  virtual void setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double threshold,
                                                   double money2Coin) = 0;
  virtual void setFissionGameWithIDs(const std::vector<int32_t>& ids) = 0;

  /// Not a share operation: names the implementation for diagnostics.
  virtual std::string_view ProxyName() const = 0;
};

/// The callback object handed to the Java share component ("IShareCallback"). Called on an
/// Android thread: it keeps the latest value of every field (a call updates only its own) and
/// queues on `Loom` one report carrying all of them.
class ShareAndroidCallbackImp {
 public:
  explicit ShareAndroidCallbackImp(ShareAction action) : _action(std::move(action)) {}

  void ShowFissionRewardAnimation(int32_t rewardType, double rewardVal);
  void ShowIconAnimation(int32_t animType);
  void OnFissionSwitchStateChange(bool fissionSwitchOpen, bool crossSwitchOpen,
                                  double withdrawBalance);

 private:
  struct Values {
    int32_t rewardType = 0;
    double rewardVal = 0;
    int32_t animType = 0;
    bool fissionSwitchOpen = false;
    bool crossSwitchOpen = false;
    double withdrawBalance = 0;
  };
  void Report(ShareType type, const Values& snapshot);

  const ShareAction _action;
  std::mutex _mutex;
  Values _values;  // guarded by _mutex
};

}  // namespace hd
