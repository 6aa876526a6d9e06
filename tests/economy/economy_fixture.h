// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/bag_presenter.h"
#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "game/config/game_core_config.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/engine_random.h"

namespace hd::testing {

/// A fresh game root on the manual clock with the built-in tuning and an empty save. CTest runs
/// each case in its own process; SetUp also clears the shared state so a filtered in-process run
/// starts from the same place.
class EconomyFixture : public ::testing::Test {
 protected:
  /// Smallest built-in targets: 100000 whole diamonds, 2000000 gold.
  static constexpr int64_t kDiamondTarget = 100000;
  static constexpr int64_t kGoldTarget = 2000000;

  void SetUp() override {
    DeviceClock::SetManual(1700000000);
    EngineRandom::Seed(20240607);
    Player::Instance().CheckInit();
    // Start-up takes both switches from the SDK (on off-device); each test chooses its own.
    Util::IsLog = false;
    Util::IsTestMode = false;
    UseConfig(GameCoreConfig::BuiltIn());
    reward = Player::reward;
    calc = Player::calc;
    bag = Player::bag;
    gameData() = GameData{};
    reward->SetDelayAddGold(0);
    reward->SetDelayAddAtomDiamond(0);
    calc->testNextWinType = -1;
    Player::gameSdkData() = GameSdkData{};
    CalculatePresenter::SetSkinChipOffSource(nullptr);
  }

  void TearDown() override {
    Util::IsLog = false;
    Util::IsTestMode = false;
    CalculatePresenter::SetSkinChipOffSource(nullptr);
    RewardPresenter::SetAnalytics(nullptr);
  }

  static void UseConfig(const GameCoreConfig& config) {
    JsonMeta::instance().coreConfig = std::make_shared<GameCoreConfig>(config);
  }
  static GameData& gameData() { return DataManager::instance().gameDataOption->data; }

  /// Puts the diamond balance at `ratio` of the built-in target (whole diamonds = ratio / 10,
  /// so ratios are exact to a tenth).
  void SetDiamondRatio(double ratio) {
    reward->SetDiamond(static_cast<int64_t>(ratio * kDiamondTarget / 10000.0 + 0.5));
  }
  /// Gold = ratio × 200: exact to 1/200 of a ratio step.
  void SetGoldRatio(double ratio) {
    reward->SetGold(static_cast<int64_t>(ratio * kGoldTarget / 10000.0 + 0.5));
  }

  /// Whole frames of game time through the frame driver (timers, presenters, saves).
  void AdvanceSeconds(double seconds) {
    const float dt = 1.0f / 60.0f;
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i)
      driver.Step(dt);
  }

  RewardPresenter* reward = nullptr;
  CalculatePresenter* calc = nullptr;
  BagPresenter* bag = nullptr;
  FrameDriver driver;
};

/// Records the currency events in order with the balances seen at that moment.
struct RewardRecorder {
  struct Entry {
    RewardPresenter::EventType event;
    int64_t gold;
    int64_t atoms;
    int64_t cash;
    bool operator==(const Entry&) const = default;
  };

  explicit RewardRecorder(RewardPresenter& presenter) : reward(presenter) {
    auto& l = reward.listener;
    using E = RewardPresenter::EventType;
    l.OnGoldUpdate(this, [this] { Record(E::OnGoldChanged); });
    l.OnDiamondChanged(this, [this] { Record(E::OnDiamondChanged); });
    l.OnCashChanged(this, [this] { Record(E::OnCashChanged); });
    l.OnShowGoldFlyEffect(this, [this] { Record(E::OnShowGoldFlyEffect); });
    l.ShowCashRewardEffect(this, [this] { Record(E::ShowCashRewardEffect); });
    l.OnShowDiamondFlyEffect(this, [this] { Record(E::OnShowDiamondFlyEffect); });
    l.OnGoldNumberRoll(this, [this] { Record(E::OnGoldNumberRoll); });
    l.OnDiamondNumberRoll(this, [this] { Record(E::OnDiamondNumberRoll); });
  }
  ~RewardRecorder() { reward.listener.Remove(this); }
  RewardRecorder(const RewardRecorder&) = delete;
  RewardRecorder& operator=(const RewardRecorder&) = delete;

  void Record(RewardPresenter::EventType event) {
    entries.push_back({event, reward.gold(), reward.atomDiamond(), reward.cash()});
  }
  std::vector<RewardPresenter::EventType> events() const {
    std::vector<RewardPresenter::EventType> out;
    for (const Entry& e : entries)
      out.push_back(e.event);
    return out;
  }

  RewardPresenter& reward;
  std::vector<Entry> entries;
};

}  // namespace hd::testing
