// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "economy/reward_presenter.h"
#include "framework/s_data_manager.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/screen_registry.h"
#include "framework/ui_path.h"
#include "game/config/game_core_config.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_root.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"
#include "sdk/sdk_default_proxy.h"
#include "ui/ui_fixture.h"

namespace hd::testing {

/// The UI fixture's SDK with the install's attribution under the test's control.
class AttributionSdk : public LoadingSdk {
 public:
  AttributionSdk(std::vector<std::string>* log, const std::string* mediaSource,
                 const std::string* adSet)
      : LoadingSdk(log), _mediaSource(mediaSource), _adSet(adSet) {}
  std::string GetMediaSource() override { return *_mediaSource; }
  std::string GetMediaSourceAdSet() override { return *_adSet; }

 private:
  const std::string* _mediaSource;
  const std::string* _adSet;
};

/// The real HUD on a fresh save, with a recording "BigTips" in the screen registry (the toast
/// codes asked for land in `tips`) and the network up. Real money starts hidden, as the test
/// SDK's switches say, so nothing of the introduction opens until a test turns it on.
class RedeemUiFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A new SDK each test (an earlier test's one would log into a vector that is gone).
    SdkMgr::Instance().ResetForTesting();
    SdkMgr::Instance().SetProxyFactory(
        [this] { return std::make_unique<AttributionSdk>(&log, &mediaSource, &adSet); });
    if (SPlayer::s_player()) SdkMgr::Instance().OnGameInit();
    SdkDefaultProxy::SetNetworkOk(true);
    _savedTips = ScreenRegistry::instance().Remove("BigTips");
    ScreenRegistry::instance().Add("BigTips", [this](const EventArgs& args) {
      tips.push_back(Util::TryGetArgs<ResultCode>(args, 0, ResultCode::Error));
    });
    // An earlier test of this process may have left a save and switches behind.
    Player::gameSdkData() = GameSdkData{};
    DiamondIconManager::ResetForTesting();
    if (Player::redeem != nullptr) {
      for (const auto& option : SDataManager::options()) {
        option->ResetData();
        option->isDirty = false;
      }
      Player::reward->OnInit();
      Player::redeem->OnInit();
    }
    BeforeMainScene();
    EnterMainScene();
    _config = JsonMeta::instance().coreConfig;
    redeem = Player::redeem;
    reward = Player::reward;
  }
  void TearDown() override {
    SdkDefaultProxy::SetNetworkOk(true);
    ScreenRegistry::instance().Remove("BigTips");
    if (_savedTips) ScreenRegistry::instance().Add("BigTips", std::move(_savedTips));
    if (_config) JsonMeta::instance().coreConfig = _config;
    UiFixture::TearDown();
    // Dialogs still open belong to the UI just torn down.
    SDialogManager::ResetForTests();
  }

  /// Runs before the HUD starts (an install's attribution is read once, at start).
  virtual void BeforeMainScene() {}
  /// Turns the money switch on or off as an SDK sync would.
  static void ShowRealMoney(bool on) {
    GameSdkData data = Player::gameSdkData();
    data.openMoney = on;
    Player::Instance().UpdateGameSDKData(data);
  }
  /// A player who has been through the whole introduction.
  void Veteran() {
    redeem->SubmitSelection(static_cast<int32_t>(RedeemGameType::FF));
    redeem->SetIsReceiveGuideVal(true);
    redeem->SetGuideId(2005);
  }
  /// Puts a document with the built-in tuning and this catalogue in force.
  static void UseRedeemList(std::vector<RedeemEntry> list) {
    static int32_t subVersion = 5000;
    auto config = std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn());
    RedeemConfig redeemConfig;
    redeemConfig.redeemList = std::move(list);
    config->redeemConfig = redeemConfig;
    config->subVersion = subVersion++;
    JsonMeta::instance().coreConfig = std::move(config);
  }
  /// A tap on the object at `path` below the UI root (`#N` picks a child by position).
  static bool Tap(std::string_view path) {
    GObject* obj = UiPath::Find(GRoot::inst(), path);
    return obj != nullptr && GRoot::inst()->Click(obj);
  }
  template <typename T>
  static T* Dialog() {
    return SDialogManager::instance().GetDialog<T>();
  }
  /// The page shown by `controller` of the component at `path` below the UI root.
  static std::string Page(std::string_view path, std::string_view controller) {
    auto* com = dynamic_cast<GComponent*>(At(path));
    Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
    return c != nullptr ? c->selectedPage() : "<no " + std::string(controller) + ">";
  }

  /// The install's attribution as the SDK reports it (set in BeforeMainScene).
  std::string mediaSource;
  std::string adSet;
  std::vector<ResultCode> tips;
  RedeemPresenter* redeem = nullptr;
  RewardPresenter* reward = nullptr;

 private:
  ScreenRegistry::Opener _savedTips;
  std::shared_ptr<GameCoreConfig> _config;
};

/// "RedeemDialog.RedeemDialog.rest": a path below an open dialog's content from the UI root.
inline std::string InDialog(std::string_view dialogClass, std::string_view rest) {
  std::string path(dialogClass);
  path.append(".").append(dialogClass);
  if (!rest.empty()) path.append(".").append(rest);
  return path;
}

}  // namespace hd::testing
