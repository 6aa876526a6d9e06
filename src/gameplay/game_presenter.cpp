// SPDX-License-Identifier: MIT
#include "gameplay/game_presenter.h"

#include "framework/saturating.h"

#include <algorithm>

#include "framework/s_player.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "gameplay/game_scene_ports.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "services/s_vibration_manager.h"

namespace hd {

// --- listener ---

void GamePresenter::Listener::OnBaffleTick(ObjKey objKey, Callback callback) {
  // The subscribe methods differ only in the event type they pass to Add. A new event needs its
  // own enum value, a method like these and an EmitEvent call where the state changes.
  Add(objKey, EventType::BaffleTick, std::move(callback));
}
void GamePresenter::Listener::OnEnlargeTick(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::EnlargeTick, std::move(callback));
}
void GamePresenter::Listener::OnLightTick(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::LightTick, std::move(callback));
}
void GamePresenter::Listener::OnFeverCnt(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::FeverCnt, std::move(callback));
}
void GamePresenter::Listener::OnFeverTick(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::FeverTick, std::move(callback));
}
void GamePresenter::Listener::OnBasketBallCnt(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::BasketBallCnt, std::move(callback));
}
void GamePresenter::Listener::OnBasketBallTick(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::BasketBallTick, std::move(callback));
}
void GamePresenter::Listener::OnBanditCntChange(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::BanditCntChange, std::move(callback));
}
void GamePresenter::Listener::OnSmallCoinChange(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::SmallCoinChange, std::move(callback));
}
void GamePresenter::Listener::OnSmallDollarChange(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::SmallDollarChange, std::move(callback));
}
void GamePresenter::Listener::OnNumberVersionChange(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnNumberVersionChange, std::move(callback));
}
void GamePresenter::Listener::OnSpinStart(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnSpinStart, std::move(callback));
}
void GamePresenter::Listener::OnSpinFinish(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnSpinFinish, std::move(callback));
}

// --- lifecycle ---

void GamePresenter::OnInit() {
  // The record is reached through a cached pointer that stays null when there is no option. This
  // is why the methods below test _data first: getters then return 0 or false, and setters do
  // nothing.
  _option = DataManager::instance().gameDataOption;
  _data = _option != nullptr ? &_option->data : nullptr;
}

// The interval start is kept in the saved record, so this first check also credits the balls
// earned while the game was closed.
void GamePresenter::OnEnter() {
  CheckBasketBallCd();
}

void GamePresenter::OnSecondTick() {
  CheckBasketBallCd();
}

void GamePresenter::Update(float dt) {
  if (SPlayer::isRunning()) timer.Update(dt);
}

void GamePresenter::OnNewDay() {
  if (_data == nullptr) return;
  _data->spinToday = 0;
  _data->spinFinishToday = 0;
  _data->installDays += 1;
  MarkDirty();
  // The daily amount replaces the stock instead of adding to it, so 12 balls or 50 balls both
  // become the configured number. A pending gift keeps its stock untouched.
  if (!IsInGiftBasketball()) SetBasketBallCnt(JsonMeta::instance().coreConfig->adRewardBasketball);
  SetSlotTotalCnt(0);
  SetShootCnt(0);
  MarkDirty();
  // The daily reset leaves the interval start alone. Seconds already accrued still count on top of
  // the new stock, unless that stock has reached the refill limit, in which case the check
  // discards them.
  CheckBasketBallCd();
}

void GamePresenter::MarkDirty() {
  if (_option != nullptr) _option->SetDirty(true);
}

// --- ball stock ---

int32_t GamePresenter::BasketBallCnt() const {
  return _data != nullptr ? _data->basketBallCnt : 0;
}

