/*
 * Puts process-wide state back in one straight run of calls, with no branches and no state of its
 * own. Some steps call a reset hook, some swap a callback or port for null or an empty function,
 * and some write a default straight into a public static. Holders of pointers are reset before
 * what they point at, so a new step belongs ahead of the reset of whatever its state refers to.
 */
#include "support/process_state.h"

#include <random>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/config/cfg_items.h"
#include "game/config/cfg_manager.h"
#include "game/config/cfg_tables.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "gameplay/game_scene_ports.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/play_stats.h"
#include "platform/app_settings.h"
#include "platform/assets.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"
#include "platform/simulation_switch.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"
#include "sdk/analytics_log.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/loom.h"
#include "sdk/sdk_mgr.h"
#include "sdk/share_mgr.h"
#include "ui/fly_num.h"
#include "services/language_mgr.h"
#include "ui/loading_ui.h"
#include "ui/main_ui.h"
#include "ui/reward_refresh_animation.h"
#include "services/s_audio_manager.h"
#include "ui/ui_bootstrap.h"

namespace hd::testing {

// Between two tests this runs twice in a row, once for the end of one and once for the start of
// the next, so each step has to work on state that is already reset.
void ResetProcessState() {
  // What is on screen and in the scene goes first, while what it points at still exists.
  GRoot::Destroy();
  Scene::Instance().Clear();
  ObjectPool::Instance().Clear();
  // Comes after the scene and the pool are cleared, so a pose change recorded during those two
  // steps is dropped as well.
  GameObject::ClearPoseChanges();
  UIClock::Clear();
  GTween::Clear();
  FlyNum::ResetPoolsForTests();
  UIPackage::RemoveAllPackages();
  UIPackage::ClearPackageItemExtensions();
  UIPackage::SetAssetsDir({});

  // Screens.
  UiBootstrap::ResetForTesting();
  LanguageMgr::Reset();
  MainUI::screens = {};
  RewardRefreshAnimation::redeemMirror = {};
  LoadingUI::quitApp = nullptr;
  // Empty functions replace callbacks that may have captured a fixture which no longer exists.
  SAudioManager::SetBackendFactory({});
  SAudioManager::SetUISoundSwitchHandler({});

  // Gameplay, redeem, SDK, economy.
  PlayStats::Reset();
  // Null unhooks the ports, so gameplay code in a later test cannot reach a HUD or dialog that
  // went with the previous one.
  GameUiPorts::SetHud(nullptr);
  GameUiPorts::SetDialogs(nullptr);
  GameScenePorts::SetFever(nullptr);
  GameScenePorts::SetShoot(nullptr);
  DiamondIconManager::ResetForTesting();
  RedeemPresenter::testHookAfterDebit = nullptr;
  SdkMgr::Instance().ResetForTesting();
  GameTagHelper::instance().ResetForTesting();
  GameStatisticsHelper::instance().ResetForTesting();
  ShareMgr::Instance().ResetForTesting();
  Loom::Instance().Clear();
  AnalyticsLog::Close();
  RewardPresenter::SetAnalytics(nullptr);
  CalculatePresenter::SetSkinChipOffSource({});

  // The root and its presenters, then the records and tuning.
  Player::ResetForTests();
  DataManager::ResetInstance();
  JsonMeta::ResetForTests();
  // The reset is a template called per table type, so a newly added table needs its own line here.
  CfgManager::Reset<CfgItems>();
  CfgManager::Reset<CfgConstValue>();
  CfgManager::Reset<CfgMystery>();
  CfgManager::Reset<CfgBandit>();

  // Framework.
  SDialogManager::ResetForTests();
  SPlayer::ResetForTests();
  SDateManager::ResetForTests();
  SDataManager::ResetShared();
  tw::Reset();
  Util::IsLog = false;
  Util::IsTestMode = false;

  // Platform.
  PhysicsWorld::ResetInstance();
  Prefs::Reset();
  Assets::ResetRoot();
  DeviceClock::Reset();
  EngineTime::Reset();
  // A fresh process draws from fresh entropy; tests that need a sequence seed it themselves.
  EngineRandom::Seed(std::random_device{}());
  // These settings are plain statics without a hook; the values have to be kept equal to the ones
  // a new process starts with.
  SimulationSwitch::physicsEnabled = true;
  AppSettings::targetFrameRate = -1;
  AppSettings::neverSleep = false;
  AppSettings::stackTraceForLogs = true;
  // The log comes last, so messages from the steps above still pass through the sink and level the
  // test left.
  log::SetSink({});
  log::SetMinLevel(log::Level::Debug);
}

}  // namespace hd::testing
