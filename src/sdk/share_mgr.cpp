// SPDX-License-Identifier: MIT
#include "sdk/share_mgr.h"

#include <algorithm>
#include <exception>

#include "framework/util.h"
#include "platform/log.h"
#include "sdk/loom.h"
#include "sdk/share_default_proxy.h"

namespace hd {

// Carries share reports from the component to the game's listeners. The callback object merges
// each report into its stored values and queues the full set on the main thread, while the default
// proxy calls its action directly. ShareMgr registers one action with whichever proxy it holds,
// and that action fans out through Dispatch to the listener list. The proxy is made in OnGameInit,
// or by the first call that needs it.
void ShareAndroidCallbackImp::ShowFissionRewardAnimation(int32_t rewardType, double rewardVal) {
  Values snapshot;
  {
    std::lock_guard lock(_mutex);
    _values.rewardType = rewardType;
    _values.rewardVal = rewardVal;
    snapshot = _values;
  }
  Report(ShareType::RewardAnim, snapshot);
}

void ShareAndroidCallbackImp::ShowIconAnimation(int32_t animType) {
  Values snapshot;
  {
    std::lock_guard lock(_mutex);
    // Only the animation type changes here; the other values are those of earlier reports. After
    // ShowFissionRewardAnimation(2, 5.0), ShowIconAnimation(3) reports CoinAnim with reward type
    // 2, value 5.0 and animation 3. The snapshot is taken under the lock, so a report never mixes
    // two updates.
    _values.animType = animType;
    snapshot = _values;
  }
  Report(ShareType::CoinAnim, snapshot);
}

void ShareAndroidCallbackImp::OnFissionSwitchStateChange(bool fissionSwitchOpen,
                                                         bool crossSwitchOpen,
                                                         double withdrawBalance) {
  Values snapshot;
  {
    std::lock_guard lock(_mutex);
    _values.fissionSwitchOpen = fissionSwitchOpen;
    _values.crossSwitchOpen = crossSwitchOpen;
    _values.withdrawBalance = withdrawBalance;
    snapshot = _values;
  }
  Report(ShareType::StateChage, snapshot);
}

void ShareAndroidCallbackImp::Report(ShareType type, const Values& v) {
  // The action and the values are captured by copy, so the queued call does not depend on this
  // object or its lock when it runs later.
  Loom::Instance().QueueOnMainThread([action = _action, type, v] {
    action(type, v.rewardType, v.rewardVal, v.animType, v.fissionSwitchOpen, v.crossSwitchOpen,
           v.withdrawBalance);
  });
}

void ShareDefaultProxy::EnterShare(int32_t) {
  _action(ShareType::RewardAnim, 2, 100.0, 1, true, true, 100.0);
}

void ShareDefaultProxy::AddFissionAppListener(ShareAction action) {
  _action = std::move(action);
  _action(ShareType::StateChage, 2, 100.0, 1, true, true, 100.0);
}

ShareMgr& ShareMgr::Instance() {
  static ShareMgr instance;
  return instance;
}

void ShareMgr::SetProxyFactory(ProxyFactory factory) {
  _proxyFactory = std::move(factory);
}

void ShareMgr::OnGameInit() {
  _share = _proxyFactory ? _proxyFactory() : nullptr;
  // Covers both a missing factory and a factory that returned null, so _share is set from here on.
  if (!_share) _share = std::make_unique<ShareDefaultProxy>();
  _share->OnGameInit();
}

std::string_view ShareMgr::ProxyName() const {
  return _share ? _share->ProxyName() : "none";
}

IShare& ShareMgr::Share() {
  if (!_share) {
    log::Error("ShareMgr: used before OnGameInit(); call GameTagHelper::CheckInit first");
    OnGameInit();
  }
  return *_share;
}

void ShareMgr::CheckShare() {
  Share().CheckShare();
}
void ShareMgr::EnterShare(int32_t from) {
  Share().EnterShare(from);
}
void ShareMgr::SetShareAppSwitch(bool open) {
  Share().SetShareAppSwitch(open);
}
void ShareMgr::setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double threshold,
                                                   double money2Coin) {
  Share().setMainGameAndBaseWithdrawThreshold(mainGameID, threshold, money2Coin);
}
void ShareMgr::setFissionGameWithIDs(const std::vector<int32_t>& ids) {
  Share().setFissionGameWithIDs(ids);
}

ShareAction ShareMgr::AddShareListener(ShareAction action) {
  if (!action) return action;
  // An engaged optional means the component already has our action. Removing the last listener
  // leaves an empty vector, not an empty optional, so a later add does not register a second time.
  const bool first = !_shareCallbacks.has_value();
  if (first) _shareCallbacks.emplace();
  if (std::find(_shareCallbacks->begin(), _shareCallbacks->end(), action) ==
      _shareCallbacks->end()) {
    _shareCallbacks->push_back(action);
  }
  // Registration comes after the listener is stored because the proxy may report during the call:
  // ShareDefaultProxy sends StateChage at once, and the first listener would miss it otherwise.
  if (first) {
    Share().AddFissionAppListener([this](ShareType shareType, int32_t rewardType, double rewardVal,
                                         int32_t animType, bool fissionSwitchOpen,
                                         bool crossSwitchOpen, double withdrawBalance) {
      Dispatch(shareType, rewardType, rewardVal, animType, fissionSwitchOpen, crossSwitchOpen,
               withdrawBalance);
    });
  }
  return action;
}

void ShareMgr::RemoveShareListener(const ShareAction& action) {
  if (_shareCallbacks) std::erase(*_shareCallbacks, action);
}

void ShareMgr::Dispatch(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                        bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance) {
  if (!_shareCallbacks) return;
  // Listeners may add or remove others while they run, which would invalidate iteration over the
  // live vector. With the copy, one added during a report first hears the next report, and one
  // removed still gets this one.
  const std::vector<ShareAction> listeners = *_shareCallbacks;
  for (const ShareAction& listener : listeners) {
    try {
      listener(shareType, rewardType, rewardVal, animType, fissionSwitchOpen, crossSwitchOpen,
               withdrawBalance);
    } catch (const std::exception& e) {
      // A throwing listener is logged and the loop goes on, so the listeners after it still get
      // the report.
      log::Error(Util::ToLogMessage("ShareMgr", "share listener failed", e.what()));
    } catch (...) {
      log::Error(Util::ToLogMessage("ShareMgr", "share listener failed", "unknown exception"));
    }
  }
}

void ShareMgr::ResetForTesting() {
  _proxyFactory = nullptr;
  _share.reset();
  // Emptying the optional makes the next AddShareListener count as the first, so it registers with
  // the new proxy.
  _shareCallbacks.reset();
}

}  // namespace hd