// The value is stored as given; the limit of 30 belongs to the refill, so rewards may go above it.
// The old stock is read first because the preload depends on the step from 1 to 0: going from 5 to
// 0, or setting 0 again, requests no video.
void GamePresenter::SetBasketBallCnt(int32_t value) {
  if (_data == nullptr) return;
  const int32_t before = _data->basketBallCnt;
  _data->basketBallCnt = value;
  listener.EmitEvent(EventType::BasketBallCnt);
  MarkDirty();
  if (before == 1 && value == 0) {
    const ValidAdCountResult uses =
        GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
    // The out-of-balls offer is about to open: have its video ready.
    if (uses.totalRemain > 0) GameTagHelper::instance().LoadVideo();
  }
}

void GamePresenter::ShootBasketball() {
  if (_data == nullptr) return;
  if (BasketBallCnt() <= 0) {
    // The shooting controller checks the stock first; a shot without a ball is its mistake.
    LogDebug("ShootBasketball refused: no ball in stock");
    return;
  }
  SetBasketBallCnt(BasketBallCnt() - 1);
  // Only a stock below 30 can refill. A shot from 35 to 34 needs no check, while one from 30 to 29
  // lets the interval begin.
  if (BasketBallCnt() < _basketBallCdCreateLimit) CheckBasketBallCd();
}

void GamePresenter::AddBasketBall(int32_t value) {
  if (_data == nullptr) return;
  SetBasketBallCnt(BasketBallCnt() + value);
  // Reaching the limit must end a running countdown at once instead of at the next second tick.
  // Below the limit the current interval simply goes on.
  if (BasketBallCnt() >= _basketBallCdCreateLimit) CheckBasketBallCd();
}

void GamePresenter::SetBasketBallSpaceTime(int32_t seconds) {
  // The refill check divides by this interval, so zero must never be stored.
  if (seconds <= 0) {
    log::Error(
        ToLogMessage("SetBasketBallSpaceTime refused: the interval must be positive", seconds));
    return;
  }
  _basketBallSpaceTime = seconds;
  // Seconds already accrued are measured against the new interval. With 200 seconds elapsed, a
  // change from 300 to 100 yields two balls right here.
  CheckBasketBallCd();
}

// Callers must have checked _data. Moving the start to `now` on each call means that time spent
// with a full stock or a pending gift earns nothing later.
void GamePresenter::StopRefill(int64_t now) {
  _inBasketBallCd = false;
  _data->basketBallCdStartTime = now;
  MarkDirty();
  listener.EmitEvent(EventType::BasketBallTick);
}

void GamePresenter::CheckBasketBallCd() {
  const int64_t now = SPlayer::curTime();
  // A clock reading of 0 is not used, because a stored start of 0 stands for "not set yet" further
  // down.
  if (_data == nullptr || now == 0) return;
  if (BasketBallCnt() >= _basketBallCdCreateLimit || _data->giftBasketball >= 1) {
    StopRefill(now);
    return;
  }
  _inBasketBallCd = true;
  // A start set here gives an elapsed time of 0, so this call still ends in StopRefill. The
  // countdown shows as running from the first check at least one second later.
  if (_data->basketBallCdStartTime == 0) {
    _data->basketBallCdStartTime = now;
    MarkDirty();
  }
  const int64_t elapsed = SaturatingSub(now, _data->basketBallCdStartTime);
  // This also catches a clock that went backwards: a start later than `now` gives a negative
  // elapsed time, and the interval restarts instead of producing a negative gain.
  if (elapsed < 1) {
    StopRefill(now);
    return;
  }
  const int64_t interval = _basketBallSpaceTime;
  // The cap is applied in 64 bits before the cast, so a very long absence cannot overflow the
  // 32-bit count.
  const int32_t gained =
      static_cast<int32_t>(std::min<int64_t>(elapsed / interval, _basketBallCdCreateLimit));
  // The result lies between 1 and the interval. With 750 seconds elapsed and an interval of 300,
  // two balls are gained and 300 - 150 = 150 seconds remain; at exactly 600 seconds a full 300
  // remain.
  _basketBallCd = static_cast<float>(interval - elapsed % interval);
  if (gained >= 1) {
    const int32_t before = BasketBallCnt();
    SetBasketBallCnt(std::min(before + gained, _basketBallCdCreateLimit));
    if (Util::DebugLogOn()) {
      LogDebug("BasketBallCd:", "BefBall=" + std::to_string(before),
               "CdAdd=" + std::to_string(gained), "AftBall=" + std::to_string(BasketBallCnt()));
    }
    // Once the stock is full the leftover seconds are dropped. From 29 balls a gain of 2 gives 30,
    // and the next interval starts afresh.
    if (BasketBallCnt() >= _basketBallCdCreateLimit) {
      StopRefill(now);
      return;
    }
    // The start advances by whole intervals, not to `now`, to keep the remainder. In the
    // 750-second case it moves by 600, leaving 150 seconds toward the next ball.
    _data->basketBallCdStartTime += gained * interval;
    MarkDirty();
  }
  listener.EmitEvent(EventType::BasketBallTick);
}

