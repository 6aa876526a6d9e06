// SPDX-License-Identifier: MIT
#include "game_session.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "economy/reward_presenter.h"
#include "exit_codes.h"
#include "framework/s_data_manager.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/ball_data.h"
#include "gameplay/game_presenter.h"
#include "gameplay/play_stats.h"
#include "gameplay/scene_manager_x.h"
#include "minigames/slot_view_config.h"
#include "platform/audio/audio_backend.h"
#include "platform/data_dir_lock.h"
#include "platform/data_paths.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/engine_random.h"
#include "platform/memory_settings_store.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "redeem/redeem_summary.h"
#include "sdk/game_tag_helper.h"
#include "sdk/sdk_mgr.h"
#include "services/language_mgr.h"
#include "services/s_audio_manager.h"
#include "skinchip/skin_chip_summary.h"
#include "ui/ui_bootstrap.h"

namespace hd::app {
namespace {

/// Opens the save the run plays on. A data directory that cannot be used stops the run
/// (kExitDataDir), unless --in-memory asked for no save at all; a save that exists stops a run
/// with --start-* options (kExitUsage) unless --force.
int InstallStore(const AppOptions& options, GameSession& session) {
  if (options.inMemory) {
    Prefs::Install(std::make_unique<MemorySettingsStore>());
    return kExitOk;
  }
  std::optional<std::filesystem::path> overrideDir;
  if (!options.dataDir.empty()) overrideDir = options.dataDir;
  const std::filesystem::path dir = DataPaths::ResolveDataDir(overrideDir);
  std::string error;
  if (dir.empty()) error = "no home folder to keep it in";
  if (error.empty()) DataPaths::EnsureDirectory(dir, error);
  if (error.empty()) {
    // One game per data directory, and nothing in it read or written before the lock is held:
    // two games would each keep their own copy of the records and overwrite the other's.
    DataDirLock::Result lock = DataDirLock::Acquire(dir);
    if (lock.status == DataDirLock::Status::InUse) {
      std::fprintf(stderr, "hoopdrop: %s\n", lock.error.c_str());
      return kExitAlreadyRunning;
    }
    if (lock.status != DataDirLock::Status::Held) error = lock.error;
    session.dataDirLock = std::move(lock.lock);
  }
  std::unique_ptr<SqliteSettingsStore> store;
  if (error.empty()) {
    store = std::make_unique<SqliteSettingsStore>(DataPaths::SettingsFile(dir));
    if (!store->isPersistent()) error = store->openError();
  }
  if (!error.empty()) {
    std::fprintf(stderr,
                 "hoopdrop: the data directory %s cannot be used: %s (--in-memory plays "
                 "without one)\n",
                 dir.string().c_str(), error.c_str());
    return kExitDataDir;
  }
  const bool startOptions = options.startBalls || options.startDiamondRatio;
  if (startOptions && !store->Entries().empty()) {
    if (!options.force) {
      std::fprintf(stderr,
                   "hoopdrop: --start-* would replace the save in %s; add --force to "
                   "replace it (see hoopdrop --help)\n",
                   dir.string().c_str());
      return kExitUsage;
    }
    store->DeleteAll();
    store->Flush();
  }
  session.store = store.get();
  Prefs::Install(std::move(store));
  return kExitOk;
}

nlohmann::json Outcomes(const std::array<int64_t, 3>& counts) {
  return {
      {"perfect", counts[kShotPerfect]}, {"good", counts[kShotGood]}, {"miss", counts[kShotMiss]}};
}

/// Slot results by SlotWinType name ("None" for losses); results that never came are left out.
nlohmann::json SlotWins(const PlayStats& stats) {
  nlohmann::json wins = nlohmann::json::object();
  for (size_t id = 0; id < stats.slotWins.size(); ++id) {
    if (stats.slotWins[id] > 0)
      wins[std::string(SlotViewConfig::nameList()[id])] = stats.slotWins[id];
  }
  return wins;
}

/// What was played, for the summary line: throws, outcomes, pay-outs and the ledger of hole
/// hits, whether a player or the autoplay threw.
nlohmann::json PlaySummary() {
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
      {"dropBallsSpawned", stats.dropBallsSpawned},
      {"dropBallsEnded", stats.dropBallsEnded},
      {"holeHits", stats.holeHits},
      {"ledger", {{"gold", stats.ledgerGold}, {"diamond", stats.ledgerAtoms}}},
      {"spinsFinished", stats.spinsFinished},
      {"slotWins", SlotWins(stats)},
      {"feverRewards", {{"paid", stats.feverRewardsPaid}, {"doubled", stats.feverRewardsDoubled}}},
      {"dialogs", SDialogManager::instance().openCounts()},
      {"maxThrownSeconds", stats.maxThrownSeconds},
      {"maxDropSeconds", stats.maxDropSeconds},
      {"caught", {{"thrown", stats.thrownCaught}, {"drop", stats.dropCaught}}},
      {"timedOut", {{"thrown", stats.thrownTimedOut}, {"drop", stats.dropTimedOut}}},
  };
}

/// What only the autoplay counts (the screens it met are the summary's "dialogs": every
/// opening, by class name).
nlohmann::json AutoplaySummary(const AutoplayBot& bot) {
  return {{"spinsStarted", bot.spinsStarted()},
          {"videoRefills", bot.videoRefills()},
          {"dialogTaps", bot.dialogTaps()},
          {"hudVisits", bot.visits()}};
}

GObject* FindVisible(const GComponent& parent, std::string_view name) {
  const auto& children = parent.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GObject* child = it->get();
    if (!child->visible()) continue;
    if (child->name() == name) return child;
    if (const auto* com = child->As<GComponent>()) {
      if (GObject* found = FindVisible(*com, name)) return found;
    }
  }
  return nullptr;
}

