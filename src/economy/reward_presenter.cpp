// SPDX-License-Identifier: MIT
#include "economy/reward_presenter.h"

#include <algorithm>

#include <limits>
#include "framework/saturating.h"

#include "framework/s_player.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"

namespace hd {

namespace {

// Moves gold, diamonds and cash along one narrow path: setters, credits and debits settle on a new
// balance and hand it to a Store method, which writes the bound save record, marks it dirty and
// then notifies listeners. Delayed adds wait in memory until a timer credits them or PayDelayedNow
// settles them together. The progress ratios add those waiting amounts to the balances and divide
// by the smallest valid redeem target in the current tuning. OnInit has to bind the record first;
// until then the Store methods return without effect.
constexpr int32_t kOutTypeGold = 1;
constexpr int32_t kOutTypeDiamond = 2;

// A target of 0 or less is bad catalogue data: it would divide by zero (or flip the sign of)
// every ratio, so such entries never count as the smallest target.
int64_t SmallestTarget(int32_t outType) {
  // The maximum doubles as the "no such entry" answer, which Ratio tests for. The tuning is read
  // again on each call, so nothing here needs refreshing when it is replaced.
  int64_t best = std::numeric_limits<int64_t>::max();
  const RedeemConfig& redeem = JsonMeta::instance().coreConfig->redeemConfigOrDefault();
  for (const RedeemEntry& entry : redeem.redeemList) {
    if (entry.outType == outType && entry.collectTarget > 0) {
      best = std::min(best, entry.collectTarget);
    }
  }
  return best;
}

// Progress in 1/10000: 4500 collected of 5000 gives 9000, and 6000 of 5000 is held at 10000. Only
// the upper end is capped.
double Ratio(double amount, int64_t target) {
  // Without any target there is no progress to measure, so the answer is 0 and the odds stay at
  // their starting point.
  if (target == std::numeric_limits<int64_t>::max()) return 0;
  return std::min(amount * 10000.0 / static_cast<double>(target), 10000.0);
}

}  // namespace

// --- listener ---

void RewardPresenter::Listener::OnGoldUpdate(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnGoldChanged, std::move(callback));
}
void RewardPresenter::Listener::OnDiamondChanged(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnDiamondChanged, std::move(callback));
}
void RewardPresenter::Listener::OnCashChanged(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnCashChanged, std::move(callback));
}
void RewardPresenter::Listener::OnShowGoldFlyEffect(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnShowGoldFlyEffect, std::move(callback));
}
void RewardPresenter::Listener::ShowCashRewardEffect(ObjKey objKey,
                                                     std::function<void()> callback) {
  Add(objKey, EventType::ShowCashRewardEffect, std::move(callback));
}
void RewardPresenter::Listener::OnShowDiamondFlyEffect(ObjKey objKey,
                                                       std::function<void()> callback) {
  Add(objKey, EventType::OnShowDiamondFlyEffect, std::move(callback));
}
void RewardPresenter::Listener::OnGoldNumberRoll(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnGoldNumberRoll, std::move(callback));
}
void RewardPresenter::Listener::OnDiamondNumberRoll(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnDiamondNumberRoll, std::move(callback));
}

// --- lifecycle ---

void RewardPresenter::OnInit() {
  // _data points into the option's own record, so it is valid only as long as the option is, and
  // writing through it does not mark anything dirty by itself.
  _option = DataManager::instance().gameDataOption;
  _data = _option != nullptr ? &_option->data : nullptr;
}

void RewardPresenter::OnEnter() {
  if (s_analytics != nullptr) s_analytics->OnRewardPresenterEnter();
}

void RewardPresenter::EnterMainScene() {
  // The saved flag makes this run once per record, not once per session.
  if (_data == nullptr || _data->sureGold90Percent != 0) return;
  // Set before the ratio is tested, so a player below the cap now is not cut back on a later
  // entry. It needs its own MarkDirty because SetGold may not run or may find nothing to change.
  _data->sureGold90Percent = 1;
  MarkDirty();
  const int64_t beforeGold = gold();
  const double beforeRatio = goldRatio();
  // The ratio includes gold still in flight, while SetGold replaces only the balance. With a
  // target of 100000 and 95000 gold the ratio is 9500, so the balance becomes 90000. With no gold
  // target the ratio is 0 and the sentinel is never multiplied.
  if (beforeRatio > kGoldCapRatio) {
    SetGold(static_cast<int64_t>(static_cast<double>(redeemGoldTarget()) * 0.9));
  }
  if (Util::DebugLogOn()) {
    Util::LogDebug("OverGoldPercent", "percentRatio:", kGoldCapRatio,
                   "redeemGoldTarget:", redeemGoldTarget(), "beforeGold:", beforeGold,
                   "beforeGoldRatio:", beforeRatio, "resetGold:", gold(),
                   "resetGoldRatio:", goldRatio());
  }
}

