// SPDX-License-Identifier: MIT
#include "gameplay/scene_manager_x.h"

#include <algorithm>
#include <cmath>

#include "economy/bag_presenter.h"
#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/config/cfg_items.h"
#include "game/player.h"
#include "gameplay/basket.h"
#include "gameplay/basket_ball.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/light_hole.h"
#include "gameplay/mystery_ball.h"
#include "gameplay/play_stats.h"
#include "gameplay/small.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_statistics_helper.h"
#include "services/s_audio_manager.h"
#include "skinchip/skin_chip_presenter.h"

namespace hd {

namespace {

// Runs the scene side of play: it listens to the game presenter's fever, baffle and spin events,
// and serves as the presenter's fever port. Balls register here on spawn and leave on unspawn, so
// Pause and Resume can reach all those in play. Update ends the timed ring enlargement and the
// hidden-block period. Spin results and mystery balls end in dialogs, bag items and statistics,
// with the presenters and dialogs checked for null before use.
constexpr const char* kTimerKeys[] = {GamePresenter::kBaffleCdKey, GamePresenter::kEnlargeCdKey,
                                      GamePresenter::kLightCdKey, GamePresenter::kFeverTimeKey};
constexpr float kSpinCheckInterval = 0.1f;

// Keeps entries unique, so a ball registered twice is paused once and a single removal is enough.
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// An item that is not in the list is ignored, so unregistering twice does no harm.
template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void SceneManagerX::Awake() {
  s_instance = this;
  GameScenePorts::SetFever(this);
  // Only a stored 1 leaves the sound on; a missing setting defaults to 1.
  _banditAudio.mute = Prefs::Store().GetInt(SAudioManager::S_PREF_SOUND_OPEN, 1) != 1;
  _banditAudio.playing = false;
  _activeBasketBalls.reserve(16);
  _activeSmallBalls.reserve(256);
  _activeMysteryBalls.reserve(64);
}

void SceneManagerX::Start() {
  Scene& scene = Scene::Instance();
  _baffle = scene.FindPath("Baffle");
  _blockRoot = scene.FindPath("Blocks");
  _parFeverLine = scene.FindPath("ParFeverLine");
  _banditSkin = scene.FindPath("Bandit/BanditSkin");
  _banditTopClick = scene.FindPath("Bandit/BanditTopClick");
  if (GameObject* basket = scene.FindPath("Basket")) _basket = basket->GetComponent<Basket>();

  if (_banditSkin != nullptr) _banditSkin->SetActive(false);
  if (_banditTopClick != nullptr) _banditTopClick->SetActive(true);
  // The listeners are registered under this object's pointer, which OnDestroy uses to remove them
  // all. Without a presenter the scene still starts, but receives no events.
  if (GamePresenter* game = Player::game) {
    game->listener.OnFeverTick(this, [this] { OnFeverTick(); });
    game->listener.OnBaffleTick(this, [this] { TickClearBaffle(); });
    game->listener.OnSpinStart(this, [this] {
      _banditAudio.playing = true;
      _banditAudio.paused = false;
      ++_banditAudio.plays;
    });
    game->listener.OnSpinFinish(this, [this] { OnSpinFinish(); });
  }
  FitMainCamera();
  if (GamePresenter* game = Player::game) {
    // Starts the next earned spin once the prize and fever balls have all fallen.
    game->timer.SetTimer(kSpinCheckInterval, [] {
      GamePresenter* g = Player::game;
      if (s_instance == nullptr || g == nullptr) return;
      if (g->SmallDollarCnt() <= 0 && g->SmallCoinCnt() <= 0) g->CheckStartSpin();
    });
  }
}

void SceneManagerX::OnDestroy() {
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  if (GameScenePorts::fever() == this) GameScenePorts::SetFever(nullptr);
  if (s_instance == this) s_instance = nullptr;
}

// Screens up to 16:9 in height over width keep 60 degrees, and taller ones widen linearly. For
// 2400 by 1080 the ratio is 2.222, so the result is 60 + 0.444 * 25.3, about 71.2. A width of zero
// or less also gives 60.
float SceneManagerX::FieldOfViewFor(float h, float w) {
  constexpr float kWide = 1.7777778f;
  const float ratio = w > 0 ? h / w : kWide;
  return ratio < kWide ? 60.0f : 60.0f + (ratio - kWide) * 25.3f;
}

void SceneManagerX::FitMainCamera() {
  Camera* camera = Camera::main();
  if (camera == nullptr) return;
  camera->fieldOfView = FieldOfViewFor(camera->screenHeight(), camera->screenWidth());
}

void SceneManagerX::OnFeverTick() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  const float t = game->FeverTime();
  if (t > 0 && _banditSkin != nullptr && !_banditSkin->activeSelf()) {
    // While the reels spin the skin stays hidden, so this block is entered again on later ticks
    // and shows the skin once the spin is over.
    if (!game->isSpinning()) _banditSkin->SetActive(true);
    if (_parFeverLine != nullptr) _parFeverLine->SetActive(true);
  }
  // Needs a value below zero: at exactly 0 neither block changes the display.
  if (game->FeverTime() < 0) {
    if (_parFeverLine != nullptr) _parFeverLine->SetActive(false);
    if (_banditSkin != nullptr) _banditSkin->SetActive(false);
  }
  _banditCoinText = std::to_string(game->FeverCoin());
  _banditDollarText = RewardPresenter::ToAtomDiamondString(game->FeverDiamond());
  // Truncation shows whole seconds left, so 12.9 reads "12s" and -0.5 reads "0s".
  _banditTimeText = std::to_string(static_cast<int64_t>(std::trunc(t))) + "s";
}

void SceneManagerX::TickClearBaffle() {
  GamePresenter* game = Player::game;
  // The baffle returns only when its cooldown is over and no hide-all period is running; during
  // such a period Update brings it back instead.
  if (game != nullptr && game->BaffleCd() < 0 && !isHideAllFlag && _baffle != nullptr)
    _baffle->SetActive(true);
}

void SceneManagerX::SetRingScale(float scale) {
  if (_basket != nullptr && _basket->m_circle() != nullptr)
    _basket->m_circle()->SetLocalScale({scale, scale, scale});
}

void SceneManagerX::Update() {
  GamePresenter* game = Player::game;
  const bool fever = game != nullptr && game->IsFeverTime();
  // The countdown stands still during pause and fever, so the player keeps the remaining enlarged
  // time.
  if (!_isPause && !fever && _isEnlarge) {
    if (_enlargeTime > 0) _enlargeTime -= EngineTime::deltaTime();
    // Tested again after the subtraction, so the ring shrinks in the same frame the time runs out.
    if (_enlargeTime <= 0) {
      _isEnlarge = false;
      SetRingScale(kNormalRingScale);
    }
  }
  if (isHideAllFlag && _hideTime < EngineTime::time()) {
    isHideAllFlag = false;
    if (_blockRoot != nullptr) _blockRoot->SetActive(true);
    // The baffle may have its own cooldown still running, in which case it stays hidden and
    // TickClearBaffle shows it later.
    if (_baffle != nullptr) _baffle->SetActive(game == nullptr || game->BaffleCd() < 0);
  }
}

void SceneManagerX::EnlargeBasket(float value) {
  // Times do not add up: with 5 s left, a request for 3 keeps 5 and a request for 8 gives 8.
  _enlargeTime = std::max(value, _enlargeTime);
  _isEnlarge = true;
  SetRingScale(kEnlargedRingScale);
}

void SceneManagerX::HideBaffle() {
  if (_baffle != nullptr) _baffle->SetActive(false);
}

void SceneManagerX::HideAllBlock() {
  if (_blockRoot != nullptr) _blockRoot->SetActive(false);
  if (_baffle != nullptr) _baffle->SetActive(false);
  isHideAllFlag = true;
  // Another call during the period moves the deadline, giving the full time again from now.
  _hideTime = EngineTime::time() + kHideBlockSeconds;
}

void SceneManagerX::OnSmallBallSpawn(Small* small) {
  AddOnce(_activeSmallBalls, small);
  // Not forced, so a stream of balls of one kind does not redraw the multipliers for each ball.
  GameUiPorts::hud().RefreshAllMul(false, small->isDollar);
}

void SceneManagerX::OnSmallBallUnSpawn(Small* small) {
  RemoveFrom(_activeSmallBalls, small);
  GameUiPorts::hud().RefreshAllMul(false, small->isDollar);
}

void SceneManagerX::OnMysteryBallSpawn(MysteryBall* ball) {
  AddOnce(_activeMysteryBalls, ball);
}
void SceneManagerX::OnMysteryBallUnSpawn(MysteryBall* ball) {
  RemoveFrom(_activeMysteryBalls, ball);
}
void SceneManagerX::OnBasketBallShoot(BasketBall* ball) {
  AddOnce(_activeBasketBalls, ball);
}
void SceneManagerX::OnBasketUnSpawn(BasketBall* ball) {
  RemoveFrom(_activeBasketBalls, ball);
}

void SceneManagerX::Pause() {
  _isPause = true;
  if (BasketManager* shooter = BasketManager::Instance()) shooter->Pause();
  // These loops walk the live lists, so a ball's Pause or Resume must not register or unregister
  // balls, which would invalidate the iteration.
  for (BasketBall* ball : _activeBasketBalls)
    ball->Pause();
  for (Small* ball : _activeSmallBalls)
    ball->Pause();
  for (MysteryBall* ball : _activeMysteryBalls)
    ball->Pause();
  PauseBandit();
  if (_basket != nullptr) _basket->Pause();
  for (const char* key : kTimerKeys)
    SPlayer::timer().PauseTimerByKey(key);
}

void SceneManagerX::Resume() {
  _isPause = false;
  if (BasketManager* shooter = BasketManager::Instance()) shooter->Resume();
  for (BasketBall* ball : _activeBasketBalls)
    ball->Resume();
  for (Small* ball : _activeSmallBalls)
    ball->Resume();
  for (MysteryBall* ball : _activeMysteryBalls)
    ball->Resume();
  ResumeBandit();
  if (_basket != nullptr) _basket->Resume();
  for (const char* key : kTimerKeys)
    SPlayer::timer().ResumeTimerByKey(key);
}

void SceneManagerX::PauseBandit() {
  _banditAudio.paused = true;
}

void SceneManagerX::ResumeBandit() {
  // During fever the machine's loop stays paused even when the rest of the scene resumes.
  if (Player::game != nullptr && Player::game->IsFeverTime()) return;
  _banditAudio.paused = false;
}

void SceneManagerX::FeverTime() {
  // Both counters rise before the checks below, so a fever that can drop no balls is still
  // counted.
  ++_feverCalls;
  ++PlayStats::Current().fevers;
  BasketManager* shooter = BasketManager::Instance();
  if (shooter == nullptr || Player::calc == nullptr) return;
  const std::array<int32_t, 3> balls = Player::calc->CalcCrazyBall();
  const float nan = std::nanf("");
  // The three counts are queued in order as gold, dollar, gold.
  shooter->AddDrop(BallTypeEm::GoldBall, balls[0], nan, 0.1f, 0);
  shooter->AddDrop(BallTypeEm::DollarBall, balls[1], nan, 3.0f, 0);
  shooter->AddDrop(BallTypeEm::GoldBall, balls[2], nan, 3.0f, 0);
}

void SceneManagerX::LightFeverHoles() {
  if (LightHole* lights = LightHole::Instance()) lights->FeverHoles();
}

void SceneManagerX::RestoreHoles() {
  if (LightHole* lights = LightHole::Instance()) lights->RecoverHoles();
}

void SceneManagerX::OnSpinFinish() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  // The reels stopped: so does the machine's loop.
  _banditAudio.playing = false;
  const CalculatePresenter::WinResult& r = game->spinResult();
  PlayStats& stats = PlayStats::Current();
  ++stats.spinsFinished;
  // The array has 11 entries, so only ids 0 to 10 are counted and anything else is skipped.
  if (r.winId >= 0 && static_cast<size_t>(r.winId) < stats.slotWins.size())
    ++stats.slotWins[static_cast<size_t>(r.winId)];
  ISceneDialogs* dialogs = GameUiPorts::dialogs();
  if (r.isWin) {
    const int32_t winId = r.winId;
    if (winId == static_cast<int32_t>(SlotWinType::SkinChip)) {
      // This may run long after the spin, so it copies the id and fetches the presenter and
      // dialogs anew. A player with guide id 0 gets the guide; otherwise the full-screen ad
      // follows 1.5 s later.
      auto onClose = [winId] {
        GameStatisticsHelper::instance().RewardSlotResult(winId);
        const SkinChipPresenter* chips = Player::skinChip;
        if (chips != nullptr && chips->data() != nullptr && chips->guideId() == 0) {
          if (ISceneDialogs* d = GameUiPorts::dialogs()) d->StartSkinChipGuide();
        } else {
          SPlayer::timer().SetTimer(
              1.5f, [] { GameAdDelegateHelper::instance().ShowFullAdSkinChipReward(); },
              std::nullopt, 1);
        }
      };
      if (dialogs != nullptr) {
        dialogs->OpenSkinChipReward(std::move(onClose));
      } else {
        // With no dialog to close, the follow-up runs at once so the result is still reported.
        onClose();
      }
    } else {
      GameStatisticsHelper::instance().RewardSlotResult(winId);
      if (dialogs != nullptr) dialogs->OpenBanditPrize(winId);
    }
    ExtendTools::PlaySound("获得奖励音效");
  } else if (r.showAgainDialog) {
    if (dialogs != nullptr) dialogs->OpenTipSlot();
  }
}

