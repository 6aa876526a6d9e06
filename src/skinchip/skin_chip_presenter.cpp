// SPDX-License-Identifier: MIT
#include "skinchip/skin_chip_presenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/calculate_presenter.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/log.h"
#include "redeem/redeem_presenter.h"
#include "sdk/event_track.h"
#include "skinchip/skin_util.h"

namespace hd {

namespace {

// The starting value for a minimum over no skins. It is at least as high as any off ratio, so with
// no skins configured isSkinChipOff() returns true.
constexpr int64_t kNoProgress = std::numeric_limits<int64_t>::max();

// Searches from the end for the last step not above `ratio`: with steps 0, 2500 and 5000, a ratio
// of 3000 gives index 1. A ratio below the first step, or an empty list, gives 0, so callers must
// still check the index against their own table.
int32_t StepIndex(const std::vector<int64_t>& steps, int64_t ratio) {
  for (size_t i = steps.size(); i-- > 0;) {
    if (ratio >= steps[i]) return static_cast<int32_t>(i);
  }
  return 0;
}

// A double cast to int64 with truncation, kept defined for any value a tuning can produce.
int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // The bound lies a little under 2^63 (about 9.223e18), so whatever reaches the cast fits;
  // casting a double outside the range would be undefined behaviour.
  if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

std::string JoinWeights(const std::vector<int32_t>& weights) {
  std::string out;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (i != 0) out.push_back(',');
    out.append(std::to_string(weights[i]));
  }
  return out;
}

template <typename T>
std::string JoinValues(const std::vector<T>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out.push_back(',');
    detail::AppendLogValue(out, values[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace

void SkinChipPresenter::Listener::OnSkinChipCountChange(ObjKey objKey,
                                                        std::function<void()> callback) {
  Add(objKey, EventType::OnSkinChipCountChange, std::move(callback));
}

// --- lifecycle ---

void SkinChipPresenter::OnInit() {
  _option = DataManager::instance().skinChipDataOption;
  // `_data` points into the option, so the two are set together, and a null `_data` elsewhere
  // means OnInit has not run.
  _data = &_option->data;
  // The callback captures `this`, so the presenter has to live as long as CalculatePresenter may
  // ask.
  CalculatePresenter::SetSkinChipOffSource([this] { return isSkinChipOff(); });
}

// Clears the claim cool-down and the daily counts but keeps the collected chips. One MarkDirty and
// one event after the loop cover all the skins.
void SkinChipPresenter::OnNewDay() {
  if (_data == nullptr) return;
  for (auto& [key, skin] : _data->skinDatas) {
    skin.rewardTime = 0;
    skin.dayVideoCount = 0;
  }
  _data->starShowDaily = 0;
  MarkDirty(true);
  listener.EmitEvent(EventType::OnSkinChipCountChange);
}

void SkinChipPresenter::MarkDirty(bool saveOnUpdate) {
  if (_option != nullptr) _option->SetDirty(saveOnUpdate);
}

// --- configuration ---

const SkinChipConfig& SkinChipPresenter::skinChipConfig() {
  return JsonMeta::instance().coreConfig->skinChipOrDefault();
}

std::array<GameOutType, 3> SkinChipPresenter::AllGameTypes() {
  // Starts as NO in all places, which is also the answer while there is no redeem presenter.
  std::array<GameOutType, 3> out = {GameOutType::NO, GameOutType::NO, GameOutType::NO};
  if (Player::redeem == nullptr) return out;
  const std::array<RedeemGameType, 3> games = Player::redeem->GetGameList();
  for (size_t i = 0; i < games.size(); ++i)
    out[i] = static_cast<GameOutType>(games[i]);
  return out;
}

const std::vector<SkinChipMeta>* SkinChipPresenter::GetSkinChipListMeta(GameOutType gameType) {
  const std::vector<SkinChipMeta>* list = skinChipConfig().GameList(static_cast<int32_t>(gameType));
  if (list == nullptr) {
    log::Error("SkinChipPresenter: gameType:null (" +
               std::to_string(static_cast<int32_t>(gameType)) + ")");
  }
  return list;
}

// `skinChipId` is the 1-based position in the game's list, not the `id` field of the entry: 1 is
// the first entry, and 0 or anything past the end gives null with an error in the log.
const SkinChipMeta* SkinChipPresenter::GetSkinChipMeta(GameOutType type, int32_t skinChipId) {
  const std::vector<SkinChipMeta>* list = GetSkinChipListMeta(type);
  if (list == nullptr) return nullptr;
  if (skinChipId < 1 || static_cast<size_t>(skinChipId) > list->size()) {
    log::Error("SkinChipPresenter: no skin " + std::to_string(skinChipId) + " in game " +
               GameOutTypeName(type));
    return nullptr;
  }
  return &(*list)[static_cast<size_t>(skinChipId - 1)];
}

// --- counters ---

std::string SkinChipPresenter::SkinDataKey(GameOutType type, int32_t skinChipId) const {
  const std::string position = std::to_string(skinChipId);
  const bool oldSave = Player::redeem == nullptr || !Player::redeem->IsShowSelectGame();
  // Saves from before partner games could be chosen kept ML's chips under LOL's old name.
  if (oldSave && type == GameOutType::ML) return "LOL_" + position;
  if (oldSave && type == GameOutType::LOL) return "LOL_NEW_" + position;
  return GameOutTypeName(type) + "_" + position;
}

// Creates the counter on first use, so even a plain progress query can add an entry to the save
// data. FindRewardChipData is the lookup that adds nothing.
SkinData& SkinChipPresenter::GetCurRewardChipData(GameOutType type, int32_t skinChipId) {
  if (_data == nullptr) {
    // Before OnInit nothing is stored; hand out a scratch counter.
    static SkinData scratch;
    // The scratch counter is shared and reset by each call, so nothing written to it lasts and an
    // earlier reference sees the reset too.
    scratch = SkinData{};
    return scratch;
  }
  auto [it, added] = _data->skinDatas.try_emplace(SkinDataKey(type, skinChipId));
  if (added) MarkDirty(false);
  return it->second;
}

const SkinData* SkinChipPresenter::FindRewardChipData(GameOutType type, int32_t skinChipId) const {
  if (_data == nullptr) return nullptr;
  const auto it = _data->skinDatas.find(SkinDataKey(type, skinChipId));
  return it != _data->skinDatas.end() ? &it->second : nullptr;
}

// Progress is in ten-thousandths, 10000 being complete, and counts are in ten-thousandths of a
// chip. With collectChip 50 the target is 500000, so a count of 125000 gives 2500. An unknown skin
// gives 0.
int64_t SkinChipPresenter::GetCurProgress(GameOutType type, int32_t skinChipId) {
  const SkinChipMeta* meta = GetSkinChipMeta(type, skinChipId);
  if (meta == nullptr) return 0;
  const double target = meta->collectChip * 10000;
  const int64_t count = GetCurRewardChipData(type, skinChipId).curCount;
  // A skin that needs nothing cannot be collected toward: count it as complete.
  if (!(target > 0)) return 10000;
  // Truncation keeps a skin that is just short of its target below 10000, so it does not pass as
  // complete.
  return TruncateToInt64(static_cast<double>(count) / target * 10000);
}

int32_t SkinChipPresenter::GetStepIndex(int64_t ratio) {
  return StepIndex(skinChipConfig().stepList, ratio);
}

int32_t SkinChipPresenter::GetAllStepIndex(int64_t ratio) {
  return StepIndex(skinChipConfig().allSkinStepList, ratio);
}

// --- draws ---

const SkinChipMeta* SkinChipPresenter::GetRandomSkinChipRoleMeta(GameOutType type) {
  const std::vector<SkinChipMeta>* list = GetSkinChipListMeta(type);
  if (list == nullptr) return nullptr;
  std::vector<int32_t> weights;
  weights.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const SkinChipMeta& meta = (*list)[i];
    const auto position = static_cast<int32_t>(i + 1);
    const int64_t progress = GetCurProgress(type, position);
    const int32_t column = GetStepIndex(progress);
    int32_t weight = 0;
    if (static_cast<size_t>(column) < meta.weights.size()) {
      weight = meta.weights[static_cast<size_t>(column)];
    } else {
      log::Error("SkinChipPresenter: skin " + std::to_string(meta.id) + " of " +
                 GameOutTypeName(type) + " has no weight for step " + std::to_string(column));
    }
    // A weight is pushed for each skin, 0 when its column is missing, because the drawn index is
    // used directly as an index into `list`.
    weights.push_back(weight);
    SkinUtil::LogTag("GetRandomSkinChipRoleMeta-Item", SkinDataKey(type, position),
                     "progress:", progress, "index:", column);
  }
  const int32_t index = SkinUtil::GetRandomWeightIndex(weights, "GetRewardChipList");
  SkinUtil::LogTag("weights:[" + JoinWeights(weights) + "]", "randomIndex:", index);
  if (index < 0) {
    SkinUtil::LogTag("无随机权重");
    return nullptr;
  }
  return &(*list)[static_cast<size_t>(index)];
}

// Draws how many chips to give without crediting them. The row of weights depends on the skin's
// progress, and the drawn index selects the amount from rewardCountList. An empty table or an
// index without an amount gives 0.
int64_t SkinChipPresenter::CalcRewardChipCount(GameOutType type, int32_t skinChipId) {
  const SkinChipConfig& config = skinChipConfig();
  if (config.config.empty()) return 0;
  const int64_t progress = GetCurProgress(type, skinChipId);
  // The last row whose progress has been reached wins, so the rows should ascend: with rows at 0,
  // 2000 and 5000, progress 3000 uses the 2000 row. The first row is the fallback and its own
  // progress is not checked.
  const CountWeightItem* row = &config.config.front();
  for (size_t i = 1; i < config.config.size(); ++i) {
    if (config.config[i].progress <= static_cast<double>(progress)) row = &config.config[i];
  }
  const int32_t index = SkinUtil::GetRandomWeightIndex(row->weight, "CalcRewardChipCount");
  if (index < 0 || static_cast<size_t>(index) >= config.rewardCountList.size()) {
    log::Error("SkinChipPresenter: count weights at progress " + std::to_string(row->progress) +
               " give no amount (index " + std::to_string(index) + ")");
    return 0;
  }
  int64_t count = config.rewardCountList[static_cast<size_t>(index)];
  const std::vector<SkinChipMeta>* list = GetSkinChipListMeta(type);
  // Doubling needs both a skin still at or below the threshold and a game with at least six skins;
  // a drawn 300 then becomes 600.
  if (progress <= config.skinChipDoubled && list != nullptr && list->size() > 5) count *= 2;
  SkinUtil::LogTag("weights=" + JoinValues(row->weight),
                   "CountList=" + JoinValues(config.rewardCountList), "randomIndex=", index,
                   "Result Count=", count);
  return count;
}

SkinChipRewardEntry SkinChipPresenter::GetSingleRewardChip(GameOutType type, int32_t skinChipId) {
  SkinChipRewardEntry entry;
  entry.gameType = type;
  entry.rewardChipCount = CalcRewardChipCount(type, skinChipId);
  // The entry shows the counter before the reward, since nothing is credited until
  // AddRewardChipCount is called.
  entry.showEntry = GetSkinChipShowEntry(type, skinChipId);
  return entry;
}

// NO stands for all three games of the current selection. A game whose draw gives nothing is left
// out, so the result can be shorter than the list of games and must be matched by `gameType`, not
// by index.
std::vector<SkinChipRewardEntry> SkinChipPresenter::GetRandomChipList(GameOutType gameType) {
  std::vector<GameOutType> games;
  if (gameType == GameOutType::NO) {
    const std::array<GameOutType, 3> all = AllGameTypes();
    games.assign(all.begin(), all.end());
  } else {
    games.push_back(gameType);
  }
  SkinUtil::LogTag("===================== 随机皮肤列表 begin  =====================");
  std::vector<SkinChipRewardEntry> out;
  for (GameOutType game : games) {
    const SkinChipMeta* meta = GetRandomSkinChipRoleMeta(game);
    SkinUtil::LogTag("isRandomRoleOk:", meta != nullptr);
    if (meta == nullptr) continue;
    // Counters and lookups go by position in the list.
    const auto position = static_cast<int32_t>(meta - GetSkinChipListMeta(game)->data() + 1);
    out.push_back(GetSingleRewardChip(game, position));
    SkinUtil::LogTag("随机结果Name:", meta->name, "rewardChipCount:", out.back().rewardChipCount);
  }
  SkinUtil::LogTag("===================== 随机皮肤列表 end  =====================");
  return out;
}

// --- credits, claims, exchange ---

void SkinChipPresenter::AddRewardChipCount(GameOutType type, int32_t skinChipId,
                                           int64_t rewardChipCount, bool isClaim) {
  if (_data == nullptr) return;
  SkinData& skin = GetCurRewardChipData(type, skinChipId);
  skin.curCount += rewardChipCount;
  // Only a claim starts the cool-down and uses up one of the day's videos; other credits change
  // just the count.
  if (isClaim) {
    skin.rewardTime = Util::localTimeStamp() + kVideoCoolDownSeconds;
    skin.dayVideoCount += 1;
  }
  // Copied before the event goes out, because a listener may change the counter and the tracked
  // value should be the count after this credit.
  const int64_t now = skin.curCount;
  MarkDirty(true);
  listener.EmitEvent(EventType::OnSkinChipCountChange);
  SkinChipEventTrack::GetSkinFragments(now, static_cast<int32_t>(type), skinChipId);
}

bool SkinChipPresenter::IsVideoLimit(GameOutType type, int32_t skinChipId, bool log) {
  const int32_t used = GetCurRewardChipData(type, skinChipId).dayVideoCount;
  const int32_t limit = skinChipConfig().videoLimitCount;
  // With a limit of 5 the fifth claim brings the count to 5, and from then on the limit is reached
  // until OnNewDay clears it.
  const bool result = used >= limit;
  if (log) SkinUtil::LogTag("dayVideoCount:", used, "videoLimitCount:", limit, "结果:", result);
  return result;
}

ResultCode SkinChipPresenter::CheckRedeemOk(GameOutType type, int32_t skinChipId) {
  // Only reports the state and takes nothing; CostSkinChip compares the count with the target
  // itself before it subtracts. An unknown skin has progress 0 and so is not enough.
  return GetCurProgress(type, skinChipId) < 10000 ? ResultCode::NotEnoughSkinChop : ResultCode::Ok;
}

bool SkinChipPresenter::HasSkinChipOut(GameOutType type, int32_t skinChipId) {
  const SkinChipMeta* meta = GetSkinChipMeta(type, skinChipId);
  if (meta == nullptr) return false;
  return GetCurRewardChipData(type, skinChipId).curCount >= meta->maxVal();
}

bool SkinChipPresenter::CostSkinChip(GameOutType type, int32_t skinChipId) {
  const SkinChipMeta* meta = GetSkinChipMeta(type, skinChipId);
  if (meta != nullptr && _data != nullptr) {
    SkinData& skin = GetCurRewardChipData(type, skinChipId);
    // A skin without a target is never exchangeable: it would cost nothing.
    if (meta->maxVal() > 0 && skin.curCount >= meta->maxVal()) {
      // Only the price is taken and any surplus stays: 620 held at a price of 500 leaves 120.
      skin.curCount -= meta->maxVal();
      MarkDirty(true);
      listener.EmitEvent(EventType::OnSkinChipCountChange);
      return true;
    }
  }
  SkinUtil::LogTag("CostSkinChip Err", "GameType:", GameOutTypeName(type),
                   "skinChipId:", skinChipId);
  return false;
}

// --- view ---

int32_t SkinChipPresenter::GetSkinChipLevelIndex(GameOutType type, int32_t skinChipId) {
  const SkinChipMeta* meta = GetSkinChipMeta(type, skinChipId);
  const int32_t id = meta != nullptr ? meta->id : skinChipId;
  return skinChipId < 6 ? id + 10000 : id;
}

SkinChipShowEntry SkinChipPresenter::GetSkinChipShowEntry(GameOutType type, int32_t skinChipId) {
  SkinChipShowEntry entry;
  entry.gameType = type;
  entry.skinChipId = skinChipId;
  entry.index = GetSkinChipLevelIndex(type, skinChipId);
  const SkinChipMeta* meta = GetSkinChipMeta(type, skinChipId);
  // An unknown skin still yields an entry, with just the game, the position and the index filled
  // in.
  if (meta == nullptr) return entry;
  const SkinData& skin = GetCurRewardChipData(type, skinChipId);
  entry.gameIcon = "ui://SkinChip/" + meta->card;
  entry.name = meta->name;
  entry.info = meta->msg.value_or("");
  entry.itemGameIcon = "ui://SkinChip/" + meta->icon;
  entry.curCount = skin.curCount;
  entry.maxCount = meta->maxVal();
  entry.progress = entry.maxCount != 0 ? static_cast<double>(entry.curCount / entry.maxCount) : 0.0;
  entry.rewardTime = skin.rewardTime;
  entry.level = meta->level;
  // The flag turns on at maxCount minus the slack, not at the full count.
  entry.isClaimLimit = entry.curCount >= entry.maxCount - kClaimLimitSlack;
  return entry;
}

std::vector<SkinChipShowEntry> SkinChipPresenter::GetSkinChipShowList(GameOutType gameType) {
  std::vector<SkinChipShowEntry> list;
  const std::vector<SkinChipMeta>* metas = GetSkinChipListMeta(gameType);
  if (metas == nullptr) return list;
  for (size_t i = 0; i < metas->size(); ++i)
    list.push_back(GetSkinChipShowEntry(gameType, static_cast<int32_t>(i + 1)));
  // The sort moves entries away from their configured places, so callers must use `skinChipId` and
  // not the index in this list. Entries with equal keys keep the configured order.
  std::stable_sort(
      list.begin(), list.end(),
      [](const SkinChipShowEntry& a, const SkinChipShowEntry& b) { return a.index < b.index; });
  return list;
}

std::vector<std::vector<SkinChipShowEntry>> SkinChipPresenter::GetAllSkinChipShowList() {
  std::vector<std::vector<SkinChipShowEntry>> out;
  // A game without a list contributes an empty one, so the outer index still matches
  // AllGameTypes().
  for (GameOutType game : AllGameTypes())
    out.push_back(GetSkinChipShowList(game));
  return out;
}

// --- switches ---

template <typename Fn>
void SkinChipPresenter::ForEachSkin(Fn&& fn) {
  for (GameOutType game : AllGameTypes()) {
    const std::vector<SkinChipMeta>* list = GetSkinChipListMeta(game);
    if (list == nullptr) continue;
    for (size_t i = 0; i < list->size(); ++i)
      fn(game, static_cast<int32_t>(i + 1));
  }
}

int64_t SkinChipPresenter::minSkinChipProgress() {
  int64_t lowest = kNoProgress;
  ForEachSkin([&](GameOutType game, int32_t position) {
    lowest = std::min(lowest, GetCurProgress(game, position));
  });
  return lowest;
}

bool SkinChipPresenter::isSkinChipOff() {
  // The least collected skin decides, so a single skin below the ratio is enough to keep this test
  // from switching the feature off.
  if (minSkinChipProgress() >= offRatio()) return true;
  return !Player::isShowRealMoney();
}

// Returns the distinct steps that the skins stand on, in ascending order, so the front is the step
// of the least advanced skin. With steps 0 and 5000, progress values of 6000, 1000 and 6500 give
// 1, 0 and 1, returned as 0, 1.
std::vector<int32_t> SkinChipPresenter::TotalProgressListIndex() {
  std::vector<int32_t> indices;
  ForEachSkin([&](GameOutType game, int32_t position) {
    const int64_t progress = GetCurProgress(game, position);
    const int32_t index = GetAllStepIndex(progress);
    SkinUtil::LogTag("totalProgress:", progress, "index:", index);
    if (std::find(indices.begin(), indices.end(), index) == indices.end()) indices.push_back(index);
  });
  std::sort(indices.begin(), indices.end());
  return indices;
}

double SkinChipPresenter::skinChipChance() {
  const std::vector<int32_t> indices = TotalProgressListIndex();
  const std::vector<double>& chances = skinChipConfig().allSkinRewardList;
  double chance = 0;
  // The lowest step sets the chance, so one skin that lags behind holds it at that step's value
  // for all. No skins, or a step without an entry, gives 0.
  if (!indices.empty() && static_cast<size_t>(indices.front()) < chances.size()) {
    chance = chances[static_cast<size_t>(indices.front())];
  } else if (!indices.empty()) {
    log::Error("SkinChipPresenter: allSkinRewardList has no entry " +
               std::to_string(indices.front()));
  }
  SkinUtil::LogTag("chance:", chance);
  return chance;
}

// --- stored counters ---

void SkinChipPresenter::SetCounter(int32_t SkinChipData::*field, int32_t value) {
  if (_data == nullptr || _data->*field == value) return;
  _data->*field = value;
  MarkDirty(true);
}

void SkinChipPresenter::SetGuideId(int32_t value) {
  SetCounter(&SkinChipData::guideId, value);
}

void SkinChipPresenter::SetStarShowDaily(int32_t value) {
  SetCounter(&SkinChipData::starShowDaily, value);
}

void SkinChipPresenter::SetStarClick(int32_t value) {
  SetCounter(&SkinChipData::starClick, value);
}

}  // namespace hd