int32_t GamePresenter::GiftBasketball() const {
  return _data != nullptr ? _data->giftBasketball : 0;
}

// No refill check runs here. The next one resumes the refill, counting from the last check made
// during the gift because StopRefill kept moving the start.
void GamePresenter::ClearGiftBasketBall() {
  if (_data == nullptr) return;
  _data->giftBasketball = 0;
  MarkDirty();
}

// --- shots and streaks ---

int64_t GamePresenter::shootCnt() const {
  return _data != nullptr ? _data->shootCnt : 0;
}

void GamePresenter::SetShootCnt(int64_t value) {
  if (_data == nullptr) return;
  _data->shootCnt = value;
  MarkDirty();
}

int32_t GamePresenter::historyPerfectCount() const {
  return _data != nullptr ? _data->historyPerfectCount : 0;
}

void GamePresenter::SetHistoryPerfectCount(int32_t value) {
  if (_data == nullptr || _data->historyPerfectCount == value) return;
  _data->historyPerfectCount = value;
  MarkDirty();
}

// --- fever ---

int32_t GamePresenter::FeverCnt() const {
  return _data != nullptr ? _data->feverCnt : 0;
}

void GamePresenter::SetFeverCnt(int32_t value) {
  if (_data == nullptr) return;
  _data->feverCnt = value;
  MarkDirty();
}

void GamePresenter::AddFeverCnt() {
  if (_data == nullptr) return;
  if (IsFeverTime()) return;
  // Without a calculator fever counts as available.
  if (Player::calc != nullptr && Player::calc->isCrazyOff()) return;
  SetFeverCnt(FeverCnt() + 1);
  if (Util::DebugLogOn()) Util::LogDebug("CrazyBall", "FeverCnt:", FeverCnt());
  // SetFeverCnt raises no event, so it is raised here. On the step that reaches the needed count,
  // listeners see the full count before StartFever silently puts it back to 0.
  listener.EmitEvent(EventType::FeverCnt);
  if (FeverCnt() < JsonMeta::instance().coreConfig->crazyNeedCount) return;
  StartFever();
}

void GamePresenter::StartFever() {
  // The countdown is not set yet, so IsFeverTime is still false during these scene calls.
  if (IFeverScene* scene = GameScenePorts::fever()) scene->FeverTime();
  GameStatisticsHelper::instance().StartFever();
  if (IFeverScene* scene = GameScenePorts::fever()) {
    scene->LightFeverHoles();
    scene->PauseBanditSound();
    scene->PlayMusic(kFeverMusic);
  }
  if (SVibrationManager* vibration = SVibrationManager::instance()) {
    vibration->ShortVibrateLimit("--", 1.5f, 1);
  }
  SetFeverCnt(0);
  // The totals are cleared at the start of a fever, not at its end, so they can still be read for
  // the reward after the countdown is over.
  _feverCoin = 0;
  _feverDiamond = 0;
  // From here IsFeverTime is true, which holds back slot spins and further fever steps.
  _feverTime = static_cast<float>(JsonMeta::instance().coreConfig->crazyDuration);
  SPlayer::timer().SetTimer(
      kCountdownStep, [this] { FeverTick(); }, kFeverTimeKey);
  // The fever reward offers both an interstitial and a double-reward video.
  GameAdDelegateHelper::instance().LoadFullFeverReward();
  GameTagHelper::instance().LoadVideo();
}

