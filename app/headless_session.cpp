#include "headless_session.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "economy/reward_presenter.h"
#include "framework/s_data_manager.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/ball_data.h"
#include "gameplay/game_presenter.h"
#include "gameplay/play_stats.h"
#include "gameplay/scene_manager_x.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "platform/ui/g_root.h"
#include "redeem/redeem_summary.h"
#include "sdk/sdk_mgr.h"
#include "skinchip/skin_chip_summary.h"
#include "ui/s_audio_manager.h"
#include "ui/ui_bootstrap.h"

namespace hd::app {
namespace {

void InstallStore(const AppOptions& options) {
  std::optional<std::filesystem::path> overrideDir;
  if (!options.dataDir.empty()) overrideDir = options.dataDir;
  Prefs::Install(OpenGameSettingsStore(overrideDir));
}

nlohmann::json Outcomes(const std::array<int64_t, 3>& counts) {
  return {
      {"perfect", counts[kShotPerfect]}, {"good", counts[kShotGood]}, {"miss", counts[kShotMiss]}};
}

/// What an autoplay run did, for the summary line.
nlohmann::json AutoplaySummary(const AutoplayBot& bot) {
  const PlayStats& stats = PlayStats::Current();
  // Rows drawn miss, perfect, good; columns confirmed in the same order.
  nlohmann::json confusion = nlohmann::json::array();
  for (const auto& row : stats.confusion)
    confusion.push_back(row);
  return {
      {"throws", stats.throws},
      {"drawn", Outcomes(stats.drawn)},
      {"confirmed", Outcomes(stats.confirmed)},
      {"confusion", confusion},
      {"gold", Player::reward->gold()},
      {"diamond", Player::reward->atomDiamond()},
      {"balls", Player::game->BasketBallCnt()},
      {"fevers", stats.fevers},
      {"spinsStarted", bot.spinsStarted()},
      {"dropBallsSpawned", stats.dropBallsSpawned},
      {"dropBallsEnded", stats.dropBallsEnded},
      {"videoRefills", bot.videoRefills()},
      {"ledger", {{"gold", stats.ledgerGold}, {"diamond", stats.ledgerAtoms}}},
      {"maxThrownSeconds", stats.maxThrownSeconds},
      {"maxDropSeconds", stats.maxDropSeconds},
      {"caught", {{"thrown", stats.thrownCaught}, {"drop", stats.dropCaught}}},
      {"timedOut", {{"thrown", stats.thrownTimedOut}, {"drop", stats.dropTimedOut}}},
  };
}

nlohmann::json CoreVersion() {
  const GameCoreConfig& config = *JsonMeta::instance().coreConfig;
  return nlohmann::json::array({config.version, config.subVersion, config.minSubVersion});
}

}  // namespace

int RunHeadless(const AppOptions& options) {
  const uint64_t seed = options.seed.value_or(std::random_device{}());
  EngineRandom::Seed(seed);
  // Headless time follows the frames, not the wall: a session of hours runs in seconds.
  DeviceClock::SetManual(options.startTime.value_or(DeviceClock::NowSeconds()));
  InstallStore(options);

  // Headless runs are never heard: sounds go to the recording silent backend.
  SAudioManager::SetBackendFactory(
      [] { return audio::CreateAudioBackend(audio::DefaultSoundDir(), /*forceSilent=*/true); });

  // The app starts on the loading screen, which initialises the root; after its minimum time
  // (15 s on a first start, 3 s later) the main scene and its HUD replace it.
  AutoplayBot bot;
  bool sceneFailed = false;
  if (options.autoplay) PlayStats::Reset();
  UiBootstrap::onMainSceneReady = [&] {
    if (SceneManagerX::Instance() == nullptr) sceneFailed = true;
    if (options.autoplay && !sceneFailed)
      bot.Begin({options.startDiamondRatio, options.startBalls});
  };
  UiBootstrap::CreateLoadingScreen();

  FrameDriver driver;
  const float dt = options.frameDelta;
  int64_t frames = 60;
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    frames = static_cast<int64_t>(std::llround(*options.seconds / dt));
  }
  for (int64_t i = 0; i < frames && !sceneFailed; ++i) {
    driver.Step(dt);
    if (options.autoplay) bot.Tick();
  }
  if (sceneFailed) {
    std::fprintf(stderr, "hoopdrop: the main scene did not load\n");
    return 2;
  }

  // A clean end keeps everything the session changed.
  DataManager::instance().SaveAllDataNow();
  SDataManager::FlushIfNeeded();

  if (options.json) {
    nlohmann::json summary = {
        {"frames", driver.framesRun()},
        {"gameSeconds", driver.gameSeconds()},
        {"seed", seed},
        {"coreVersion", CoreVersion()},
        {"sdk", std::string(SdkMgr::Instance().ProxyName())},
        {"redeem", RedeemSummaryJson()},
        {"skinChips", SkinChipSummaryJson()},
    };
    if (options.autoplay) summary.update(AutoplaySummary(bot));
    std::printf("%s\n", summary.dump().c_str());
  } else {
    std::printf("hoopdrop headless: %lld frames, %.2f game seconds, seed %llu\n",
                static_cast<long long>(driver.framesRun()), driver.gameSeconds(),
                static_cast<unsigned long long>(seed));
  }
  // The screens go before the process's static managers (tweens, UI packages) they use.
  Scene::Instance().Clear();
  GRoot::Destroy();
  return 0;
}

}  // namespace hd::app
