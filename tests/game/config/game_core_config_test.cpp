// SPDX-License-Identifier: MIT
#include "game/config/game_core_config.h"

#include <gtest/gtest.h>

#include "game/config/game_core_config_check.h"
#include "game/config/json_resource.h"
#include "platform/assets.h"

namespace hd {
namespace {

// Checks how a game core document gets from JSON text to a usable config, in two separate stages.
// Decoding comes first: DecodeConfigText turns text into an optional GameCoreConfig or an error
// that names the member by its path. FindConfigProblem then judges whether the decoded values can
// be played with, so a document may pass the first stage and fail the second.
// GameCoreConfig::BuiltIn() is the yardstick throughout: tests compare with it, or copy it and
// change one thing. The helper below wraps the decoder and hands out the error text only when the
// caller asks for it.
std::optional<GameCoreConfig> Decode(std::string_view json, std::string* errorOut = nullptr) {
  std::string error;
  auto c = DecodeConfigText<GameCoreConfig>(json, error);
  if (errorOut) *errorOut = error;
  return c;
}

TEST(GameCoreConfigTest, ShippedDocumentIsTheReferenceDocumentAndPlayable) {
  // Puts the asset lookup back on its default folder, so that the resource read next is the
  // shipped one even if something redirected the root before.
  Assets::ResetRoot();
  std::optional<GameCoreConfig> shipped = LoadJsonResource<GameCoreConfig>("game_core_config");
  ASSERT_TRUE(shipped.has_value());
  // Ties the JSON resource to the table compiled into the code: a tuning change made in only one
  // of them fails here.
  EXPECT_EQ(*shipped, GameCoreConfig::BuiltIn());
  EXPECT_EQ(FindConfigProblem(*shipped), std::nullopt);
  ASSERT_TRUE(shipped->skinChip && shipped->redeemConfig && shipped->newPlayerSlotRewards);
  EXPECT_FALSE(shipped->perfectChance2.has_value());
}

TEST(GameCoreConfigTest, ReferenceValuesSpotCheck) {
  // Shipped and built-in documents are compared with each other elsewhere, so the same slip in
  // both would go unnoticed. The literals below pin single values independently.
  const GameCoreConfig& c = GameCoreConfig::BuiltIn();
  EXPECT_EQ(c.GetVersion(), 1);
  EXPECT_EQ(c.GetSubVersion(), 6);
  EXPECT_EQ(c.GetMinSubVersion(), 6);
  EXPECT_DOUBLE_EQ(c.slotFactorC, 3.1935);
  EXPECT_EQ(c.goldBallMultiples.back().multiple, 500);
  EXPECT_EQ(c.slotWeights.back().weights.back(), 1);
  // The text form puts the ratio first and the three ball entries after it, so this row starts at
  // ratio 9900 and the next one at 0.
  EXPECT_EQ(c.crazyBalls[5].ToString(), "[9900,75,0,75]");
  EXPECT_EQ(c.crazyBalls[0].ToString(), "[0,50,50,50]");
  // Skin lists: 10 skins for FF, RB and BS, 5 elsewhere; descriptions only on FF, ML, RB, BS.
  const SkinChipConfig& s = *c.skinChip;
  // Game ids run from 1 to 9. GameList returns null just outside that range, as checked further
  // down, which is why the dereference in this loop needs no test of its own.
  for (int32_t game = 1; game <= 9; ++game) {
    const auto& skins = *s.GameList(game);
    // These ids are not the keys of redeemConfig.gameList: key "1" is FF there, while id 1 here
    // has five skins and gameFF has more than five.
    const bool big = game == 2 || game == 3 || game == 6;
    EXPECT_EQ(skins.size(), big ? 10u : 5u) << game;
    const bool hasMsg = game == 1 || game == 2 || game == 3 || game == 6;
    EXPECT_EQ(skins[0].msg.has_value(), hasMsg) << game;
  }
  EXPECT_EQ(s.gameRB[6].weights, (std::vector<int32_t>{200, 50, 10, 0}));
  EXPECT_EQ(s.gameFF[5].weights, (std::vector<int32_t>{200, 50, 10, 0}));
  EXPECT_EQ(s.gameLM[3].level, "A");
  EXPECT_EQ(s.gameFF[2].maxVal(), 750000);
  EXPECT_EQ(s.GameList(0), nullptr);
  EXPECT_EQ(s.GameList(10), nullptr);
  const RedeemConfig& r = *c.redeemConfig;
  EXPECT_EQ(r.gameList.at("1").name, "FF");
  EXPECT_EQ(r.gameList.at("2").style, "ui://Redeems/游戏风格-ML");
  EXPECT_EQ(r.redeemList[2].collectTarget, 150000);
}

TEST(GameCoreConfigTest, WrittenDocumentReadsBackEqual) {
  GameCoreConfig c = GameCoreConfig::BuiltIn();
  // The built-in document leaves this optional table out, so it is filled here to prove that the
  // writer emits it and the reader takes it back.
  c.perfectChance2 = std::vector<ThresholdPair>{{0, 9000}, {100, 7000}};
  c.skinChip->gameCC[1].msg.reset();
  auto back = Decode(WriteConfig(c).dump());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, c);
}

TEST(GameCoreConfigTest, MissingMembersKeepEmptyDefaultsAndOptionalOnesStayAbsent) {
  // Of the top-level members only version has to be present, as StrictTypes shows. The rest fall
  // back to zero, an empty table or an absent optional.
  auto c = Decode(R"({"version": 3, "hitFactor": 0.5})");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->version, 3);
  EXPECT_EQ(c->subVersion, 0);
  EXPECT_DOUBLE_EQ(c->hitFactor, 0.5);
  EXPECT_TRUE(c->goldBallRatios.empty());
  EXPECT_FALSE(c->skinChip || c->redeemConfig || c->newPlayerSlotRewards || c->perfectChance2);
  // Such a document decodes, but cannot be put in force.
  EXPECT_NE(FindConfigProblem(*c), std::nullopt);
}