void GamePresenter::FeverTick() {
  _feverTime -= kCountdownStep;
  // IsFeverTime turns false as soon as the value is 0 or less, but the timer and the scene effects
  // end only on a tick that goes below 0. That last tick raises its event too. Spins held back by
  // fever are not started here; they wait for a CheckStartSpin call.
  if (_feverTime < 0) {
    SPlayer::timer().RemoveTimer(kFeverTimeKey);
    if (IFeverScene* scene = GameScenePorts::fever()) {
      scene->RestoreHoles();
      scene->PlayMusic(kNormalMusic);
    }
  }
  listener.EmitEvent(EventType::FeverTick);
}

// --- props ---

void GamePresenter::StartCooldown(float& value, int32_t limit, const char* key, EventType tick) {
  if (value <= 0) {
    value = static_cast<float>(limit);
    // The lambda keeps a reference to `value` and the raw `key` pointer, so both must outlive the
    // timer. Pass a presenter member and one of the constant keys, never a local.
    SPlayer::timer().SetTimer(
        kCountdownStep, [this, &value, key, tick] { CooldownTick(value, key, tick); }, key);
  } else {
    // The running timer picks up the new value. With a limit of 30 and 12 seconds left it becomes
    // 30; if the limit has since dropped below the time left, the longer time stays.
    value = std::max(static_cast<float>(limit), value);
  }
}

void GamePresenter::CooldownTick(float& value, const char* key, EventType tick) {
  value -= kCountdownStep;
  if (value < 0) {
    SPlayer::timer().RemoveTimer(key);
    // Enlarge is the one prop here whose effect must be switched off when its cooldown ends.
    if (tick == EventType::EnlargeTick) {
      if (IShootScene* shoot = GameScenePorts::shoot()) shoot->Enlarge(false);
    }
  }
  listener.EmitEvent(tick);
}

void GamePresenter::CDBaffle() {
  StartCooldown(_baffleCd, Player::gameSdkData().ClearCdLimit, kBaffleCdKey, EventType::BaffleTick);
}

int32_t GamePresenter::EnlargeCdLimit() {
  return Player::gameSdkData().EnlargeCdLimit;
}

std::string GamePresenter::EnlargeCdLimitStr() {
  return Util::NumberToString(EnlargeCdLimit(), 2, true);
}

// The cooldown starts even when no scene is installed. Using the prop again while it runs extends
// the same countdown, so the effect goes off once, after the extended time.
void GamePresenter::CdEnlarge() {
  if (IShootScene* shoot = GameScenePorts::shoot()) shoot->Enlarge(true);
  StartCooldown(_enlargeCd, EnlargeCdLimit(), kEnlargeCdKey, EventType::EnlargeTick);
}

void GamePresenter::CdLight() {
  StartCooldown(_lightCd, Player::gameSdkData().LightCdLimit, kLightCdKey, EventType::LightTick);
}

// --- slot spins ---

void GamePresenter::SetBanditTimes(int32_t value) {
  _banditTimes = std::max(value, 0);
  listener.EmitEvent(EventType::BanditCntChange);
}

void GamePresenter::FullLight() {
  // The spin is banked before the start is tried, so a refusal loses nothing and a later
  // CheckStartSpin can use it.
  SetBanditTimes(_banditTimes + 1);
  CheckStartSpin();
}

