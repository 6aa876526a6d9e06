#include "headless_session.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "framework/s_data_manager.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "redeem/redeem_summary.h"
#include "sdk/sdk_mgr.h"
#include "skinchip/skin_chip_summary.h"
#include "ui/s_audio_manager.h"

namespace hd::app {
namespace {

void InstallStore(const AppOptions& options) {
  std::optional<std::filesystem::path> overrideDir;
  if (!options.dataDir.empty()) overrideDir = options.dataDir;
  Prefs::Install(OpenGameSettingsStore(overrideDir));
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

  Player& root = Player::Instance();
  root.CheckInit();

  FrameDriver driver;
  const float dt = options.frameDelta;
  int64_t frames = 60;
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    frames = static_cast<int64_t>(std::llround(*options.seconds / dt));
  }
  for (int64_t i = 0; i < frames; ++i)
    driver.Step(dt);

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
    std::printf("%s\n", summary.dump().c_str());
  } else {
    std::printf("hoopdrop headless: %lld frames, %.2f game seconds, seed %llu\n",
                static_cast<long long>(driver.framesRun()), driver.gameSeconds(),
                static_cast<unsigned long long>(seed));
  }
  return 0;
}

}  // namespace hd::app
