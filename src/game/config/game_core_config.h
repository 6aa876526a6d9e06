#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/config_json.h"
#include "game/config/redeem_config.h"
#include "game/config/skin_chip_config.h"

namespace hd {

/// The three version numbers the A/B version scheme compares (SGameCoreAbManager).
class ISGameCoreVersion {
 public:
  virtual ~ISGameCoreVersion() = default;
  virtual int32_t GetVersion() const = 0;
  virtual int32_t GetSubVersion() const = 0;
  virtual int32_t GetMinSubVersion() const = 0;

  bool operator==(const ISGameCoreVersion&) const { return true; }
};

/// A hole multiplier with one draw weight per column of its ratio array.
struct BallMultiple {
  int32_t multiple = 0;
  std::vector<int32_t> weights;

  bool operator==(const BallMultiple&) const = default;
};

/// A slot win type (SlotWinType) with one draw weight per column of slotWeightsRatios.
struct SlotWeight {
  int32_t type = 0;
  int32_t count = 0;
  std::vector<int32_t> weights;

  bool operator==(const SlotWeight&) const = default;
};

/// Fever ball counts from a diamond ratio threshold upward.
struct CrazyBall {
  double ratio = 0;
  std::array<int32_t, 3> balls{};

  /// "[ratio,b0,b1,b2]", the form the fever log lines print.
  std::string ToString() const;

  bool operator==(const CrazyBall&) const = default;
};

/// [threshold, value] rows of the lookup tables (perfect chance, ball values).
using ThresholdPair = std::array<double, 2>;

/// The tuning document: the economy and pacing of the game as data. One instance is in force
/// at a time (JsonMeta::coreConfig); consumers read it at the moment they need a value.
/// Members missing from a text keep the empty defaults below, except that `version` must be
/// present; `skinChip`, `redeemConfig`, `newPlayerSlotRewards` and `perfectChance2` may be
/// absent (the first three are then inherited through VerifyRawConfig).
class GameCoreConfig : public ISGameCoreVersion {
 public:
  int32_t version = 0;
  int32_t subVersion = 0;
  int32_t minSubVersion = 0;
  int32_t startBasketball = 0;
  int32_t adRewardBasketball = 0;
  int32_t adLimitDaily = 0;
  int32_t perfectAddBall = 0;
  int32_t goodAddBall = 0;
  double hitFactor = 0;
  int32_t bigBasketballNeedPerfect = 0;
  double bigBasketballBlueStopDiamondRatio = 0;
  double slotFactorA = 0;
  double slotFactorB = 0;
  double slotFactorC = 0;
  int64_t newPlayerRewardDiamond = 0;
  int32_t newPlayerSlotReward1 = 0;
  int32_t newPlayerSlotReward2 = 0;
  int32_t newPlayerSlotReward3 = 0;
  std::optional<std::vector<int32_t>> newPlayerSlotRewards;
  int32_t crazyNeedCount = 0;
  int32_t crazyDuration = 0;
  double crazyOffDiamondRatio = 0;
  double crazyOffGoldRatio = 0;
  std::vector<double> goldBallRatios;
  std::vector<BallMultiple> goldBallMultiples;
  std::vector<double> blueBallRatios;
  std::vector<BallMultiple> blueBallMultiples;
  std::vector<double> slotWeightsRatios;
  std::vector<SlotWeight> slotWeights;
  std::vector<ThresholdPair> perfectChance;
  std::optional<std::vector<ThresholdPair>> perfectChance2;
  std::vector<ThresholdPair> blueBallValue;
  std::vector<ThresholdPair> goldBallValue;
  std::vector<CrazyBall> crazyBalls;
  std::optional<SkinChipConfig> skinChip;
  std::optional<RedeemConfig> redeemConfig;

  int32_t GetVersion() const override { return version; }
  int32_t GetSubVersion() const override { return subVersion; }
  int32_t GetMinSubVersion() const override { return minSubVersion; }

  /// Takes `skinChip`, `redeemConfig` and `newPlayerSlotRewards` from `rawConfig` where this
  /// document has none, so a partial A/B document keeps the shipped catalogue.
  void VerifyRawConfig(const GameCoreConfig& rawConfig);

  /// `skinChip`, or the built-in SkinChipConfig when no document supplied one.
  const SkinChipConfig& skinChipOrDefault() const;
  /// `redeemConfig`, or the built-in RedeemConfig when no document supplied one.
  const RedeemConfig& redeemConfigOrDefault() const;

  /// The reference document, identical to the shipped "game_core_config"; used when that
  /// resource cannot be read, and as the off-device A/B content.
  static const GameCoreConfig& BuiltIn();

  bool operator==(const GameCoreConfig&) const = default;
};

// Each struct's fields, listed once: ReadConfig and WriteConfig (config_json.h) read and
// write them strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, BallMultiple>
void VisitFields(V&& visit, Self& self) {
  visit("multiple", self.multiple);
  visit("weights", self.weights);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, SlotWeight>
void VisitFields(V&& visit, Self& self) {
  visit("type", self.type);
  visit("count", self.count);
  visit("weights", self.weights);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CrazyBall>
void VisitFields(V&& visit, Self& self) {
  visit("ratio", self.ratio);
  visit("balls", self.balls, configjson::kRequired);
}

/// Every member in document order. `version` is required: it decides which document a player
/// is on, and a document without one cannot be placed in the scheme at all.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, GameCoreConfig>
void VisitFields(V&& visit, Self& self) {
  visit("version", self.version, configjson::kRequired);
  visit("subVersion", self.subVersion);
  visit("minSubVersion", self.minSubVersion);
  visit("startBasketball", self.startBasketball);
  visit("adRewardBasketball", self.adRewardBasketball);
  visit("adLimitDaily", self.adLimitDaily);
  visit("perfectAddBall", self.perfectAddBall);
  visit("goodAddBall", self.goodAddBall);
  visit("hitFactor", self.hitFactor);
  visit("bigBasketballNeedPerfect", self.bigBasketballNeedPerfect);
  visit("bigBasketballBlueStopDiamondRatio", self.bigBasketballBlueStopDiamondRatio);
  visit("slotFactorA", self.slotFactorA);
  visit("slotFactorB", self.slotFactorB);
  visit("slotFactorC", self.slotFactorC);
  visit("newPlayerRewardDiamond", self.newPlayerRewardDiamond);
  visit("newPlayerSlotReward1", self.newPlayerSlotReward1);
  visit("newPlayerSlotReward2", self.newPlayerSlotReward2);
  visit("newPlayerSlotReward3", self.newPlayerSlotReward3);
  visit("newPlayerSlotRewards", self.newPlayerSlotRewards);
  visit("crazyNeedCount", self.crazyNeedCount);
  visit("crazyDuration", self.crazyDuration);
  visit("crazyOffDiamondRatio", self.crazyOffDiamondRatio);
  visit("crazyOffGoldRatio", self.crazyOffGoldRatio);
  visit("goldBallRatios", self.goldBallRatios);
  visit("goldBallMultiples", self.goldBallMultiples);
  visit("blueBallRatios", self.blueBallRatios);
  visit("blueBallMultiples", self.blueBallMultiples);
  visit("slotWeightsRatios", self.slotWeightsRatios);
  visit("slotWeights", self.slotWeights);
  visit("perfectChance", self.perfectChance);
  visit("perfectChance2", self.perfectChance2);
  visit("blueBallValue", self.blueBallValue);
  visit("goldBallValue", self.goldBallValue);
  visit("crazyBalls", self.crazyBalls);
  visit("skinChip", self.skinChip);
  visit("redeemConfig", self.redeemConfig);
}

}  // namespace hd
