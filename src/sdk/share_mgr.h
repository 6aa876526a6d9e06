// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sdk/i_share.h"

namespace hd {

/// The game side of the share bridge. `OnGameInit` (right after the SDK facade's) chooses the
/// implementation: the installed factory's, else `ShareDefaultProxy`. Main thread only.
class ShareMgr {
 public:
  using ProxyFactory = std::function<std::unique_ptr<IShare>()>;

  static ShareMgr& Instance();

  void SetProxyFactory(ProxyFactory factory);
  void OnGameInit();
  std::string_view ProxyName() const;

  void CheckShare();
  void EnterShare(int32_t from);
  void SetShareAppSwitch(bool open);
  void setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double threshold, double money2Coin);
  void setFissionGameWithIDs(const std::vector<int32_t>& ids);

  /// Adds `action` (once) and returns it. The first call registers with the component a single
  /// action that passes every report to all listeners in the order added.
  ShareAction AddShareListener(ShareAction action);
  void RemoveShareListener(const ShareAction& action);

  void ResetForTesting();

 private:
  ShareMgr() = default;
  IShare& Share();
  void Dispatch(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance);

  ProxyFactory _proxyFactory;
  std::unique_ptr<IShare> _share;
  std::optional<std::vector<ShareAction>> _shareCallbacks;
};

}  // namespace hd
