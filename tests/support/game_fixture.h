// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_scene_ports.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/log.h"
#include "sdk/ad_presenter.h"
#include "sdk/analytics_log.h"
#include "sdk/game_tag_helper.h"
#include "sdk/sdk_default_proxy.h"
#include "sdk/sdk_mgr.h"

namespace hd::testing {

/// The off-device SDK, recording what the game asks of it in one shared log:
/// "LoadAd:1201", "LoadRewardAd:1401", "Load2ShowAd:1201:ext_key1,fl_2#",
/// "Load2ShowRewardAd:1401:ext_key1,ji_1#", "Statics512:c_index:eb_key1,5#".
class RecordingSdk : public SdkDefaultProxy {
 public:
  explicit RecordingSdk(std::vector<std::string>* log)
      : SdkDefaultProxy([] { return std::optional<std::string>("{\"version\":1}"); }), _log(log) {}

  bool GetLogSwitch() override { return false; }
  std::string GetAbContent(const std::string& name) override {
    auto it = abContents.find(name);
    return it != abContents.end() ? it->second : std::string();
  }
  void LoadAd(int32_t position) override { _log->push_back("LoadAd:" + std::to_string(position)); }
  void LoadRewardAd(int32_t position) override {
    _log->push_back("LoadRewardAd:" + std::to_string(position));
  }
  bool Load2ShowAd(int32_t position, const SdkStaticsBean* bean,
                   std::function<void()> sdkCallback) override {
    _log->push_back("Load2ShowAd:" + std::to_string(position) + ":" + BeanText(bean));
    if (showAnswer && sdkCallback) sdkCallback();
    return showAnswer;
  }
  bool ShowOpenAd(int32_t position, const SdkStaticsBean* bean,
                  std::function<void()> sdkCallback) override {
    _log->push_back("ShowOpenAd:" + std::to_string(position) + ":" + BeanText(bean) +
                    (sdkCallback ? ":with completion" : ""));
    return false;
  }
  void AdPageShow(int32_t position, const SdkStaticsBean* bean) override {
    _log->push_back("AdPageShow:" + std::to_string(position) + ":" + BeanText(bean));
  }
  void AdPageClick(int32_t position, const SdkStaticsBean* bean) override {
    _log->push_back("AdPageClick:" + std::to_string(position) + ":" + BeanText(bean));
  }
  void Load2ShowRewardAd(int32_t position, const SdkStaticsBean* bean,
                         std::function<void()> sdkCallback) override {
    _log->push_back("Load2ShowRewardAd:" + std::to_string(position) + ":" + BeanText(bean));
    // As off the phone: at once, or on the advert stage when one is installed.
    if (grantReward) SdkDefaultProxy::Load2ShowRewardAd(position, bean, std::move(sdkCallback));
  }
  void Statics512(const std::string& name, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override {
    _log->push_back("Statics512:" + name + ":" +
                    SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands));
    SdkDefaultProxy::Statics512(name, ebk1, ebk2, expands);
  }
  void Statics513(const std::string& name, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override {
    _log->push_back("Statics513:" + name + ":" +
                    SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands));
    SdkDefaultProxy::Statics513(name, ebk1, ebk2, expands);
  }

  std::map<std::string, std::string> abContents;
  bool showAnswer = true;
  bool grantReward = true;

 private:
  static std::string BeanText(const SdkStaticsBean* bean) {
    return bean != nullptr ? bean->Convert2String() : "";
  }
  std::vector<std::string>* _log;
};

/// The scene side of the game presenter, recording its calls into the same shared log:
/// "scene.FeverTime", "scene.PlayMusic:篮球BGM", "shoot.Enlarge:on".
class RecordingScene : public IFeverScene, public IShootScene {
 public:
  explicit RecordingScene(std::vector<std::string>* log) : _log(log) {}
  void FeverTime() override { _log->push_back("scene.FeverTime"); }
  void LightFeverHoles() override { _log->push_back("scene.LightFeverHoles"); }
  void RestoreHoles() override { _log->push_back("scene.RestoreHoles"); }
  void PauseBanditSound() override { _log->push_back("scene.PauseBanditSound"); }
  void PlayMusic(std::string_view clip) override {
    _log->push_back("scene.PlayMusic:" + std::string(clip));
  }
  void Enlarge(bool on) override { _log->push_back(on ? "shoot.Enlarge:on" : "shoot.Enlarge:off"); }

 private:
  std::vector<std::string>* _log;
};

/// A fresh game root on a manual clock (12:00 UTC, time zone UTC), the SDK started over a
/// RecordingSdk, and the recording scene installed. The root and its presenters are process
/// singletons, made fresh for every test by ResetProcessState (support/process_state.h, run
/// by test_main.cpp before and after each test).
///
/// After SetUp the first day has begun and the clock is running; the new-player ball gift is
/// still pending, as on a first run.
class GameFixture : public ::testing::Test {
 protected:
  /// 2023-11-15 12:00:00 UTC.
  static constexpr int64_t kStartTime = 1700049600;

  void SetUp() override {
    DeviceClock::SetUtcOffsetSeconds(0);
    DeviceClock::SetManual(kStartTime);
    auto owned = std::make_unique<RecordingSdk>(&log);
    sdk = owned.get();
    pending = std::move(owned);
    SdkMgr::Instance().SetProxyFactory([this] { return std::move(pending); });
    Player::Instance().CheckInit();
    GameScenePorts::SetFever(&scene);
    GameScenePorts::SetShoot(&scene);
    AdvanceSeconds(2);
    log.clear();
  }

  void TearDown() override {
    GameScenePorts::SetFever(nullptr);
    GameScenePorts::SetShoot(nullptr);
    AnalyticsLog::Close();
    log::SetSink({});
  }

  /// Frames of `dt` seconds (the manual device clock follows) for `seconds` of game time.
  /// 1 s frames give exactly one second tick each; use 0.1 s or shorter for the 0.1 s
  /// countdowns.
  void AdvanceSeconds(double seconds, float dt = 1.0f) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i)
      driver.Step(dt);
  }
  /// The app was away for `seconds`: the clock jumps and the next time response delivers it.
  void JumpSeconds(int64_t seconds) {
    DeviceClock::AdvanceManual(static_cast<double>(seconds));
    Player::Instance().ResponseServerTime(DeviceClock::NowSeconds());
  }
  /// Jumps to one second past the next local midnight (a new day begins).
  void JumpToNextDay() {
    const int64_t now = SPlayer::curTime();
    JumpSeconds(SDateManager::GetNextNewDayWithLocalTime(now) - now + 1);
  }

  GamePresenter& game() { return *Player::game; }
  AdPresenter& ad() { return *Player::ad; }
  GameData& data() { return *Player::game->_data; }
  /// The shared log entries starting with `prefix`.
  std::vector<std::string> LogOf(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
      if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> log;
  RecordingScene scene{&log};
  FrameDriver driver;
  /// Owned by SdkMgr once the SDK started.
  RecordingSdk* sdk = nullptr;

 private:
  std::unique_ptr<ISdk> pending;
};

}  // namespace hd::testing
