// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "economy/calculate_presenter.h"
#include "framework/s_data_manager.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "framework/s_timer.h"
#include "game/data/game_data.h"

namespace hd {

/// The shooting game's state that is not tied to the 3D scene: the ball stock and its refill
/// over time, shot bookkeeping, fever ("crazy") mode and its countdown, the cooldowns of the
/// three props (clear obstacles, enlarge basket, light holes), the slot-spin state, the daily
/// counters and the one-time rating prompts. Main thread only.
///
/// Saved in "GameData" (shared with RewardPresenter); every change marks it dirty unless a
/// comment says otherwise. Events carry no arguments; listeners re-read the presenter. Calls
/// into the scene (fever presentation, hole lights, music, enlarge effect) go through
/// GameScenePorts and do nothing while no scene is installed; vibrations go to
/// SVibrationManager.
///
/// Time: the refill counts seconds of the root's day clock (SPlayer::curTime), so time spent
/// away from the game refills too. The prop and fever countdowns run in 0.1 s steps on the
/// root's shared timer (scaled frame time).
class GamePresenter : public SPresenter {
 public:
  enum class EventType : int32_t {
    BaffleTick = 0,
    EnlargeTick = 1,
    LightTick = 2,
    FeverCnt = 3,
    FeverTick = 4,
    BasketBallCnt = 5,
    BasketBallTick = 6,
    BanditCntChange = 7,
    SmallCoinChange = 8,
    SmallDollarChange = 9,
    OnNumberVersionChange = 10,
    OnSpinStart = 11,
    OnSpinFinish = 12,
  };

  /// The occasions on which the store-rating prompt may be offered.
  enum class EvaluateFrom : int32_t { FirstClaimMystery = 1, FirstFeverReward = 2 };

  /// One subscribe operation per event.
  class Listener : public SEventDispatch<EventType> {
   public:
    using Callback = std::function<void()>;
    void OnBaffleTick(ObjKey objKey, Callback callback);
    void OnEnlargeTick(ObjKey objKey, Callback callback);
    void OnLightTick(ObjKey objKey, Callback callback);
    void OnFeverCnt(ObjKey objKey, Callback callback);
    void OnFeverTick(ObjKey objKey, Callback callback);
    void OnBasketBallCnt(ObjKey objKey, Callback callback);
    void OnBasketBallTick(ObjKey objKey, Callback callback);
    void OnBanditCntChange(ObjKey objKey, Callback callback);
    void OnSmallCoinChange(ObjKey objKey, Callback callback);
    void OnSmallDollarChange(ObjKey objKey, Callback callback);
    void OnNumberVersionChange(ObjKey objKey, Callback callback);
    void OnSpinStart(ObjKey objKey, Callback callback);
    void OnSpinFinish(ObjKey objKey, Callback callback);
  };

  using WinResult = CalculatePresenter::WinResult;

  /// The refill never fills the stock beyond this.
  static constexpr int32_t _basketBallCdCreateLimit = 30;
  /// Step of the prop and fever countdowns, seconds.
  static constexpr float kCountdownStep = 0.1f;
  static constexpr const char* kBaffleCdKey = "GamePresenter_baffleCdKey";
  static constexpr const char* kEnlargeCdKey = "GamePresenter_enlargeCdKey";
  static constexpr const char* kLightCdKey = "GamePresenter_lightCdKey";
  static constexpr const char* kFeverTimeKey = "GamePresenter_FeverTimeKey";
  static constexpr std::string_view kFeverMusic = "篮球_狂热";
  static constexpr std::string_view kNormalMusic = "篮球BGM";

  Listener listener;
  /// Short delays for dialogs; advanced by Update while the root is running.
  STimer timer;

  // --- lifecycle ---
  /// Binds GameData.
  void OnInit() override;
  /// The first refill check.
  void OnEnter() override;
  /// A refill check every second.
  void OnSecondTick() override;
  /// Resets the daily counters and, unless the new-player gift is pending, sets the stock to
  /// `adRewardBasketball` (up or down).
  void OnNewDay() override;
  void Update(float dt) override;
  std::string_view logTag() const override { return "GamePresenter"; }

