// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/s_data_manager.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "game/config/skin_chip_config.h"
#include "game/data/skin_chip_data.h"
#include "game/result_code.h"
#include "redeem/redeem_types.h"

namespace hd {

/// One skin as the skin-chip screens show it.
struct SkinChipShowEntry {
  GameOutType gameType = GameOutType::NO;
  /// Position in the game's list, from 1.
  int32_t skinChipId = 0;
  /// "ui://SkinChip/" + card.
  std::string gameIcon;
  std::string name;
  /// The description's localization key (empty when the skin has none).
  std::string info;
  /// "ui://SkinChip/" + icon.
  std::string itemGameIcon;
  /// Whole targets completed (curCount / maxCount in integers), 0 without a target.
  double progress = 0;
  int64_t curCount = 0;
  int64_t maxCount = 0;
  int64_t rewardTime = 0;
  std::string level;
  /// Within 0.1 chip of the target.
  bool isClaimLimit = false;
  /// Sort key: skins 6 and up before skins 1 to 5.
  int32_t index = 0;
};

/// One drawn chip reward.
struct SkinChipRewardEntry {
  /// 1/10000 chips.
  int64_t rewardChipCount = 0;
  SkinChipShowEntry showEntry;
  GameOutType gameType = GameOutType::NO;
};

/// Skin chips: per-skin counters of the three partner games on the redeem page, the random
/// draws of skin and amount, per-skin video claims and cool-downs, the exchange of a full
/// skin and the switch that turns skin chips off. Saved in "SkinChipData". Main thread only.
///
/// Chip amounts are 1/10000 chip; progress is 1/10000 of a skin's target.
class SkinChipPresenter : public SPresenter {
 public:
  enum class EventType : int32_t {
    OnSkinChipCountChange = 0,
  };

  class Listener : public SEventDispatch<EventType> {
   public:
    void OnSkinChipCountChange(ObjKey objKey, std::function<void()> callback);
  };

  /// Seconds a skin's video claim cools down.
  static constexpr int64_t kVideoCoolDownSeconds = 300;
  /// isClaimLimit: a skin this close (1/10000 chips) to its target counts as full.
  static constexpr int64_t kClaimLimitSlack = 1000;

  Listener listener;

  // --- lifecycle ---
  /// Binds SkinChipData and tells the reward calculation where the off switch comes from.
  void OnInit() override;
  /// Clears every cool-down and video count and the daily star count.
  void OnNewDay() override;
  std::string_view logTag() const override { return "SkinChipPresenter"; }

  // --- configuration ---
  static const SkinChipConfig& skinChipConfig();
  static int64_t offRatio() { return skinChipConfig().offRatio; }
  /// The three games of the redeem page, in its order.
  std::array<GameOutType, 3> AllGameTypes();
  /// The skins of one game; null (logged) for a type outside 1..9.
  static const std::vector<SkinChipMeta>* GetSkinChipListMeta(GameOutType gameType);
  /// The skin at position `skinChipId` (from 1); null (logged) when there is none.
  static const SkinChipMeta* GetSkinChipMeta(GameOutType type, int32_t skinChipId);

  // --- counters ---
  /// The stored key of a skin's counters: "FF_3"; for a save from before games could be
  /// chosen, ML reads "LOL_<n>" and LOL reads "LOL_NEW_<n>".
  std::string SkinDataKey(GameOutType type, int32_t skinChipId) const;
  /// The skin's counters, created zeroed (and the record marked dirty) on first use.
  SkinData& GetCurRewardChipData(GameOutType type, int32_t skinChipId);
  /// The skin's stored counters without creating them; null when there are none yet.
  const SkinData* FindRewardChipData(GameOutType type, int32_t skinChipId) const;
  /// Progress in 1/10000 of the target; 10000 for a skin without a target.
  int64_t GetCurProgress(GameOutType type, int32_t skinChipId);
  /// Index of the last "stepList" / "allSkinStepList" threshold at or below `ratio`; 0 if none.
  static int32_t GetStepIndex(int64_t ratio);
  static int32_t GetAllStepIndex(int64_t ratio);

  // --- draws ---
  /// Draws one skin of a game by its weight column for the skin's progress; null when every
  /// weight is 0.
  const SkinChipMeta* GetRandomSkinChipRoleMeta(GameOutType type);
  /// One skin and amount per game: all three games for GameOutType::NO, else just `gameType`.
  /// Games with nothing left to draw are skipped.
  std::vector<SkinChipRewardEntry> GetRandomChipList(GameOutType gameType);
  SkinChipRewardEntry GetSingleRewardChip(GameOutType type, int32_t skinChipId);
  /// Draws an amount from the count-weight row for the skin's progress, doubled in games of
  /// more than 5 skins while the skin is at or below "skinChipDoubled". 0 on a tuning fault.
  int64_t CalcRewardChipCount(GameOutType type, int32_t skinChipId);

  // --- credits, claims, exchange ---
  /// Credits chips; `isClaim` (a per-skin video) also starts the cool-down and counts the
  /// claim. Raises OnSkinChipCountChange and sends "get_skin_Fragments".
  void AddRewardChipCount(GameOutType type, int32_t skinChipId, int64_t rewardChipCount,
                          bool isClaim);
  /// Today's video claims of the skin are used up.
  bool IsVideoLimit(GameOutType type, int32_t skinChipId, bool log);
  /// NotEnoughSkinChop below a full target, else Ok.
  ResultCode CheckRedeemOk(GameOutType type, int32_t skinChipId);
  bool HasSkinChipOut(GameOutType type, int32_t skinChipId);
  /// Removes one target's worth of chips; false (nothing changed) when there are too few.
  bool CostSkinChip(GameOutType type, int32_t skinChipId);

  // --- view ---
  SkinChipShowEntry GetSkinChipShowEntry(GameOutType type, int32_t skinChipId);
  /// The skin's "id" + 10000 for positions 1 to 5, the "id" alone from 6.
  static int32_t GetSkinChipLevelIndex(GameOutType type, int32_t skinChipId);
  std::vector<SkinChipShowEntry> GetSkinChipShowList(GameOutType gameType);
  std::vector<std::vector<SkinChipShowEntry>> GetAllSkinChipShowList();

  // --- switches ---
  /// Lowest progress over every skin of the three games (INT64_MAX when they have none).
  int64_t minSkinChipProgress();
  /// Off when every skin of the three games reached "offRatio", else while real money is
  /// hidden.
  bool isSkinChipOff();
  /// The distinct "allSkinStepList" indices the skins are in, ascending.
  std::vector<int32_t> TotalProgressListIndex();
  /// "allSkinRewardList" at the least advanced index any skin is in.
  double skinChipChance();

  // --- stored counters ---
  int32_t guideId() const { return _data != nullptr ? _data->guideId : 0; }
  void SetGuideId(int32_t value);
  int32_t starShowDaily() const { return _data != nullptr ? _data->starShowDaily : 0; }
  void SetStarShowDaily(int32_t value);
  int32_t starClick() const { return _data != nullptr ? _data->starClick : 0; }
  void SetStarClick(int32_t value);
  /// The live record (read only); null before OnInit.
  const SkinChipData* data() const { return _data; }

 private:
  /// Calls `fn(type, position)` for every skin of the three games.
  template <typename Fn>
  void ForEachSkin(Fn&& fn);
  void MarkDirty(bool saveOnUpdate);
  void SetCounter(int32_t SkinChipData::*field, int32_t value);

  SDataOption<SkinChipData>* _option = nullptr;
  SkinChipData* _data = nullptr;
};

}  // namespace hd