// An absent member object stays absent, but one that is present and incomplete starts from its own
// defaults. Naming offRatio alone therefore keeps the default skin lists, unlike the top-level
// tables, which come out empty.
TEST(GameCoreConfigTest, PartialMemberObjectsKeepTheirBuiltInValues) {
  auto c = Decode(R"({"version": 1, "skinChip": {"offRatio": 8000},
                      "redeemConfig": {"scales": [1,2,3,4,5,6,7,8,9]}})");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->skinChip->offRatio, 8000);
  EXPECT_EQ(c->skinChip->gameFF, SkinChipConfig::DefaultSkins("FF"));
  EXPECT_EQ(c->redeemConfig->scales[8], 9);
  EXPECT_EQ(c->redeemConfig->redeemList, RedeemConfig::DefaultRedeemList());
}

struct StrictCase {
  const char* json;
  const char* error;  // empty: decodes
};

TEST(GameCoreConfigTest, StrictTypes) {
  // An integer may be written as 50.0 because nothing is lost, while 50.5 is refused. 3000000000
  // exceeds the int32 limit of 2147483647. Null is accepted for an optional member such as
  // newPlayerSlotRewards and refused for a required number such as startBasketball.
  const StrictCase cases[] = {
      {R"({"version": 1, "startBasketball": 50.0})", ""},
      {R"({"version": 1, "hitFactor": 1})", ""},
      {R"({"version": 1, "newPlayerSlotRewards": null})", ""},
      {R"({"version": "1"})", "version: expected an integer, got string"},
      {R"({"version": true})", "version: expected an integer, got boolean"},
      {R"({"version": 1, "startBasketball": 50.5})", "startBasketball: expected an integer"},
      {R"({"version": 1, "startBasketball": 3000000000})", "startBasketball: integer out of range"},
      {R"({"version": 1, "newPlayerRewardDiamond": 1e30})", "integer out of range"},
      {R"({"version": 1, "startBasketball": null})",
       "startBasketball: expected an integer, got null"},
      {R"({"version": 1, "hitFactor": "0.65"})", "hitFactor: expected a number, got string"},
      {R"({"version": 1, "goldBallRatios": {"0": 1}})", "goldBallRatios: expected an array"},
      {R"({"version": 1, "goldBallRatios": [0, null]})", "goldBallRatios[1]: expected a number"},
      {R"({"version": 1, "perfectChance": [[0, 8000, 1]]})",
       "perfectChance[0]: expected 2 entries"},
      {R"({"version": 1, "crazyBalls": [{"ratio": 0}]})", "crazyBalls[0].balls: missing"},
      {R"({"version": 1, "skinChip": []})", "skinChip: expected an object, got array"},
      {R"({"version": 1, "skinChip": {"gameFF": [{"level": 1}]}})",
       "skinChip.gameFF[0].level: expected a string"},
      {R"({"version": 1, "redeemConfig": {"gameList": {"1": {"id": "x"}}}})",
       "redeemConfig.gameList.1.id"},
      {R"({"subVersion": 7})", "version: missing"},
      {R"(7)", "expected an object, got integer"},
  };
  for (const StrictCase& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    auto decoded = Decode(c.json, &error);
    if (*c.error == '\0') {
      EXPECT_TRUE(decoded.has_value()) << error;
    } else {
      EXPECT_FALSE(decoded.has_value());
      // Compares by substring, so a row may give just the path or the first part of the message.
      EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
    }
  }
}