nlohmann::json CoreVersion() {
  const GameCoreConfig& config = *JsonMeta::instance().coreConfig;
  return nlohmann::json::array({config.version, config.subVersion, config.minSubVersion});
}

}  // namespace

GObject* FindShootArea() {
  GRoot* root = GRoot::instIfExists();
  return root != nullptr ? FindVisible(*root, "Shoot") : nullptr;
}

GameSession::GameSession() = default;
GameSession::~GameSession() = default;
GameSession::GameSession(GameSession&&) noexcept = default;
GameSession& GameSession::operator=(GameSession&&) noexcept = default;

bool StartGameSession(const AppOptions& options, SessionKind kind, GameSession& session) {
  session.kind = kind;
  session.seed = options.seed.value_or(std::random_device{}());
  EngineRandom::Seed(session.seed);

  // Headless time follows the frames, not the wall: a session of hours runs in seconds. A
  // window follows the wall, except for scripted runs, which must repeat exactly.
  const bool manualClock =
      kind == SessionKind::Headless || options.startTime.has_value() || options.frames.has_value();
  if (manualClock) {
    session.startTime = options.startTime.value_or(DeviceClock::NowSeconds());
    DeviceClock::SetManual(*session.startTime);
  }
  session.exitCode = InstallStore(options, session);
  if (session.exitCode != kExitOk) return false;
  if (!options.language.empty()) {
    // Asked for by name: a code the language table does not have is a usage error.
    if (!LanguageMgr::Instance().IsSupported(options.language)) {
      std::fprintf(stderr, "hoopdrop: --language: no texts for \"%s\" (see hoopdrop --help)\n",
                   options.language.c_str());
      session.exitCode = kExitUsage;
      return false;
    }
    LanguageMgr::SetCurLanguageKey(options.language);
  }
  Util::ForcedTestMode = options.testMode;

  if (kind == SessionKind::Headless) {
    // Headless runs are never heard: sounds go to the recording silent backend.
    SAudioManager::SetBackendFactory(
        [] { return audio::CreateAudioBackend(audio::DefaultSoundDir(), /*forceSilent=*/true); });
  }
  // The window keeps the default factory: the SDL2_mixer device when it opens, else silence.

  // The app starts on the loading screen, which initialises the root; after its minimum time
  // (15 s on a first start, 3 s later) the main scene and its HUD replace it. The bot starts
  // playing once the scene is there.
  PlayStats::Reset();
  if (options.autoplay) {
    session.bot = std::make_unique<AutoplayBot>();
    // Headless the bot taps the HUD's shoot area through the UI tree's own touch handling; the
    // window replaces this with real mouse events. Both take the path a player's tap takes.
    session.bot->SetShooter([] {
      if (GObject* shoot = FindShootArea()) GRoot::inst()->Click(shoot);
    });
  }
  GameSession* live = &session;
  const AutoplayOptions start{options.startDiamondRatio, options.startBalls};
  // The SDK's network time, once it has one, is the day clock's source: the device clock can be
  // turned back by the player, the network time cannot.
  SPlayer::SetNetworkTimeSource([] { return GameTagHelper::instance().GetCurrentNtpTime(); });
  UiBootstrap::onMainSceneReady = [live, start] {
    if (SceneManagerX::Instance() == nullptr) {
      live->sceneFailed = true;
      return;
    }
    live->sceneLoaded = true;
    if (live->bot) live->bot->Begin(start);
  };
  UiBootstrap::CreateLoadingScreen();
  return true;
}