  // --- ball stock ---
  int32_t BasketBallCnt() const;
  /// Stores the stock and raises BasketBallCnt. Taking the last ball preloads a rewarded video
  /// while the get-ball video has uses left today.
  void SetBasketBallCnt(int32_t value);
  /// One ball thrown. Refused (nothing changes) when the stock is empty.
  void ShootBasketball();
  void AddBasketBall(int32_t value);
  /// The refill check: adds the balls earned since the interval start, up to 30, and keeps
  /// the leftover seconds for the next ball. Suspended while the new-player gift is pending.
  void CheckBasketBallCd();
  /// Seconds per refilled ball.
  int32_t BasketBallSpaceTime() const { return _basketBallSpaceTime; }
  /// Changes the refill interval (then runs a refill check). Values <= 0 are refused.
  void SetBasketBallSpaceTime(int32_t seconds);
  /// A refill interval is running.
  bool InBasketBallCd() const { return _inBasketBallCd; }
  /// Seconds left until the next refilled ball.
  float BasketBallCd() const { return _basketBallCd; }
  bool IsInGiftBasketball() const { return GiftBasketball() > 0; }
  int32_t GiftBasketball() const;
  void ClearGiftBasketBall();

  // --- shots and streaks ---
  int64_t shootCnt() const;
  void SetShootCnt(int64_t value);
  int32_t ContPrefectCnt() const { return _contPrefectCnt; }
  void SetContPrefectCnt(int32_t value) { _contPrefectCnt = value; }
  int32_t historyPerfectCount() const;
  /// Stores (and marks dirty) only a changed value.
  void SetHistoryPerfectCount(int32_t value);

  // --- fever ---
  /// A perfect or good shot: one step toward fever, and fever starts at `crazyNeedCount`.
  /// Nothing while fever runs or once fever is off by progress (CalculatePresenter::isCrazyOff).
  void AddFeverCnt();
  int32_t FeverCnt() const;
  void SetFeverCnt(int32_t value);
  void ClearFeverCnt() { SetFeverCnt(0); }
  bool IsFeverTime() const { return _feverTime > 0; }
  /// Seconds of fever left; <= 0 when off.
  float FeverTime() const { return _feverTime; }
  /// Gold and diamond atoms earned during the current fever.
  int64_t FeverCoin() const { return _feverCoin; }
  void SetFeverCoin(int64_t value) { _feverCoin = value; }
  int64_t FeverDiamond() const { return _feverDiamond; }
  void SetFeverDiamond(int64_t value) { _feverDiamond = value; }
  void AddFeverCoin(int64_t value) { _feverCoin += value; }
  void AddFeverDollar(int64_t value) { _feverDiamond += value; }

  // --- props: remaining cooldown in seconds, <= 0 means ready ---
  float BaffleCd() const { return _baffleCd; }
  /// The clear-obstacles prop was used: its cooldown starts, or rises back to the full limit
  /// when it was still running (without a second countdown).
  void CDBaffle();
  float EnlargeCd() const { return _enlargeCd; }
  static int32_t EnlargeCdLimit();
  /// EnlargeCdLimit as text, at most two decimals.
  static std::string EnlargeCdLimitStr();
  /// The enlarge prop was used: the effect goes on (off again when the cooldown ends).
  void CdEnlarge();
  float LightCd() const { return _lightCd; }
  void CdLight();