void GamePresenter::CheckStartSpin() {
  if (_banditTimes <= 0 && !_isSpinAgain) return;
  if (_isSpinning || _waitSlotBlueBall > 0 || _waitSlotGoldBall > 0 || IsFeverTime()) return;
  // At most one spin starts per call. With two earned spins and a pending re-spin, the re-spin
  // runs and both earned spins remain.
  StartSpin(_isSpinAgain ? 1 : 0);
}

bool GamePresenter::StartSpin(int32_t way) {
  if (_data == nullptr) return true;
  // The conditions of CheckStartSpin are repeated because StartSpin can also be called directly.
  // All refusals come before the first change to the state.
  if (_isSpinning || _waitSlotBlueBall > 0 || _waitSlotGoldBall > 0 || IsFeverTime()) return true;
  if (way != 0) {
    _isSpinAgain = false;
  } else {
    if (_banditTimes < 1) return true;
    // Only earned spins enter this count, while spinTotal and spinToday below include re-spins as
    // well.
    _data->historySpinCount += 1;
    SetBanditTimes(_banditTimes - 1);
  }
  _data->spinTotal += 1;
  _data->spinToday += 1;
  MarkDirty();
  // The running flag and the result are both set before the event, so a listener can read the
  // result and cannot start a second spin.
  _isSpinning = true;
  _spinResult = Player::calc != nullptr ? Player::calc->CalcWinResult(way) : WinResult{};
  listener.EmitEvent(EventType::OnSpinStart);
  return false;
}

// A win type of the other colour, or an unknown one, gives 0. OnSpinFinish can therefore pass the
// same id to both lookups, and at most one of them adds balls.
int32_t GamePresenter::GoldBallsOf(int32_t winType) {
  switch (static_cast<SlotWinType>(winType)) {
    case SlotWinType::GoldX10:
      return 10;
    case SlotWinType::GoldX25:
      return 25;
    case SlotWinType::GoldX50:
      return 50;
    case SlotWinType::GoldX100:
      return 100;
    default:
      return 0;
  }
}

int32_t GamePresenter::BlueBallsOf(int32_t winType) {
  switch (static_cast<SlotWinType>(winType)) {
    case SlotWinType::BlueX10:
      return 10;
    case SlotWinType::BlueX25:
      return 25;
    case SlotWinType::BlueX50:
      return 50;
    case SlotWinType::BlueX100:
      return 100;
    default:
      return 0;
  }
}

void GamePresenter::OnSpinFinish() {
  if (_data == nullptr) return;
  // A second report for the same spin would pay its prize twice.
  if (!_isSpinning) {
    LogDebug("OnSpinFinish ignored: no spin is running");
    return;
  }
  _data->spinFinish += 1;
  _data->spinFinishToday += 1;  // saved with the record's next save
  _isSpinning = false;
  // The prize is added to balls still waiting and is in place before the event. After a GoldX10
  // win, a listener that calls CheckStartSpin is refused until those 10 balls are worked off.
  SetWaitSlotGoldBall(_waitSlotGoldBall + GoldBallsOf(_spinResult.winId));
  SetWaitSlotBlueBall(_waitSlotBlueBall + BlueBallsOf(_spinResult.winId));
  listener.EmitEvent(EventType::OnSpinFinish);
}

bool GamePresenter::SpinAgain() {
  // The flag is set before the checks so that a re-spin refused now stays pending for a later
  // CheckStartSpin. It is a single flag, so repeated requests do not add up.
  _isSpinAgain = true;
  if (_isSpinning || _waitSlotBlueBall > 0 || _waitSlotGoldBall > 0 || IsFeverTime()) return true;
  CheckStartSpin();
  return false;
}

void GamePresenter::OnSlotAgainShowFinish() {
  if (Util::DebugLogOn()) LogDebug("OnSlotRewardTowerFinish:", _banditTimes);
  CheckStartSpin();
}

