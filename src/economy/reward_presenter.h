// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/s_data_manager.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "framework/saturating.h"
#include "game/data/game_data.h"
#include "game/result_code.h"

namespace hd {

/// Where the currency presenter reports balance changes for analytics. The analytics helper
/// implements it and installs itself with RewardPresenter::SetAnalytics; without one nothing
/// is reported.
class IRewardAnalytics {
 public:
  virtual ~IRewardAnalytics() = default;
  /// The presenter was entered; prime the last reported values with the current balances.
  virtual void OnRewardPresenterEnter() = 0;
  /// The diamond balance changed; `nowDiamond` in whole diamonds.
  virtual void GetRewardDiamond(int64_t nowDiamond) = 0;
  /// The cash balance changed; `nowCash` in 1/10000 units.
  virtual void GetRewardCash(int64_t nowCash) = 0;
};

/// Owns the gold, diamond and cash balances (saved in GameData, shared with GamePresenter),
/// the amounts still flying to the HUD (delayed adds, counted by the progress ratios at once),
/// and the smallest redeem targets those ratios divide by. Main thread only.
///
/// Diamonds are kept in atoms: 1 diamond = 10000 atoms, whole diamonds = atoms / 10000
/// truncated. Operations in whole diamonds rebuild the balance from whole diamonds, dropping a
/// fraction held in atoms; the atom operations keep it.
///
/// Every balance change marks GameData dirty and raises its EventType; a credit raises its
/// effect event first, so effect listeners still read the old balance. Setting a balance to
/// its current value does nothing. Before OnInit binds the record every read is 0 and every
/// change is ignored.
class RewardPresenter : public SPresenter {
 public:
  enum class EventType : int32_t {
    OnGoldChanged = 0,
    OnDiamondChanged = 1,
    OnCashChanged = 2,
    OnShowGoldFlyEffect = 3,
    ShowCashRewardEffect = 4,
    OnShowDiamondFlyEffect = 5,
    OnGoldNumberRoll = 6,
    OnDiamondNumberRoll = 7,
  };

  /// One subscribe operation per event; callbacks take no arguments and re-read the presenter.
  class Listener : public SEventDispatch<EventType> {
   public:
    /// OnGoldChanged.
    void OnGoldUpdate(ObjKey objKey, std::function<void()> callback);
    void OnDiamondChanged(ObjKey objKey, std::function<void()> callback);
    void OnCashChanged(ObjKey objKey, std::function<void()> callback);
    void OnShowGoldFlyEffect(ObjKey objKey, std::function<void()> callback);
    void ShowCashRewardEffect(ObjKey objKey, std::function<void()> callback);
    void OnShowDiamondFlyEffect(ObjKey objKey, std::function<void()> callback);
    void OnGoldNumberRoll(ObjKey objKey, std::function<void()> callback);
    void OnDiamondNumberRoll(ObjKey objKey, std::function<void()> callback);
  };

  static constexpr int64_t kAtomsPerDiamond = 10000;
  /// Seconds between a drop ball's delayed add and its credit (the flying number's flight).
  static constexpr float kFlyCreditDelay = 2.0f;
  /// The gold cap applied once per save: gold above this share of the gold target (1/10000)
  /// is cut back to 90 % of the target.
  static constexpr double kGoldCapRatio = 9000;

  Listener listener;

  // --- lifecycle ---
  void OnInit() override;
  void OnEnter() override;
  /// Applies the one-time gold cap.
  void EnterMainScene() override;
  std::string_view logTag() const override { return "RewardPresenter"; }

  // --- balances ---
  int64_t gold() const;
  void SetGold(int64_t value);
  /// Whole diamonds.
  int64_t diamond() const;
  /// Sets the balance to `value` whole diamonds.
  void SetDiamond(int64_t value);
  int64_t atomDiamond() const;
  void SetAtomDiamond(int64_t value);
  int64_t cash() const;
  void SetCash(int64_t value);

  bool HasGold(int64_t value) const { return gold() >= value; }
  /// Compared in whole diamonds.
  bool HasDiamond(int64_t value) const { return diamond() >= value; }
  bool HasCash(int64_t value) const { return cash() >= value; }

  // --- credits (effect event first, then the new balance) ---
  void AddGold(int64_t delta, bool showEffect);
  void AddCash(int64_t delta, bool showEffect);
  void AddGoldWithFlyEffect(int64_t delta);
  void AddGoldWithRollNumber(int64_t delta);
  void AddAtomDiamondWithFlyEffect(int64_t delta);
  void AddAtomDiamondWithRollNumber(int64_t delta);
  /// Whole diamonds; drops a fraction held in atoms.
  void AddDiamondWithFlyEffect(int64_t delta);
  void AddDiamondWithRollNumber(int64_t delta);