// --- balances ---

int64_t RewardPresenter::gold() const {
  return _data != nullptr ? _data->gold : 0;
}
int64_t RewardPresenter::atomDiamond() const {
  return _data != nullptr ? _data->diamond : 0;
}
int64_t RewardPresenter::diamond() const {
  // Integer division drops the fraction: 25000 atoms read as 2 diamonds.
  return atomDiamond() / kAtomsPerDiamond;
}
int64_t RewardPresenter::cash() const {
  return _data != nullptr ? _data->cash : 0;
}

void RewardPresenter::SetGold(int64_t value) {
  StoreGold(value);
}
void RewardPresenter::SetDiamond(int64_t value) {
  StoreAtomDiamond(value * kAtomsPerDiamond);
}
void RewardPresenter::SetAtomDiamond(int64_t value) {
  StoreAtomDiamond(value);
}
void RewardPresenter::SetCash(int64_t value) {
  StoreCash(value);
}

void RewardPresenter::MarkDirty() {
  if (_option != nullptr) _option->SetDirty(true);
}

void RewardPresenter::StoreGold(int64_t value) {
  // Writing an equal value leaves the record clean and raises no event, so callers may store
  // unconditionally.
  if (_data == nullptr || _data->gold == value) return;
  // The field is written before the event because callbacks take no arguments and read the balance
  // back from the presenter.
  _data->gold = value;
  MarkDirty();
  listener.EmitEvent(EventType::OnGoldChanged);
}

void RewardPresenter::StoreAtomDiamond(int64_t value) {
  if (_data == nullptr || _data->diamond == value) return;
  _data->diamond = value;
  MarkDirty();
  listener.EmitEvent(EventType::OnDiamondChanged);
  // Analytics receives whole diamonds, so a change of a few atoms can report the same number
  // again.
  if (s_analytics != nullptr) s_analytics->GetRewardDiamond(diamond());
}

void RewardPresenter::StoreCash(int64_t value) {
  if (_data == nullptr || _data->cash == value) return;
  _data->cash = value;
  MarkDirty();
  listener.EmitEvent(EventType::OnCashChanged);
  if (s_analytics != nullptr) s_analytics->GetRewardCash(value);
}

// --- credits ---

void RewardPresenter::AddGold(int64_t delta, bool showEffect) {
  // The effect event does not depend on the delta: a credit of 0 still plays the effect, though
  // StoreGold then raises no balance event.
  if (showEffect) listener.EmitEvent(EventType::OnShowGoldFlyEffect);
  StoreGold(SaturatingAdd(gold(), delta));
  if (Util::DebugLogOn()) Util::LogDebug("Add Coin", " add:", delta, " total:", gold());
}

void RewardPresenter::AddCash(int64_t delta, bool showEffect) {
  if (showEffect) listener.EmitEvent(EventType::ShowCashRewardEffect);
  StoreCash(SaturatingAdd(cash(), delta));
  if (Util::DebugLogOn()) Util::LogDebug("Add Dollar", " add:", delta, " total:", cash());
}

void RewardPresenter::AddGoldWithFlyEffect(int64_t delta) {
  listener.EmitEvent(EventType::OnShowGoldFlyEffect);
  StoreGold(SaturatingAdd(gold(), delta));
}

void RewardPresenter::AddGoldWithRollNumber(int64_t delta) {
  listener.EmitEvent(EventType::OnGoldNumberRoll);
  StoreGold(SaturatingAdd(gold(), delta));
}

void RewardPresenter::AddAtomDiamondWithFlyEffect(int64_t delta) {
  listener.EmitEvent(EventType::OnShowDiamondFlyEffect);
  // Adds in atoms, so a fraction survives: 25000 atoms plus 5000 gives 30000.
  StoreAtomDiamond(SaturatingAdd(atomDiamond(), delta));
}

void RewardPresenter::AddAtomDiamondWithRollNumber(int64_t delta) {
  listener.EmitEvent(EventType::OnDiamondNumberRoll);
  StoreAtomDiamond(SaturatingAdd(atomDiamond(), delta));
}