bool EndGameSession(GameSession& session) {
  DataManager::instance().SaveAllDataNow();
  SDataManager::FlushIfNeeded();
  if (session.store == nullptr) return true;
  // Whatever is still pending (the last flush failed, or came before the last changes) gets
  // one more try; only a store with nothing left pending has saved the run.
  if (session.store->pendingCount() > 0) session.store->Flush();
  if (session.store->pendingCount() == 0) return true;
  std::fprintf(stderr,
               "hoopdrop: the last save did not reach %s (%zu changes not written; see the "
               "error above)\n",
               session.store->path().c_str(), session.store->pendingCount());
  return false;
}

void CloseGameSession(GameSession& session) {
  std::fflush(stdout);
  Scene::Instance().Clear();
  GRoot::Destroy();
  // The store stays installed (static singletons may still read it at exit); the lock goes
  // with the process.
  session.store = nullptr;
}

void PrintSessionSummary(const AppOptions& options, const GameSession& session,
                         const FrameDriver& driver, std::FILE* out) {
  const char* mode = session.kind == SessionKind::Headless ? "headless" : "window";
  if (options.json) {
    nlohmann::json summary = {
        {"frames", driver.framesRun()},
        {"gameSeconds", driver.gameSeconds()},
        {"seed", session.seed},
        {"startTime", session.startTime ? nlohmann::json(*session.startTime) : nullptr},
        {"coreVersion", CoreVersion()},
        {"sdk", std::string(SdkMgr::Instance().ProxyName())},
        {"redeem", RedeemSummaryJson()},
        {"skinChips", SkinChipSummaryJson()},
        // How many times each screen opened, by class name.
        {"dialogs", SDialogManager::instance().openCounts()},
    };
    if (session.sceneLoaded) {
      summary.update(PlaySummary());
      const ExitSettlement& s = session.settlement;
      summary["atExit"] = {
          {"settleSeconds", s.seconds},
          {"ballsLeftInPlay", s.ballsLeftInPlay},
          {"paidAtOnce", {{"gold", s.goldPaidAtOnce}, {"diamond", s.atomDiamondPaidAtOnce}}}};
    }
    if (session.bot) summary.update(AutoplaySummary(*session.bot));
    std::fprintf(out, "%s\n", summary.dump().c_str());
  } else {
    std::fprintf(out, "hoopdrop %s: %lld frames, %.1f game seconds, seed %llu", mode,
                 static_cast<long long>(driver.framesRun()), driver.gameSeconds(),
                 static_cast<unsigned long long>(session.seed));
    if (session.startTime)
      std::fprintf(out, ", start time %lld", static_cast<long long>(*session.startTime));
    std::fprintf(out, "\n");
    if (session.sceneLoaded) {
      const PlayStats& stats = PlayStats::Current();
      std::fprintf(
          out,
          "  %lld throws (%lld perfect, %lld good, %lld miss), %lld fevers, "
          "%lld drop balls; gold %lld, diamonds %s, balls left %d\n",
          static_cast<long long>(stats.throws), static_cast<long long>(stats.drawn[kShotPerfect]),
          static_cast<long long>(stats.drawn[kShotGood]),
          static_cast<long long>(stats.drawn[kShotMiss]), static_cast<long long>(stats.fevers),
          static_cast<long long>(stats.dropBallsSpawned),
          static_cast<long long>(Player::reward->gold()),
          Util::NumberToString(static_cast<double>(Player::reward->atomDiamond()) / 10000.0, 2)
              .c_str(),
          Player::game->BasketBallCnt());
      const ExitSettlement& s = session.settlement;
      std::fprintf(
          out,
          "  at exit: played on %.1f s so the balls in the air landed and paid; %lld "
          "still in play (not paid), gold %lld and diamonds %s in flight paid at once\n",
          s.seconds, static_cast<long long>(s.ballsLeftInPlay),
          static_cast<long long>(s.goldPaidAtOnce),
          Util::NumberToString(static_cast<double>(s.atomDiamondPaidAtOnce) / 10000.0, 2).c_str());
    } else {
      std::fprintf(out, "  still on the loading screen\n");
    }
  }
}

}  // namespace hd::app