// A running spin is not considered. Its prize balls are added in OnSpinFinish, so this can be true
// while the reels still turn.
bool GamePresenter::isSlotRewardAllFinish() const {
  return _waitSlotBlueBall <= 0 && _waitSlotGoldBall <= 0 && !IsFeverTime();
}

// Reaching 0 raises no event and starts no spin. Code that works off the last waiting ball has to
// see that CheckStartSpin is called.
void GamePresenter::SetWaitSlotGoldBall(int32_t value) {
  if (_waitSlotGoldBall != value) _waitSlotGoldBall = value;
}

void GamePresenter::SetWaitSlotBlueBall(int32_t value) {
  if (_waitSlotBlueBall != value) _waitSlotBlueBall = value;
}

int32_t GamePresenter::historySpinCount() const {
  return _data != nullptr ? _data->historySpinCount : 0;
}

int32_t GamePresenter::spinToday() const {
  return _data != nullptr ? _data->spinToday : 0;
}

int32_t GamePresenter::SlotTotalCnt() const {
  return _data != nullptr ? _data->slotTotalCnt : 0;
}

void GamePresenter::SetSlotTotalCnt(int32_t value) {
  if (_data == nullptr) return;
  _data->slotTotalCnt = value;
  MarkDirty();
}

// --- drop balls ---

void GamePresenter::SetSmallCoinCnt(int32_t value) {
  // This count is kept in memory, not in the saved record, and the event is raised even when the
  // value is unchanged.
  _smallCoinCnt = value;
  listener.EmitEvent(EventType::SmallCoinChange);
}

void GamePresenter::SetSmallDollarCnt(int32_t value) {
  _smallDollarCnt = value;
  listener.EmitEvent(EventType::SmallDollarChange);
}

// --- guide and rating ---

bool GamePresenter::IsGuide() const {
  // The flag means the guide is done: it becomes true in FinishGuide, so false is the state of a
  // player still in the guide.
  return _data != nullptr && _data->isGuide;
}

void GamePresenter::FinishGuide() {
  if (_data == nullptr) return;
  _data->isGuide = true;
  MarkDirty();
}

bool GamePresenter::AllShowEvaluate(EvaluateFrom enterType) const {
  if (_data == nullptr) return false;
  if (_data->hasFinishEvaluate) {
    LogDebug("hadFinishEvaluate=true");
    return false;
  }
  const bool openRate = Player::gameSdkData().openRate;
  if (Util::DebugLogOn()) LogDebug(std::string("ab switch = ") + (openRate ? "True" : "False"));
  if (!openRate) return false;
  // Each occasion has its own flag, so offering the prompt for one leaves the other open. A value
  // outside the enum falls through to false.
  switch (enterType) {
    case EvaluateFrom::FirstClaimMystery:
      return !_data->evaluateForFirstClaimMystery;
    case EvaluateFrom::FirstFeverReward:
      return !_data->evaluateForFirstFeverReward;
  }
  return false;
}

void GamePresenter::SetFinishEvaluate() {
  if (_data == nullptr) return;
  _data->hasFinishEvaluate = true;
  MarkDirty();
}

bool GamePresenter::IsEvaluateForFirstClaimMystery() const {
  return _data != nullptr && _data->evaluateForFirstClaimMystery;
}

void GamePresenter::SetEvaluateForFirstClaimMystery(bool value) {
  if (_data != nullptr) _data->evaluateForFirstClaimMystery = value;
}

bool GamePresenter::IsEvaluateForFirstFeverReward() const {
  return _data != nullptr && _data->evaluateForFirstFeverReward;
}

void GamePresenter::SetEvaluateForFirstFeverReward(bool value) {
  if (_data != nullptr) _data->evaluateForFirstFeverReward = value;
}

// The number grows by one with each OnNewDay call; it is not worked out from an install date.
int64_t GamePresenter::InstallDays() const {
  return _data != nullptr ? _data->installDays : 0;
}

}  // namespace hd