void RewardPresenter::AddDiamondWithFlyEffect(int64_t delta) {
  listener.EmitEvent(EventType::OnShowDiamondFlyEffect);
  // Works from the truncated whole balance: 25000 atoms plus 1 diamond becomes 3 diamonds, or
  // 30000 atoms, not 35000. Use the atom version where the fraction must be kept.
  StoreAtomDiamond(SaturatingMul(SaturatingAdd(diamond(), delta), kAtomsPerDiamond));
}

void RewardPresenter::AddDiamondWithRollNumber(int64_t delta) {
  listener.EmitEvent(EventType::OnDiamondNumberRoll);
  StoreAtomDiamond(SaturatingMul(SaturatingAdd(diamond(), delta), kAtomsPerDiamond));
}

// --- debits ---

ResultCode RewardPresenter::TryCostGold(int64_t cost) {
  if (cost < 0) return ResultCode::Error;
  // The null test matters for a cost of 0: an unbound balance reads 0, so HasGold(0) alone would
  // pass and report Ok with no record behind it.
  if (_data == nullptr || !HasGold(cost)) {
    if (Util::DebugLogOn()) Util::LogDebug(logTag(), "扣金币失败", gold());
    return ResultCode::NotEnoughGold;
  }
  StoreGold(gold() - cost);
  return ResultCode::Ok;
}

ResultCode RewardPresenter::TryCostDiamond(int64_t cost) {
  if (cost < 0) return ResultCode::Error;
  if (_data == nullptr || !HasDiamond(cost)) {
    if (Util::DebugLogOn()) Util::LogDebug(logTag(), "gold diamond failed", diamond());
    return ResultCode::NotEnoughDiamond;
  }
  // Rebuilt from whole diamonds, as in the whole-diamond credits: 25000 atoms less a cost of 1
  // leaves 10000.
  StoreAtomDiamond(std::max<int64_t>(diamond() - cost, 0) * kAtomsPerDiamond);
  return ResultCode::Ok;
}

ResultCode RewardPresenter::TryCostCash(int64_t cost) {
  if (cost < 0) return ResultCode::Error;
  if (_data == nullptr || !HasCash(cost)) {
    if (Util::DebugLogOn()) Util::LogDebug(logTag(), "扣代券失败", cash());
    return ResultCode::NotEnoughCash;
  }
  StoreCash(std::max<int64_t>(cash() - cost, 0));
  return ResultCode::Ok;
}

// --- delayed adds ---

void RewardPresenter::SetDelayAddGold(int64_t value) {
  // Touches memory only: no dirty mark and no event, so a view showing goldAndDelay is not told
  // when this amount changes.
  if (_delayAddGold == value) return;
  _delayAddGold = value;
  if (Util::DebugLogOn()) {
    Util::LogDebug("DelayAddGoldDiamond", "delayAddGold:", _delayAddGold,
                   "goldAndDelay:", goldAndDelay(), "gold:", gold());
  }
}

void RewardPresenter::SetDelayAddAtomDiamond(int64_t value) {
  if (_delayAddAtomDiamond == value) return;
  _delayAddAtomDiamond = value;
  if (Util::DebugLogOn()) {
    Util::LogDebug("DelayAddGoldDiamond", "delayAddDiamond:", _delayAddAtomDiamond,
                   "diamondAndDelay:", diamondAndDelay(), "diamond:", diamond());
  }
}

void RewardPresenter::AddGoldDelayed(int64_t value, float delaySeconds) {
  if (value <= 0) return;
  // Once the run has been settled no timer will credit a waiting amount, so the value goes
  // straight to the balance.
  if (_delayedPaid) {
    AddGoldWithRollNumber(value);
    return;
  }
  SetDelayAddGold(SaturatingAdd(_delayAddGold, value));
  // [this, value] stays within std::function's inline buffer: no allocation per credit.
  SPlayer::timer().SetTimer(
      delaySeconds,
      [this, value] {
        // PayDelayedNow has already credited this value as part of the total; going on would pay
        // it twice.
        if (_delayedPaid) return;
        AddGoldWithRollNumber(value);
        // Subtracts just this flight's share because several may overlap: with 300 and 200 in
        // flight the total is 500, and when the 300 lands 200 must remain.
        SetDelayAddGold(_delayAddGold - value);
      },
      std::nullopt, 1);
}

void RewardPresenter::AddAtomDiamondDelayed(int64_t value, float delaySeconds) {
  if (value <= 0) return;
  if (_delayedPaid) {
    AddAtomDiamondWithRollNumber(value);
    return;
  }
  // Parked in atoms, so small drops add up here, but diamondRatio sees them only once the amount
  // in flight reaches a whole diamond: 6000 atoms count as 0, 12000 as 1.
  SetDelayAddAtomDiamond(SaturatingAdd(_delayAddAtomDiamond, value));
  SPlayer::timer().SetTimer(
      delaySeconds,
      [this, value] {
        if (_delayedPaid) return;
        AddAtomDiamondWithRollNumber(value);
        SetDelayAddAtomDiamond(_delayAddAtomDiamond - value);
      },
      std::nullopt, 1);
}