  // --- debits: true and debited when the balance suffices, else false and unchanged ---
  bool CostGold(int64_t cost) { return TryCostGold(cost) == ResultCode::Ok; }
  /// Whole diamonds; a fraction held in atoms is dropped by a successful debit.
  bool CostDiamond(int64_t cost) { return TryCostDiamond(cost) == ResultCode::Ok; }
  bool CostCash(int64_t cost) { return TryCostCash(cost) == ResultCode::Ok; }
  /// The same debits with the toast's result: Ok, NotEnoughGold / NotEnoughDiamond /
  /// NotEnoughCash, or Error for a negative cost (which would otherwise be a credit).
  ResultCode TryCostGold(int64_t cost);
  ResultCode TryCostDiamond(int64_t cost);
  ResultCode TryCostCash(int64_t cost);

  // --- delayed adds (in memory only; a credit in flight when the app dies is lost) ---
  int64_t delayAddGold() const { return _delayAddGold; }
  void SetDelayAddGold(int64_t value);
  int64_t delayAddAtomDiamond() const { return _delayAddAtomDiamond; }
  void SetDelayAddAtomDiamond(int64_t value);
  /// `gold` + `delayAddGold`.
  int64_t goldAndDelay() const { return SaturatingAdd(gold(), _delayAddGold); }
  /// Whole diamonds of the balance plus whole diamonds in flight, each truncated on its own.
  int64_t diamondAndDelay() const {
    return atomDiamond() / kAtomsPerDiamond + _delayAddAtomDiamond / kAtomsPerDiamond;
  }

  /// A drop ball's pay-out as the flying number does it: `value` joins the delayed amount at
  /// once (the ratios count it) and is credited with the number roll `delaySeconds` later on
  /// the root's timer, leaving the delayed amount where it was. Non-positive values are
  /// ignored.
  void AddGoldDelayed(int64_t value, float delaySeconds = kFlyCreditDelay);
  void AddAtomDiamondDelayed(int64_t value, float delaySeconds = kFlyCreditDelay);
  /// The end of a run: credits every amount still in flight at once, before the last save.
  /// The flights' timers credit nothing after this, and later delayed adds are credited at once.
  void PayDelayedNow();

  // --- redeem targets and progress ratios (1/10000, capped at 10000) ---
  /// The smallest collect target of the diamond (outType 2) redeem entries, in whole
  /// diamonds; INT64_MAX when there is none.
  static int64_t redeemDiamondTarget();
  /// The same for gold (outType 1).
  static int64_t redeemGoldTarget();
  double diamondRatio() const;
  double goldRatio() const;
  /// The largest rewardVal × 10000 / collectTarget over the gold entries; 0 when none.
  static double bestGoldToDiamondPrice();
  /// "DiamondRatio:…,DiamondTarget:…,diamond:…,gold:…,GoldRatio:…" for the debug log.
  std::string DiamondRatioLogString() const;

  // --- texts ---
  std::string goldString() const { return ToGoldString(gold()); }
  std::string diamondString() const { return ToAtomDiamondString(atomDiamond()); }
  static std::string ToGoldString(int64_t value);
  static std::string ToDiamondString(int64_t value);
  static std::string ToCashStringAuto(int64_t value, bool withUnit = false);
  /// Atoms as diamonds: "0" for none, "0.050" below one diamond, "2" for whole diamonds, "2.500"
  /// otherwise
  /// (thousands separators on the whole part, the fraction cut to 3 decimals).
  static std::string ToAtomDiamondString(int64_t atoms);

  /// Installs the analytics sink (nullptr: report nothing). Not owned.
  static void SetAnalytics(IRewardAnalytics* analytics) { s_analytics = analytics; }

 private:
  void StoreGold(int64_t value);
  void StoreAtomDiamond(int64_t value);
  void StoreCash(int64_t value);
  void MarkDirty();

  SDataOption<GameData>* _option = nullptr;
  GameData* _data = nullptr;
  int64_t _delayAddGold = 0;
  int64_t _delayAddAtomDiamond = 0;
  /// PayDelayedNow ran: the credits in flight were paid.
  bool _delayedPaid = false;

  static inline IRewardAnalytics* s_analytics = nullptr;
};

}  // namespace hd
