/*
 * Provides the built-in tuning document and the fallbacks for optional sections. BuiltIn builds
 * its document once through MakeReference and then shares that one instance. VerifyRawConfig fills
 * gaps in a document from another one, so it has to run before the OrDefault accessors are read:
 * those know nothing of the other document and fall back to default-constructed sections. ToString
 * stands apart and only formats a fever row.
 */
#include "game/config/game_core_config.h"

#include <charconv>

namespace hd {

std::string CrazyBall::ToString() const {
  char buf[32];
  // Without a precision argument, to_chars writes the shortest text that reads back to the same
  // double, whatever the locale: the row {4000, {55, 40, 55}} becomes "[4000,55,40,55]".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, ratio);
  std::string out = "[";
  // On failure the range is empty, so the ratio is left blank instead of copying unset buffer
  // bytes.
  out.append(buf, ec == std::errc{} ? end : buf);
  for (int32_t ball : balls) {
    out.push_back(',');
    out.append(std::to_string(ball));
  }
  out.push_back(']');
  return out;
}

// Only absent optionals are filled. A newPlayerSlotRewards list that is present but empty counts
// as supplied and stays empty.
void GameCoreConfig::VerifyRawConfig(const GameCoreConfig& rawConfig) {
  if (!skinChip) skinChip = rawConfig.skinChip;
  if (!redeemConfig) redeemConfig = rawConfig.redeemConfig;
  if (!newPlayerSlotRewards) newPlayerSlotRewards = rawConfig.newPlayerSlotRewards;
}

const SkinChipConfig& GameCoreConfig::skinChipOrDefault() const {
  // Returning a reference needs an object that outlives the call, hence the static; when the
  // section is present, the reference lives only as long as this document's member.
  static const SkinChipConfig builtIn;
  return skinChip ? *skinChip : builtIn;
}

const RedeemConfig& GameCoreConfig::redeemConfigOrDefault() const {
  static const RedeemConfig builtIn;
  return redeemConfig ? *redeemConfig : builtIn;
}

namespace {

GameCoreConfig MakeReference() {
  GameCoreConfig c;
  c.version = 1;
  c.subVersion = 6;
  c.minSubVersion = 6;
  c.startBasketball = 50;
  c.adRewardBasketball = 50;
  c.adLimitDaily = 50;
  c.perfectAddBall = 5;
  c.goodAddBall = 3;
  c.hitFactor = 0.65;
  c.bigBasketballNeedPerfect = 3;
  c.bigBasketballBlueStopDiamondRatio = 9999;
  c.slotFactorA = 10000;
  c.slotFactorB = 4000;
  c.slotFactorC = 3.1935;
  c.newPlayerRewardDiamond = 10000;
  c.newPlayerSlotReward1 = 100;
  c.newPlayerSlotReward2 = 50;
  c.newPlayerSlotReward3 = 100;
  // Slot win types, not amounts: the same codes that open each slotWeights row.
  c.newPlayerSlotRewards = std::vector<int32_t>{10, 5, 9};
  c.crazyNeedCount = 30;
  c.crazyDuration = 60;
  c.crazyOffDiamondRatio = 9999;
  c.crazyOffGoldRatio = 9999;

  // Each threshold heads one weight column below, so both must keep the same length, here nine.
  // From 9000 upward only multiple 1 has any weight; zeroing those single 1s would leave columns
  // that FindConfigProblem refuses.
  c.goldBallRatios = {0, 6000, 7000, 8000, 8500, 9000, 9500, 9900, 9999};
  c.goldBallMultiples = {
      {1, {0, 0, 0, 40, 60, 1, 1, 1, 1}},    {2, {10, 10, 20, 30, 30, 0, 0, 0, 0}},
      {5, {20, 20, 35, 20, 10, 0, 0, 0, 0}}, {10, {30, 30, 25, 10, 0, 0, 0, 0, 0}},
      {20, {20, 20, 15, 0, 0, 0, 0, 0, 0}},  {50, {10, 12, 5, 0, 0, 0, 0, 0, 0}},
      {100, {6, 8, 0, 0, 0, 0, 0, 0, 0}},    {200, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {500, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  c.blueBallRatios = {0, 5000, 6000, 7000, 8000, 9000, 9500, 9900, 9950};
  c.blueBallMultiples = {
      {1, {0, 0, 0, 5, 20, 25, 40, 60, 100}},  {2, {10, 10, 10, 15, 20, 30, 40, 40, 0}},
      {5, {20, 20, 20, 20, 20, 30, 20, 0, 0}}, {10, {30, 30, 30, 30, 30, 15, 0, 0, 0}},
      {20, {20, 20, 25, 25, 10, 0, 0, 0, 0}},  {50, {10, 12, 15, 5, 0, 0, 0, 0, 0}},
      {100, {6, 8, 0, 0, 0, 0, 0, 0, 0}},      {200, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {500, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  c.slotWeightsRatios = {0, 5000, 6000, 7000, 8000, 9000, 9500, 9900, 9950, 9990};
  // In the last column (9990) only types 6 and 10 have weight, 1 each. Type 6 must keep its 1, or
  // nothing is left to draw when skin chips are off.
  c.slotWeights = {
      {6, 10, {5, 10, 10, 10, 10, 25, 45, 65, 85, 1}},
      {7, 25, {10, 10, 15, 15, 20, 20, 20, 15, 10, 0}},
      {8, 50, {15, 15, 15, 20, 20, 20, 10, 5, 0, 0}},
      {9, 100, {20, 20, 20, 20, 20, 10, 5, 0, 0, 0}},
      {2, 10, {5, 10, 10, 15, 15, 20, 20, 15, 5, 0}},
      {3, 25, {10, 10, 15, 15, 15, 5, 0, 0, 0, 0}},
      {4, 50, {15, 15, 15, 5, 0, 0, 0, 0, 0, 0}},
      {5, 100, {20, 10, 0, 0, 0, 0, 0, 0, 0, 0}},
      {10, 1, {20, 30, 40, 50, 60, 70, 80, 90, 100, 1}},
  };
  c.perfectChance = {{0, 8000}, {6000, 6000}, {8000, 4000}, {9000, 2000}};
  c.blueBallValue = {{0, 1}, {9500, 0.1}, {9800, 0.1}, {9900, 0.01}, {9990, 0.001}};
  c.goldBallValue = {{0, 10}, {5000, 1}, {9900, 1}};
  c.crazyBalls = {
      {0, {50, 50, 50}},    {4000, {55, 40, 55}}, {6500, {60, 30, 60}},
      {9000, {65, 20, 65}}, {9500, {70, 10, 70}}, {9900, {75, 0, 75}},
  };
  // Set explicitly so that a document merged against this one can inherit both sections.
  c.skinChip = SkinChipConfig{};
  c.redeemConfig = RedeemConfig{};
  return c;
}

}  // namespace

const GameCoreConfig& GameCoreConfig::BuiltIn() {
  static const GameCoreConfig reference = MakeReference();
  return reference;
}

}  // namespace hd
