#include "game_session.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "framework/s_data_manager.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/audio/audio_backend.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/scene/scene_loader.h"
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

GameSession StartGameSession(const AppOptions& options, SessionKind kind) {
  GameSession session;
  session.kind = kind;
  session.seed = options.seed.value_or(std::random_device{}());
  EngineRandom::Seed(session.seed);

  // Headless time follows the frames, not the wall: a session of hours runs in seconds. A
  // window follows the wall, except for scripted runs, which must repeat exactly.
  const bool manualClock =
      kind == SessionKind::Headless || options.startTime.has_value() || options.frames.has_value();
  if (manualClock) DeviceClock::SetManual(options.startTime.value_or(DeviceClock::NowSeconds()));
  InstallStore(options);

  if (kind == SessionKind::Headless) {
    // Headless runs are never heard: sounds go to the recording silent backend.
    SAudioManager::SetBackendFactory(
        [] { return audio::CreateAudioBackend(audio::DefaultSoundDir(), /*forceSilent=*/true); });
  }
  // The window keeps the default factory: the SDL2_mixer device when it opens, else silence.

  Player::Instance().CheckInit();

  const LoadResult scene = SceneLoader::LoadScene("main");
  if (!scene.ok) {
    // The root still runs without its scene; the error names the file and the problem.
    log::Error("Session: the main scene did not load: " + scene.error);
  }
  return session;
}

void EndGameSession() {
  DataManager::instance().SaveAllDataNow();
  SDataManager::FlushIfNeeded();
}

void PrintSessionSummary(const AppOptions& options, const GameSession& session,
                         const FrameDriver& driver, std::FILE* out) {
  const char* mode = session.kind == SessionKind::Headless ? "headless" : "window";
  if (options.json) {
    nlohmann::json summary = {
        {"frames", driver.framesRun()},
        {"gameSeconds", driver.gameSeconds()},
        {"seed", session.seed},
        {"coreVersion", CoreVersion()},
        {"sdk", std::string(SdkMgr::Instance().ProxyName())},
        {"redeem", RedeemSummaryJson()},
        {"skinChips", SkinChipSummaryJson()},
    };
    std::fprintf(out, "%s\n", summary.dump().c_str());
  } else {
    std::fprintf(out, "hoopdrop %s: %lld frames, %.2f game seconds, seed %llu\n", mode,
                 static_cast<long long>(driver.framesRun()), driver.gameSeconds(),
                 static_cast<unsigned long long>(session.seed));
  }
}

}  // namespace hd::app
