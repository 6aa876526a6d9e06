#include "game/player.h"

#include <memory>

#include "economy/bag_presenter.h"
#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_dialog.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/config/s_game_core_ab_manager.h"
#include "game/data/data_manager.h"
#include "game/data/game_data_manager.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "platform/scene/game_object.h"
#include "redeem/redeem_presenter.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/loom.h"
#include "skinchip/skin_chip_presenter.h"
#include "ui/language_mgr.h"
#include "ui/s_audio_manager.h"
#include "ui/s_vibration_manager.h"

namespace hd {

GamePresenter* Player::game = nullptr;
RewardPresenter* Player::reward = nullptr;
AdPresenter* Player::ad = nullptr;
RedeemPresenter* Player::redeem = nullptr;
BagPresenter* Player::bag = nullptr;
CalculatePresenter* Player::calc = nullptr;
SkinChipPresenter* Player::skinChip = nullptr;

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

std::unique_ptr<Player>& RootStorage() {
  static std::unique_ptr<Player> root;
  return root;
}

}  // namespace

void Player::EnsurePresenters() {
  if (game != nullptr) return;
  game = MakeAndRegister<GamePresenter>();
  reward = MakeAndRegister<RewardPresenter>();
  ad = MakeAndRegister<AdPresenter>();
  redeem = MakeAndRegister<RedeemPresenter>();
  bag = MakeAndRegister<BagPresenter>();
  calc = MakeAndRegister<CalculatePresenter>();
  skinChip = MakeAndRegister<SkinChipPresenter>();
}

Player& Player::Instance() {
  auto& root = RootStorage();
  if (!root) {
    EnsurePresenters();
    root.reset(new Player());
  }
  return *root;
}

bool Player::HasInstance() {
  return RootStorage() != nullptr;
}

void Player::ResetForTests() {
  RootStorage().reset();
  // Reverse registration order: a later presenter may use an earlier one while it goes.
  PresenterStorage<SkinChipPresenter>().reset();
  PresenterStorage<CalculatePresenter>().reset();
  PresenterStorage<BagPresenter>().reset();
  PresenterStorage<RedeemPresenter>().reset();
  PresenterStorage<AdPresenter>().reset();
  PresenterStorage<RewardPresenter>().reset();
  PresenterStorage<GamePresenter>().reset();
  game = nullptr;
  reward = nullptr;
  ad = nullptr;
  redeem = nullptr;
  bag = nullptr;
  calc = nullptr;
  skinChip = nullptr;
  gameSdkData() = GameSdkData();
}

GameSdkData& Player::gameSdkData() {
  static GameSdkData data;
  return data;
}

void Player::UpdateGameSDKData(const GameSdkData& data) {
  if (!isInitValid()) return;
  const bool oldOpenMoney = gameSdkData().openMoney;
  gameSdkData() = data;
  if (oldOpenMoney != data.openMoney) listener().EmitEvent(EventType::OnMoneySwitchChange);
}

namespace {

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

void Player::OnInit() {
  RewardPresenter::SetAnalytics(&GameStatisticsHelper::instance());
  GameTagHelper& helper = GameTagHelper::instance();
  helper.SetHooks(TuningHooks());
  helper.CheckInit();
  // Dialog contents follow the language like every other text.
  SDialog::onContentReady = [](SDialog&, GComponent& content) {
    LanguageMgr::AddObserver(&content, false);
  };
  // The SDK hears the app language whenever the player switches it.
  LanguageMgr::Instance().listener.OnLanguageChange(
      &helper, [] { GameTagHelper::instance().OnLanguageChange(); });
  ball_perfect = GameDataManager::GetPerfectCnt();
  ball_good = GameDataManager::GetGoodCnt();
  ball_miss = GameDataManager::GetMissCnt();
  ball_error = GameDataManager::GetErrorCnt();
}

SDataManager* Player::CreateDataManager() {
  return &DataManager::instance();
}

SJsonMeta* Player::CreateJsonMeta() {
  return &JsonMeta::instance();
}

void Player::AttachPersistentManagers(GameObject& persistent) {
  // SDK callbacks queued from other threads run here, once per frame.
  persistent.AddComponent<LoomBehaviour>();
  persistent.AddComponent<SAudioManager>();
  persistent.AddComponent<SVibrationManager>();
}

void Player::AddPerfect() {
  ++ball_perfect;
  if (game != nullptr && game->_option != nullptr) {
    game->_data->historyPerfectCount += 1;
    game->_option->SetDirty(true);
  }
  FeverCheck();
}

void Player::AddGood() {
  ++ball_good;
  FeverCheck();
}

void Player::AddMiss() {
  ++ball_miss;
  if (Util::IsLog) detail::WriteDebugLog("Miss");
  GameDataManager::SetMissCnt(ball_miss);
}

void Player::AddError() {
  ++ball_error;
  if (Util::IsLog) detail::WriteDebugLog("MissEx");
  GameDataManager::SetErrorCnt(ball_error);
}

void Player::FeverCheck() {
  if (game != nullptr) game->AddFeverCnt();
}

void Player::AddPerfectContinue(bool state) {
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

void Player::OnDollarBallGranted() {
  GameStatisticsHelper::instance().GetCouponBall();
}

void Player::AddCurrency(bool isDollar, int32_t index) {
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

void Player::EnterMainScene() {
  SGameCoreAbManager::TagGameCoreVersion(*JsonMeta::instance().coreConfig);
  EnsurePresenters();
  for (SPresenter* presenter : presenters())
    presenter->EnterMainScene();
}

}  // namespace hd