void RewardPresenter::PayDelayedNow() {
  // Raised before the credits, so a delayed add made by a listener during them is paid directly
  // instead of joining a total that is about to be zeroed. Nothing in this class lowers it again.
  _delayedPaid = true;
  if (_delayAddGold > 0) AddGoldWithRollNumber(_delayAddGold);
  if (_delayAddAtomDiamond > 0) AddAtomDiamondWithRollNumber(_delayAddAtomDiamond);
  // Cleared after the credit; otherwise the ratios would go on counting the paid amount a second
  // time.
  SetDelayAddGold(0);
  SetDelayAddAtomDiamond(0);
}

// --- targets and ratios ---

int64_t RewardPresenter::redeemDiamondTarget() {
  return SmallestTarget(kOutTypeDiamond);
}
int64_t RewardPresenter::redeemGoldTarget() {
  return SmallestTarget(kOutTypeGold);
}

double RewardPresenter::diamondRatio() const {
  // Each part is cut to whole diamonds before adding: a fraction in flight never counts.
  return Ratio(static_cast<double>(diamondAndDelay()), redeemDiamondTarget());
}

double RewardPresenter::goldRatio() const {
  return Ratio(static_cast<double>(goldAndDelay()), redeemGoldTarget());
}

// Scans for the best rate rather than the smallest target, so the winning entry may differ from
// the one behind redeemGoldTarget. A rewardVal of 5 for 100000 gold gives 0.5.
double RewardPresenter::bestGoldToDiamondPrice() {
  double best = 0;
  const RedeemConfig& redeem = JsonMeta::instance().coreConfig->redeemConfigOrDefault();
  for (const RedeemEntry& entry : redeem.redeemList) {
    // Entries with a target of 0 or less are left out here too, since the target is the divisor.
    if (entry.outType != kOutTypeGold || entry.collectTarget <= 0) continue;
    best = std::max(best, static_cast<double>(entry.rewardVal) * 10000.0 /
                              static_cast<double>(entry.collectTarget));
  }
  return best;
}

// Amounts include what is in flight, matching the ratios beside them. With no diamond entry the
// target prints as the INT64_MAX sentinel.
std::string RewardPresenter::DiamondRatioLogString() const {
  std::string out = "DiamondRatio:";
  detail::AppendLogValue(out, diamondRatio());
  out.append(",DiamondTarget:");
  detail::AppendLogValue(out, redeemDiamondTarget());
  out.append(",diamond:");
  detail::AppendLogValue(out, diamondAndDelay());
  out.append(",gold:");
  detail::AppendLogValue(out, goldAndDelay());
  out.append(",GoldRatio:");
  detail::AppendLogValue(out, goldRatio());
  return out;
}

// --- texts ---

std::string RewardPresenter::ToGoldString(int64_t value) {
  return Util::ToThousandsString(value);
}
std::string RewardPresenter::ToDiamondString(int64_t value) {
  return Util::ToThousandsString(value);
}
std::string RewardPresenter::ToCashStringAuto(int64_t value, bool /*withUnit*/) {
  return Util::ToThousandsString(value);
}

std::string RewardPresenter::ToAtomDiamondString(int64_t atoms) {
  // An empty balance reads as whole diamonds do, not as "0.000".
  if (atoms == 0) return "0";
  // Below one diamond the leading zero is kept, because there is no whole part to print: 500 atoms
  // become 0.05, shown as "0.050".
  if (atoms < kAtomsPerDiamond) {
    return Util::NumberToString(static_cast<double>(atoms) * 0.0001, 3);
  }
  const int64_t whole = atoms / kAtomsPerDiamond;
  const int64_t fraction = atoms % kAtomsPerDiamond;
  // Only the whole part gets separators; the fraction is formatted apart and joined on. For 25000
  // atoms the parts are 2 and 5000, giving "2" and "0.500", then "2.500".
  std::string text = Util::ToThousandsString(whole);
  if (fraction == 0) return text;
  const std::string fractionText = Util::NumberToString(static_cast<double>(fraction) * 0.0001, 3);
  // "0.500" → ".500"
  text.append(fractionText, fractionText.empty() ? 0 : 1);
  return text;
}

}  // namespace hd