int32_t SceneManagerX::GetMysteryTarget() {
  float r = RandomUtil::value();
  ExtendTools::GetMysteryWeights(_weights);
  std::sort(_weights.begin(), _weights.end(),
            [](const MysteryWeight& a, const MysteryWeight& b) { return a.pre < b.pre; });
  // Each weight is taken off the random value until it reaches zero or less. With weights 0.2, 0.3
  // and 0.5 and a draw of 0.6, the remainders are 0.4, 0.1 and -0.4, so the third type wins. If
  // the weights sum to less than the draw, the result is -1.
  for (const MysteryWeight& w : _weights) {
    r -= w.pre;
    if (r <= 0) {
      if (Util::DebugLogOn()) {
        Util::LogDebug("Mystery Weights", "Get Target", " random:", r, " target:" + w.logName,
                       " type:", w.type);
      }
      return w.type;
    }
  }
  return -1;
}

int32_t SceneManagerX::GetItem(int32_t type) {
  CfgItemsEx::GetItemsByType(type, _typeList);
  if (Player::bag != nullptr) {
    for (int32_t forbidden : Player::bag->GetForbiddenPrize())
      _typeList.erase(std::remove(_typeList.begin(), _typeList.end(), forbidden), _typeList.end());
  }
  // Every item of this type may be forbidden; 0 tells the caller there is nothing to give.
  if (_typeList.empty()) return 0;
  // The size is passed as the upper bound, so this relies on Range excluding it.
  return _typeList[RandomUtil::Range(0, static_cast<int32_t>(_typeList.size()))];
}

