// SPDX-License-Identifier: MIT
#include "economy/calculate_presenter.h"

#include "economy/reward_presenter.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"

namespace hd {

namespace {

// Turns the diamond and gold ratios, the core config and two counters of the game record into shot
// types, ball multipliers and values, fever balls and slot spins. RewardTables does the table
// lookups, while this code gathers the inputs and makes the weighted draws. Config and ratios are
// fetched on each call, so a result follows the state of that moment. The multiplier and slot
// draws share _scratchWeights, which each refills just before drawing. The names here are indexed
// by shot type, so their order must match the kShot constants.
const char* const kShotNames[] = {"Miss", "Perfect", "Good"};

// Both counters live in the game record that GamePresenter owns; reading the record keeps the
// calculation free of the game presenter's interface.
const GameData* GameRecord() {
  SDataOption<GameData>* option = DataManager::instance().gameDataOption;
  return option != nullptr ? &option->data : nullptr;
}

// Without a record the count is 0, which CalcWinResult treats as outside the new player gifts.
int32_t HistorySpinCount() {
  const GameData* data = GameRecord();
  return data != nullptr ? data->historySpinCount : 0;
}

int32_t HistoryPerfectCount() {
  const GameData* data = GameRecord();
  return data != nullptr ? data->historyPerfectCount : 0;
}

// Pairs each row's multiplier with its weight and stops at the shorter list. Multipliers 1 and 3
// with weights 50 and 20 in column 2 read "index:2,weights:1=50,3=20".
std::string WeightsText(const std::vector<BallMultiple>& rows, const std::vector<int32_t>& weights,
                        int32_t index) {
  std::string out = "index:";
  detail::AppendLogValue(out, index);
  for (size_t i = 0; i < rows.size() && i < weights.size(); ++i) {
    out.append(i == 0 ? ",weights:" : ",");
    detail::AppendLogValue(out, rows[i].multiple);
    out.push_back('=');
    detail::AppendLogValue(out, weights[i]);
  }
  return out;
}

std::string IdsText(const std::array<int32_t, 3>& ids) {
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i != 0) out.push_back(',');
    detail::AppendLogValue(out, ids[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace

// The timer is set whether or not debug logging is on, because LogBallMultiple checks that at each
// tick. The callback captures this, so it must not fire after the presenter is gone.
void CalculatePresenter::EnterMainScene() {
  SPresenter::EnterMainScene();
  _timer.SetTimer(
      kLogBallMultipleInterval, [this] { LogBallMultiple(); },
      "CalculatePresenter_LogBallMultiple");
}

// --- progress ---

const GameCoreConfig& CalculatePresenter::coreConfig() {
  // Dereferenced without a check: JsonMeta must hold a core config before any calculation runs.
  return *JsonMeta::instance().coreConfig;
}

// Falls back to 0 while there is no reward presenter, so lookups then act as if no progress had
// been made.
double CalculatePresenter::diamondRatio() const {
  return Player::reward != nullptr ? Player::reward->diamondRatio() : 0;
}

double CalculatePresenter::goldRatio() const {
  return Player::reward != nullptr ? Player::reward->goldRatio() : 0;
}

int64_t CalculatePresenter::redeemDiamondTarget() const {
  return RewardPresenter::redeemDiamondTarget();
}

bool CalculatePresenter::isCrazyOff() const {
  return goldRatio() >= coreConfig().crazyOffGoldRatio;
}

bool CalculatePresenter::StopPerfectToBlueBall() const {
  const double ratio = diamondRatio();
  const double threshold = coreConfig().bigBasketballBlueStopDiamondRatio;
  const bool stop = threshold <= ratio;
  if (Util::DebugLogOn()) {
    Util::LogDebug("BasketBallShoot", "DiamondRatio:", ratio,
                   ", bigBasketballBlueStopDiamondRatio:", threshold,
                   ", stopShootBasketBall:", stop);
  }
  return stop;
}

// --- shot outcome ---

double CalculatePresenter::perfectRatio() const {
  // Passes both the diamond ratio and the perfect count along with the showAddRedeem flag;
  // perfectRatioOld and perfectRatioNew each evaluate a rule that uses just one of those two
  // inputs.
  return RewardTables::PerfectChance(coreConfig(), diamondRatio(),
                                     Player::gameSdkData().showAddRedeem, HistoryPerfectCount());
}

double CalculatePresenter::perfectRatioOld() const {
  return RewardTables::PerfectChanceByRatio(coreConfig(), diamondRatio());
}

double CalculatePresenter::perfectRatioNew() const {
  return RewardTables::PerfectChanceByHistory(coreConfig(), HistoryPerfectCount());
}

RewardTables::ShotWeights CalculatePresenter::shotWeights() const {
  return RewardTables::ShotWeightsFor(coreConfig(), perfectRatio());
}

int32_t CalculatePresenter::CalcBasketBallShootType() {
  const RewardTables::ShotWeights weights = shotWeights();
  // The drawn index is itself the shot type, so the weights must be ordered like the kShot
  // constants.
  int32_t result = RandomUtil::RandomWeightIndex(weights, "BasketBallShoot");
  // Has to precede the log, which uses result as an index into kShotNames.
  if (result < 0) result = kShotMiss;  // all weights 0 cannot happen: they sum to 10000
  if (Util::DebugLogOn()) {
    Util::LogDebug("BasketBallShoot", "result:", kShotNames[result]);
    Util::LogDebug("BasketBallShoot", "perfect:", weights[kShotPerfect],
                   " ab:", Player::gameSdkData().showAddRedeem);
    Util::LogDebug("BasketBallShoot", "good:", weights[kShotGood]);
    Util::LogDebug("BasketBallShoot", "miss:", weights[kShotMiss]);
  }
  return result;
}

// --- hole multipliers ---

int32_t CalculatePresenter::goldBallMultipleIndex() const {
  return RewardTables::ColumnIndex(coreConfig().goldBallRatios, goldRatio());
}

// Fills a fresh vector instead of _scratchWeights, so logging the weights cannot disturb a draw in
// progress.
std::vector<int32_t> CalculatePresenter::goldBallMultipleWeights() const {
  std::vector<int32_t> weights;
  RewardTables::MultipleWeights(coreConfig().goldBallMultiples, goldBallMultipleIndex(), weights);
  return weights;
}

// Weight i belongs to row i of goldBallMultiples, so the drawn index leads straight to the
// multiplier: rows 1 and 5 with weights 70 and 30 give 5 when index 1 is drawn.
int32_t CalculatePresenter::CalcGoldBallMultiple() {
  const GameCoreConfig& config = coreConfig();
  RewardTables::MultipleWeights(config.goldBallMultiples, goldBallMultipleIndex(), _scratchWeights);
  const int32_t row = RandomUtil::RandomWeightIndex(_scratchWeights);
  // A negative index means nothing could be drawn; a multiplier of 1 leaves the ball's value as it
  // is.
  if (row < 0) return 1;
  return config.goldBallMultiples[static_cast<size_t>(row)].multiple;
}

int32_t CalculatePresenter::blueBallMultipleIndex() const {
  return RewardTables::ColumnIndex(coreConfig().blueBallRatios, diamondRatio());
}

std::vector<int32_t> CalculatePresenter::blueBallMultipleWeights() const {
  std::vector<int32_t> weights;
  RewardTables::MultipleWeights(coreConfig().blueBallMultiples, blueBallMultipleIndex(), weights);
  return weights;
}

// Same draw as for gold balls, but the column follows the diamond ratio. It overwrites
// _scratchWeights, so no weights may be kept there between calls.
int32_t CalculatePresenter::CalcBlueBallMultiple() {
  const GameCoreConfig& config = coreConfig();
  RewardTables::MultipleWeights(config.blueBallMultiples, blueBallMultipleIndex(), _scratchWeights);
  const int32_t row = RandomUtil::RandomWeightIndex(_scratchWeights);
  if (row < 0) return 1;
  return config.blueBallMultiples[static_cast<size_t>(row)].multiple;
}

// --- ball values ---

int32_t CalculatePresenter::goldBallValueIndex() const {
  return RewardTables::GoldBallValueIndex(coreConfig(), goldRatio());
}

int32_t CalculatePresenter::CalcGoldBallValue() const {
  return RewardTables::GoldBallValue(coreConfig(), goldRatio());
}

int32_t CalculatePresenter::blueBallValueIndex() const {
  return RewardTables::BlueBallValueIndex(coreConfig(), diamondRatio());
}

int32_t CalculatePresenter::CalcBlueBallValue() const {
  return RewardTables::BlueBallValue(coreConfig(), diamondRatio());
}

// --- fever ---

int32_t CalculatePresenter::crazyBallIndex() const {
  return RewardTables::CrazyBallIndex(coreConfig(), diamondRatio());
}

std::array<int32_t, 3> CalculatePresenter::crazyBallList() const {
  return RewardTables::CrazyBalls(coreConfig(), diamondRatio());
}

std::array<int32_t, 3> CalculatePresenter::CalcCrazyBall() const {
  // Fetched once, before the log, so the logged result is the one returned. Everything else in
  // this method is debug output.
  const std::array<int32_t, 3> balls = crazyBallList();
  if (Util::DebugLogOn()) {
    const GameCoreConfig& config = coreConfig();
    const int32_t index = crazyBallIndex();
    Util::LogDebug("CrazyBall", "CrazyBall-Start==============");
    if (Player::reward != nullptr)
      Util::LogDebug("CrazyBall", Player::reward->DiamondRatioLogString());
    Util::LogDebug("CrazyBall", "CrazyBallIndex:", index);
    std::string table;
    for (const CrazyBall& row : config.crazyBalls)
      table.append(row.ToString());
    Util::LogDebug("CrazyBall", "Config:", table);
    Util::LogDebug("CrazyBall", "Result:", IdsText(balls));
    Util::LogDebug("CrazyBall", "CrazyBall-End================");
  }
  return balls;
}

// --- slot machine ---

void CalculatePresenter::SetSkinChipOffSource(std::function<bool()> source) {
  // Setting an empty function brings back the default rule in isSkinChipOff.
  s_skinChipOffSource = std::move(source);
}

// A source that has been set decides alone; otherwise skin chips are off exactly when real money
// is not shown.
bool CalculatePresenter::isSkinChipOff() {
  if (s_skinChipOffSource) return s_skinChipOffSource();
  return !Player::isShowRealMoney();
}

// Serves the log text here; the weights come from RewardTables::SlotWeights, which takes the ratio
// and not this index.
int32_t CalculatePresenter::slotWeightIndex() const {
  return RewardTables::ColumnIndex(coreConfig().slotWeightsRatios, diamondRatio());
}

std::vector<int32_t> CalculatePresenter::slotWeights() const {
  std::vector<int32_t> weights;
  RewardTables::SlotWeights(coreConfig(), diamondRatio(), isSkinChipOff(), weights);
  return weights;
}

double CalculatePresenter::CalcWinChance() const {
  return RewardTables::WinChance(coreConfig(), diamondRatio());
}

// Clears any win and picks reels that must not look like one. With at least two distinct symbols,
// both branches rule out three equal reels. An empty symbol list leaves finalShowIdList as it was.
void CalculatePresenter::FillLoss(WinResult& result) {
  result.isWin = false;
  result.winId = 0;
  const auto& ids = _slotSymbolIds;
  const auto k = static_cast<int32_t>(ids.size());
  if (k > 0) {
    auto at = [&](int32_t i) { return ids[static_cast<size_t>(i)]; };
    if (RandomUtil::IsInChance(0.5)) {
      // A near miss: two equal reels and a neighbour of that symbol on the third.
      const int32_t c = RandomUtil::Range(0, k);
      int32_t j = c + RandomUtil::sign();
      // Wraps around the ends of the symbol list: with 5 symbols, index 0 minus 1 becomes 4, and 4
      // plus 1 becomes 0.
      if (j < 0) j = k - 1;
      if (j >= k) j = 0;
      result.finalShowIdList = {at(c), at(c), at(j)};
    } else {
      const int32_t c = RandomUtil::Range(0, k);
      const int32_t e = RandomUtil::Range(0, k);
      // Two equal reels force the next symbol on the third, so with 5 symbols 4, 4 is followed by
      // 0. If the first two differ, three of a kind is already impossible and the third is free.
      const int32_t third = c == e ? (c + 1) % k : RandomUtil::Range(0, k);
      result.finalShowIdList = {at(c), at(e), at(third)};
    }
  }
  if (result.way == 0) result.showAgainDialog = true;
}

// Decides in stages, where a later one can overrule an earlier one: the chance roll, the forced
// test result, the new player gift, then the weighted choice of a prize for a win that has no id
// yet. The reels are filled last, from the final outcome.
CalculatePresenter::WinResult CalculatePresenter::CalcWinResult(int32_t way) {
  const GameCoreConfig& config = coreConfig();
  WinResult result;
  result.way = way;
  const double winChance = CalcWinChance();
  result.isWin = RandomUtil::IsInChance(winChance);

  const bool log = Util::DebugLogOn();
  constexpr const char* kTag = "SlotSpinReward";
  if (log) {
    Util::LogDebug(kTag, "SlotSpinReward-Start=======================");
    if (Player::reward != nullptr) Util::LogDebug(kTag, Player::reward->DiamondRatioLogString());
    std::string list;
    for (const RedeemEntry& entry : config.redeemConfigOrDefault().redeemList) {
      list.append("[id=" + std::to_string(entry.id) + ",outType=" + std::to_string(entry.outType) +
                  ",target=" + std::to_string(entry.collectTarget) + "]");
    }
    Util::LogDebug(kTag, "RedeemList:", list);
    Util::LogDebug(kTag, "IsWin:", result.isWin, "WinChance:", winChance, "A:", config.slotFactorA,
                   "B:", config.slotFactorB, "C:", config.slotFactorC);
    Util::LogDebug(kTag, "TestNextWinType:", testNextWinType);
  }

  // -1 means no forced result, 0 forces a loss and a positive value forces a win of that id. It is
  // reset at once, so it affects a single spin, and a nonzero gift below still takes precedence.
  if (Util::IsTestMode && testNextWinType != -1) {
    result.winId = testNextWinType;
    result.isWin = result.winId > 0;
    testNextWinType = -1;
  }

  const int32_t spin = HistorySpinCount();
  const std::vector<int32_t>* gifts =
      config.newPlayerSlotRewards ? &*config.newPlayerSlotRewards : nullptr;
  // Spins count from 1: with three gifts, spins 1 to 3 read entries 0 to 2 and spin 4 is an
  // ordinary one. The counter must therefore already include the current spin.
  if (gifts != nullptr && spin >= 1 && spin <= static_cast<int32_t>(gifts->size())) {
    result.isFirstPlayGift = true;
    int32_t gift = (*gifts)[static_cast<size_t>(spin - 1)];
    // Asks isShowRealMoney directly, so a source set through SetSkinChipOffSource has no influence
    // on gifts.
    if (gift == static_cast<int32_t>(SlotWinType::SkinChip) && !Player::isShowRealMoney()) {
      gift = static_cast<int32_t>(SlotWinType::GoldX100);
    }
    if (log) Util::LogDebug(kTag, "NewPlayGift:", spin, gift);
    // A gift of 0 keeps the outcome decided above, though the spin stays marked as a first play
    // gift.
    if (gift != 0) {
      result.winId = gift;
      result.isWin = true;
      result.finalShowIdList = {gift, gift, gift};
      if (log)
        Util::LogDebug(kTag, "ResultWinId:", gift, "SlotSpinReward-End========================");
      return result;
    }
  }

  // A win forced by the test value already has its id and skips the draw.
  if (result.isWin && result.winId == 0) {
    RewardTables::SlotWeights(config, diamondRatio(), isSkinChipOff(), _scratchWeights);
    const int32_t row = RandomUtil::RandomWeightIndex(_scratchWeights, "CalculatePresenter");
    if (log) {
      Util::LogDebug(kTag, "index:", row, "WeightIndex:", slotWeightIndex());
      Util::LogDebug(kTag, "SlotRatios:", slotWeightLogString());
    }
    if (row >= 0) {
      // The weights are in the order of config.slotWeights, so the drawn row also identifies the
      // prize type.
      result.winId = config.slotWeights[static_cast<size_t>(row)].type;
    } else {
      // A column without weight cannot pay anything; a lost spin is the honest outcome.
      log::Error("CalculatePresenter->slot weights of column " + std::to_string(slotWeightIndex()) +
                 " sum to 0; the spin is lost");
      result.isWin = false;
    }
  }

  // Must follow the prize draw, which can still turn a win into a loss when the column has no
  // weight.
  if (!result.isWin) {
    FillLoss(result);
  } else {
    result.finalShowIdList = {result.winId, result.winId, result.winId};
  }
  if (log) {
    Util::LogDebug(kTag, "FinalWeights:", IdsText(result.finalShowIdList));
    Util::LogDebug(kTag, "ResultWinId:", result.winId);
    Util::LogDebug(kTag, "SlotSpinReward-End========================");
  }
  return result;
}

// --- props ---

int64_t CalculatePresenter::buyToolDiamondPrice() const {
  return RewardTables::PropPrice(redeemDiamondTarget());
}

// --- log aids ---

std::string CalculatePresenter::slotWeightLogString() const {
  // Uses its own copy of the weights, because CalcWinResult calls this while _scratchWeights is in
  // use.
  const std::vector<int32_t> weights = slotWeights();
  const GameCoreConfig& config = coreConfig();
  std::string out = "index:";
  detail::AppendLogValue(out, slotWeightIndex());
  for (size_t i = 0; i < config.slotWeights.size() && i < weights.size(); ++i) {
    out.append(i == 0 ? ",weights:" : ",");
    out.append(SlotWinTypeName(config.slotWeights[i].type));
    out.push_back('=');
    detail::AppendLogValue(out, weights[i]);
  }
  return out;
}

std::string CalculatePresenter::goldBallMultipleWeightString() const {
  return WeightsText(coreConfig().goldBallMultiples, goldBallMultipleWeights(),
                     goldBallMultipleIndex());
}

std::string CalculatePresenter::blueBallMultipleWeightString() const {
  return WeightsText(coreConfig().blueBallMultiples, blueBallMultipleWeights(),
                     blueBallMultipleIndex());
}

// Returns before any text is built, as the timer keeps calling this with debug logging off.
void CalculatePresenter::LogBallMultiple() const {
  if (!Util::DebugLogOn()) return;
  if (Player::reward != nullptr) LogDebug(Player::reward->DiamondRatioLogString());
  LogDebug("GoldBallMultiple:", goldBallMultipleWeightString());
  LogDebug("BlueBallMultiple:", blueBallMultipleWeightString());
}

}  // namespace hd
