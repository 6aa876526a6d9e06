// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/reward_presenter.h"
#include "framework/util.h"
#include "game/config/game_core_config.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/log.h"
#include "platform/memory_settings_store.h"
#include "platform/settings_store.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"
#include "sdk/sdk_default_proxy.h"
#include "sdk/sdk_mgr.h"
#include "skinchip/skin_chip_presenter.h"

namespace hd::testing {

/// What the test SDK answers; changed by the test at any time.
struct SdkAnswers {
  bool networkOk = true;
  std::string mediaSource;
  std::string adSet;
  std::optional<std::string> region;
};

inline SdkAnswers& Answers() {
  static SdkAnswers answers;
  return answers;
}

/// One analytics event as sent, with owned texts.
struct SentEvent {
  std::string name;
  std::optional<std::string> ebk1;
  std::optional<std::string> ebk2;
  std::vector<std::pair<std::string, std::string>> expands;
};

inline std::vector<SentEvent>& SentEvents() {
  static std::vector<SentEvent> events;
  return events;
}

/// The off-device SDK with network, attribution and region under the test's control.
class AnswersSdk : public SdkDefaultProxy {
 public:
  AnswersSdk() : SdkDefaultProxy([] { return std::optional<std::string>("{\"version\":1}"); }) {}
  bool IsNetworkOk() override { return Answers().networkOk; }
  std::string GetMediaSource() override { return Answers().mediaSource; }
  std::string GetMediaSourceAdSet() override { return Answers().adSet; }
  std::optional<std::string> GetCurrentRegion() override { return Answers().region; }
};

/// A fresh game root on the manual clock with the built-in tuning, an empty save in a new
/// in-memory store and the test SDK. CTest runs each case in its own process; SetUp also
/// clears the shared state so a filtered in-process run starts from the same place.
class RedeemFixture : public ::testing::Test {
 public:
  static constexpr int64_t kNow = 1700000000;

  void SetUp() override {
    DeviceClock::SetManual(kNow);
    EngineRandom::Seed(20240611);
    Util::IsLog = false;
    Player::Instance().CheckInit();

    auto owned = std::make_unique<MemorySettingsStore>();
    store = owned.get();
    Prefs::Install(std::move(owned));

    Answers() = SdkAnswers{};
    SentEvents().clear();
    SdkMgr::Instance().ResetForTesting();
    SdkMgr::Instance().SetProxyFactory([] { return std::make_unique<AnswersSdk>(); });
    SdkMgr::Instance().OnGameInit();
    SdkDefaultProxy::SetStaticsSink([](const SdkStaticsEvent& e) {
      SentEvent sent{std::string(e.eventName), std::nullopt, std::nullopt, {}};
      if (e.ebk1) sent.ebk1 = std::string(*e.ebk1);
      if (e.ebk2) sent.ebk2 = std::string(*e.ebk2);
      if (e.expands != nullptr) sent.expands = *e.expands;
      SentEvents().push_back(std::move(sent));
    });

    UseConfig(GameCoreConfig::BuiltIn());
    Player::gameSdkData() = GameSdkData{};
    DiamondIconManager::ResetForTesting();
    for (const auto& option : SDataManager::options()) {
      option->ResetData();
      option->isDirty = false;
    }
    Player::Instance().OnTimeUpdate(kNow);
    RedeemPresenter::testHookAfterDebit = nullptr;
    redeem = Player::redeem;
    reward = Player::reward;
    skinChip = Player::skinChip;
    // Bound again: an earlier test of this process may have replaced the records.
    reward->OnInit();
    skinChip->OnInit();
    NewPlayer();
  }

  void TearDown() override {
    Util::IsLog = false;
    RedeemPresenter::testHookAfterDebit = nullptr;
    SdkDefaultProxy::SetStaticsSink({});
    log::SetSink({});
  }

  /// Puts `config` in force under a sub-version of its own (`subVersion` when given), as
  /// every new tuning document has: derived caches follow the sub-version.
  static void UseConfig(const GameCoreConfig& config,
                        std::optional<int32_t> subVersion = std::nullopt) {
    static int32_t nextSubVersion = 1000;
    auto inForce = std::make_shared<GameCoreConfig>(config);
    inForce->subVersion = subVersion.value_or(nextSubVersion++);
    JsonMeta::instance().coreConfig = std::move(inForce);
  }
  /// A document whose redeem catalogue is `list`.
  static void UseRedeemList(std::vector<RedeemEntry> list,
                            std::optional<int32_t> subVersion = std::nullopt) {
    GameCoreConfig config = GameCoreConfig::BuiltIn();
    RedeemConfig redeemConfig;
    redeemConfig.redeemList = std::move(list);
    config.redeemConfig = redeemConfig;
    UseConfig(config, subVersion);
  }

  static RedeemData& redeemData() { return DataManager::instance().redeemDataOption->data; }
  static GameData& gameData() { return DataManager::instance().gameDataOption->data; }
  static SkinChipData& skinChipData() { return DataManager::instance().skinChipDataOption->data; }
  static ISDataOption& redeemOption() { return *DataManager::instance().redeemDataOption; }

  /// Started without the newcomer reward: OnInit puts the player in the choose regime.
  void NewPlayer() {
    redeemData() = RedeemData{};
    redeem->OnInit();
  }
  /// Claimed the newcomer reward before partner games could be chosen.
  void OldPlayer() {
    redeemData() = RedeemData{};
    redeemData().isReceiveGuideVal = true;
    redeem->OnInit();
  }
  /// An install attributed to the test network with this ad-set name.
  static void AttributedInstall(std::string adSet) {
    Answers().mediaSource = "BrightReach_int";
    Answers().adSet = std::move(adSet);
  }

  std::string Setting(std::string_view key) const { return store->GetString(key, "<unset>"); }

  MemorySettingsStore* store = nullptr;
  RedeemPresenter* redeem = nullptr;
  RewardPresenter* reward = nullptr;
  SkinChipPresenter* skinChip = nullptr;
};

}  // namespace hd::testing
