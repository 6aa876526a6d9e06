#include "root/game_root.h"

#include <memory>

#include "economy/bag_presenter.h"
#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/screen_registry.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/data/game_data_manager.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "platform/scene/game_object.h"
#include "redeem/redeem_presenter.h"
#include "root/screens.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/loom.h"
#include "services/language_mgr.h"
#include "services/s_audio_manager.h"
#include "services/s_vibration_manager.h"
#include "skinchip/skin_chip_presenter.h"

namespace hd {

namespace {

// The presenters live as long as the process, like the root (tests start them afresh).
template <typename T>
std::unique_ptr<T>& PresenterStorage() {
  static std::unique_ptr<T> owned;
  return owned;
}

template <typename T>
T* MakeAndRegister() {
  std::unique_ptr<T>& owned = PresenterStorage<T>();
  owned = std::make_unique<T>();
  return SPlayer::AddPresenter(owned.get());
}

// How the app helper's SDK data sync reaches the tuning document in force.
GameTagHelper::Hooks TuningHooks() {
  GameTagHelper::Hooks hooks;
  hooks.applySdkSwitchesToTuning = [](const GameSdkData& data) {
    JsonMeta::instance().ApplySdkSwitches(data.feverBall, data.feverCD, data.usdBall);
  };
  hooks.updateTuningFromAb = [](const std::string& text) {
    JsonMeta::instance().ApplyAbGameCoreData(text);
  };
  hooks.logShippedTuning = [] { JsonMeta::instance().LogShippedTuning(); };
  hooks.currentLanguageKey = [] { return LanguageMgr::curLanguageKey(); };
  return hooks;
}

}  // namespace

void GameRoot::Wire() {
  Wiring wiring;
  wiring.createPresenters = &GameRoot::CreatePresenters;
  wiring.createRoot = [] { return std::unique_ptr<Player>(new GameRoot()); };
  wiring.destroyPresenters = &GameRoot::DestroyPresenters;
  InstallWiring(wiring);
  // Every screen the HUD and the scene may open, by name.
  AddAllScreens(ScreenRegistry::instance());
}

void GameRoot::CreatePresenters() {
  game = MakeAndRegister<GamePresenter>();
  reward = MakeAndRegister<RewardPresenter>();
  ad = MakeAndRegister<AdPresenter>();
  redeem = MakeAndRegister<RedeemPresenter>();
  bag = MakeAndRegister<BagPresenter>();
  calc = MakeAndRegister<CalculatePresenter>();
  skinChip = MakeAndRegister<SkinChipPresenter>();
}

void GameRoot::DestroyPresenters() {
  // Reverse registration order: a later presenter may use an earlier one while it goes.
  PresenterStorage<SkinChipPresenter>().reset();
  PresenterStorage<CalculatePresenter>().reset();
  PresenterStorage<BagPresenter>().reset();
  PresenterStorage<RedeemPresenter>().reset();
  PresenterStorage<AdPresenter>().reset();
  PresenterStorage<RewardPresenter>().reset();
  PresenterStorage<GamePresenter>().reset();
}

void GameRoot::OnInit() {
  RewardPresenter::SetAnalytics(&GameStatisticsHelper::instance());
  GameTagHelper& helper = GameTagHelper::instance();
  helper.SetHooks(TuningHooks());
  helper.CheckInit();
  // Dialog contents follow the language like every other text; the screens add their own
  // content hooks beside this one.
  LanguageMgr::FollowDialogContents();
  // The SDK hears the app language whenever the player switches it.
  LanguageMgr::Instance().listener.OnLanguageChange(
      &helper, [] { GameTagHelper::instance().OnLanguageChange(); });
  ball_perfect = GameDataManager::GetPerfectCnt();
  ball_good = GameDataManager::GetGoodCnt();
  ball_miss = GameDataManager::GetMissCnt();
  ball_error = GameDataManager::GetErrorCnt();
}

void GameRoot::AttachPersistentManagers(GameObject& persistent) {
  // SDK callbacks queued from other threads run here, once per frame.
  persistent.AddComponent<LoomBehaviour>();
  persistent.AddComponent<SAudioManager>();
  persistent.AddComponent<SVibrationManager>();
}

void GameRoot::AddPerfect() {
  ++ball_perfect;
  if (game != nullptr && game->_option != nullptr) {
    game->_data->historyPerfectCount += 1;
    game->_option->SetDirty(true);
  }
  FeverCheck();
}

void GameRoot::AddGood() {
  ++ball_good;
  FeverCheck();
}

void GameRoot::FeverCheck() {
  if (game != nullptr) game->AddFeverCnt();
}

void GameRoot::AddPerfectContinue(bool state) {
  if (state) {
    ++ball_continue;
    ++_prefectCnt;
  } else {
    ball_continue = 0;
    _prefectCnt = 0;
  }
  if (ball_continue < JsonMeta::instance().coreConfig->bigBasketballNeedPerfect) return;

  const char* text = "Next is Normal Basketball (Change From Dollar,OverRatio)";
  if (calc == nullptr || !calc->StopPerfectToBlueBall()) {
    if (BasketManager* shooter = BasketManager::Instance()) shooter->SetIsDollarBasketball(-1);
    OnDollarBallGranted();
    text = "Next is Dollar Basketball";
  }
  Util::LogDebug("Basketball", text);
  // The run restarts; _prefectCnt keeps counting perfects in a row.
  ball_continue = 0;
}

void GameRoot::OnDollarBallGranted() {
  GameStatisticsHelper::instance().GetCouponBall();
}

void GameRoot::AddCurrency(bool isDollar, int32_t index) {
  IMainHud& hud = GameUiPorts::hud();
  const int64_t mul = hud.Multiplier(index);
  if (isDollar) {
    const int64_t value = mul * (calc != nullptr ? calc->CalcBlueBallValue() : 0);
    if (game != nullptr && game->FeverTime() > 0) game->AddFeverDollar(value);
    hud.AddDollar(index, value);
  } else {
    const int64_t value = mul * (calc != nullptr ? calc->CalcGoldBallValue() : 0);
    if (game != nullptr && game->FeverTime() > 0) game->AddFeverCoin(value);
    hud.AddCoin(index, value);
  }
}

}  // namespace hd