TEST(GameCoreConfigTest, VerifyRawConfigFillsOnlyWhatIsMissing) {
  GameCoreConfig raw = GameCoreConfig::BuiltIn();
  // Differs from the default, so finding 1234 in the merged config proves that the member came
  // from raw and not from a default-constructed SkinChipConfig.
  raw.skinChip->offRatio = 1234;

  GameCoreConfig partial;
  partial.version = 1;
  partial.redeemConfig = RedeemConfig{};
  partial.redeemConfig->guideReward = 7;
  partial.newPlayerSlotRewards = std::vector<int32_t>{};  // present, though empty
  partial.VerifyRawConfig(raw);

  EXPECT_EQ(partial.skinChip->offRatio, 1234);
  EXPECT_EQ(partial.redeemConfig->guideReward, 7);
  EXPECT_TRUE(partial.newPlayerSlotRewards->empty());
  // raw has no perfectChance2 either, so this shows that the merge does not make one up.
  EXPECT_FALSE(partial.perfectChance2.has_value());
  EXPECT_TRUE(partial.goldBallRatios.empty());  // tables are not inherited
}

TEST(GameCoreConfigTest, AccessorsFallBackToBuiltInMembers) {
  GameCoreConfig bare;
  EXPECT_EQ(bare.skinChipOrDefault(), SkinChipConfig{});
  EXPECT_EQ(bare.redeemConfigOrDefault(), RedeemConfig{});
}

TEST(GameCoreConfigTest, ProblemsThatMakeDrawsImpossible) {
  using Spoil = void (*)(GameCoreConfig&);
  struct Case {
    const char* name;
    Spoil spoil;
    // Part of the expected message, or null when the changed document must still count as
    // playable.
    const char* problem;
  };
  const Case cases[] = {
      {"UnreachableZeroColumnIsFine",
       [](GameCoreConfig& c) {
         c.goldBallRatios.push_back(20000);  // never reached: ratios stop at 10000
         // Each row needs a weight for the added ratio, since a row whose length differs from the
         // ratio table is a problem of its own.
         for (auto& row : c.goldBallMultiples)
           row.weights.push_back(0);
       },
       nullptr},
      {"ZeroColumnReachedBelowFirstThreshold",
       [](GameCoreConfig& c) {
         c.blueBallRatios[0] = 100;  // ratios 0..99 fall back to the last column
         for (auto& row : c.blueBallMultiples)
           row.weights.back() = 0;
       },
       "blueBallMultiples column 8"},
      {"SlotTypeUnknown", [](GameCoreConfig& c) { c.slotWeights[0].type = 11; },
       "slotWeights[0].type"},
      {"GiftTypeUnknown", [](GameCoreConfig& c) { c.newPlayerSlotRewards->push_back(-1); },
       "newPlayerSlotRewards[3]"},
      {"ChanceAboveCertain", [](GameCoreConfig& c) { c.perfectChance[0][1] = 10001; },
       "perfectChance[0]"},
      {"HitFactorAboveOne", [](GameCoreConfig& c) { c.hitFactor = 1.5; }, "hitFactor"},
      {"CashValueOverflowsAtoms", [](GameCoreConfig& c) { c.blueBallValue[0][1] = 1e6; },
       "blueBallValue[0]"},
      {"NegativeFeverCount", [](GameCoreConfig& c) { c.crazyBalls[2].balls[1] = -1; },
       "crazyBalls[2]"},
      {"EmptyCountRow",
       [](GameCoreConfig& c) {
         c.skinChip->config[3].weight = {0, 0};
       },
       "skinChip.config[3].weight sums to 0"},
      {"CountRowLongerThanAmounts",
       [](GameCoreConfig& c) { c.skinChip->config[0].weight.push_back(1); },
       "more weights than rewardCountList"},
      {"SkinWeightsShort", [](GameCoreConfig& c) { c.skinChip->gameCD[4].weights.pop_back(); },
       "fewer weights than stepList"},
      {"RedeemTargetZero",
       [](GameCoreConfig& c) { c.redeemConfig->redeemList[1].collectTarget = 0; },
       "redeemList[1].collectTarget"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh copy for each case keeps the changes from adding up, so a reported problem belongs
    // to this case alone.
    GameCoreConfig c = GameCoreConfig::BuiltIn();
    k.spoil(c);
    std::optional<std::string> problem = FindConfigProblem(c);
    if (k.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      // A failed ASSERT leaves the whole test, so the remaining cases do not run. It has to come
      // before the dereference on the next line.
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find(k.problem), std::string::npos) << *problem;
    }
  }
}

}  // namespace
}  // namespace hd