void SceneManagerX::SendMysteryReward() {
  const int32_t type = GetMysteryTarget();
  // Catches the -1 of a failed draw before the bag is touched; the id check below does the same
  // for 0.
  if (type < 1) {
    if (Util::IsLog) log::Error("MysteryReward Failed, wrong target");
    return;
  }
  const int32_t id = GetItem(type);
  if (id < 1) {
    if (Util::IsLog) log::Error("MysteryReward Failed, wrong Item");
    return;
  }
  BagPresenter* bag = Player::bag;
  if (bag == nullptr) return;
  // The item is added before its picture flies, so the reward does not depend on the HUD.
  bag->AddItem(id, 1);
  GameUiPorts::hud().FlyItem(id);
  const int32_t itemType = BagPresenter::GetItemType(id);
  // Item types 3 to 5 are counted through GetTypeCnt and the rest through GetItemCntByType, both
  // read after the new item was added.
  const int32_t count = (itemType >= 3 && itemType <= 5) ? bag->GetTypeCnt(itemType)
                                                         : bag->GetItemCntByType(itemType);
  GameStatisticsHelper::instance().ClaimMystery(itemType, count);
  GameStatisticsHelper::instance().GetMystery();
  GamePresenter* game = Player::game;
  if (game != nullptr && game->AllShowEvaluate(GamePresenter::EvaluateFrom::FirstClaimMystery)) {
    // Marked when the dialog is scheduled, not when it opens 1.5 s later, so the mark stands even
    // if no dialogs are installed by then.
    game->SetEvaluateForFirstClaimMystery(true);
    SPlayer::timer().SetTimer(
        1.5f,
        [] {
          if (ISceneDialogs* d = GameUiPorts::dialogs())
            d->OpenEvaluate(static_cast<int32_t>(GamePresenter::EvaluateFrom::FirstClaimMystery));
        },
        std::nullopt, 1);
  }
}

}  // namespace hd