  // --- slot spins ---
  /// Spins earned by lighting all holes and not started yet; never below 0.
  int32_t BanditTimes() const { return _banditTimes; }
  void SetBanditTimes(int32_t value);
  /// All holes lit: one more spin, started at once when nothing stands in the way.
  void FullLight();
  /// Starts the next spin (a pending re-spin first) unless one is running, prize balls are
  /// still waiting or fever is on. The scene calls it again when the last drop ball fell.
  void CheckStartSpin();
  /// Starts a spin: `way` 0 uses one earned spin, any other value is the rewarded re-spin.
  /// Returns true when refused (spin running, prize balls waiting, fever, or no spin earned
  /// for `way` 0), and then nothing changes.
  bool StartSpin(int32_t way);
  /// The reels stopped: the prize balls of the result start waiting. Ignored when no spin runs.
  void OnSpinFinish();
  /// The re-spin video was watched: the re-spin is pending and starts as soon as it may.
  /// Returns true when it cannot start now.
  bool SpinAgain();
  /// The re-spin offer was declined.
  void OnSlotAgainShowFinish();
  const WinResult& spinResult() const { return _spinResult; }
  bool isSpinning() const { return _isSpinning; }
  bool isSpinAgainPending() const { return _isSpinAgain; }
  /// No prize balls waiting and no fever.
  bool isSlotRewardAllFinish() const;
  int32_t waitSlotGoldBall() const { return _waitSlotGoldBall; }
  void SetWaitSlotGoldBall(int32_t value);
  int32_t waitSlotBlueBall() const { return _waitSlotBlueBall; }
  void SetWaitSlotBlueBall(int32_t value);
  /// Bandit spins started ever.
  int32_t historySpinCount() const;
  int32_t spinToday() const;
  int32_t SlotTotalCnt() const;
  void SetSlotTotalCnt(int32_t value);
  /// Gold and blue prize balls of a slot win type (10, 25, 50 or 100 for the X types).
  static int32_t GoldBallsOf(int32_t winType);
  static int32_t BlueBallsOf(int32_t winType);

  // --- drop balls still to fall ---
  int32_t SmallCoinCnt() const { return _smallCoinCnt; }
  void SetSmallCoinCnt(int32_t value);
  int32_t SmallDollarCnt() const { return _smallDollarCnt; }
  void SetSmallDollarCnt(int32_t value);

  // --- guide and rating ---
  bool IsGuide() const;
  void FinishGuide();
  /// True when the rating prompt may be offered for `enterType` now: switched on, not yet
  /// acted on, and not yet offered for that occasion. The caller sets the occasion's flag.
  bool AllShowEvaluate(EvaluateFrom enterType) const;
  /// The player acted on the rating dialog; the prompt never shows again.
  void SetFinishEvaluate();
  bool IsEvaluateForFirstClaimMystery() const;
  /// The occasion flags are saved with the record's next save (no dirty mark of their own).
  void SetEvaluateForFirstClaimMystery(bool value);
  bool IsEvaluateForFirstFeverReward() const;
  void SetEvaluateForFirstFeverReward(bool value);

  // --- days ---
  int64_t InstallDays() const;

  /// The bound record option and its live record; set in OnInit.
  SDataOption<GameData>* _option = nullptr;
  GameData* _data = nullptr;

 private:
  void MarkDirty();
  /// Step 2 of the refill check: no refill running, the interval restarts at `now`.
  void StopRefill(int64_t now);
  void StartFever();
  void FeverTick();
  void StartCooldown(float& value, int32_t limit, const char* key, EventType tick);
  void CooldownTick(float& value, const char* key, EventType tick);

  int32_t _contPrefectCnt = 0;
  float _baffleCd = -1;
  float _enlargeCd = -1;
  float _lightCd = -1;
  float _feverTime = -1;
  int64_t _feverCoin = 0;
  int64_t _feverDiamond = 0;
  int32_t _basketBallSpaceTime = 300;
  bool _inBasketBallCd = false;
  float _basketBallCd = 0;
  int32_t _banditTimes = 0;
  int32_t _smallCoinCnt = 0;
  int32_t _smallDollarCnt = 0;
  WinResult _spinResult;
  bool _isSpinning = false;
  bool _isSpinAgain = false;
  int32_t _waitSlotGoldBall = 0;
  int32_t _waitSlotBlueBall = 0;
};

}  // namespace hd
