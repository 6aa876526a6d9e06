// SPDX-License-Identifier: MIT
#include "game/config/s_game_core_ab_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "config_test_support.h"
#include "game/config/json_meta.h"
#include "platform/base64.h"

namespace hd {
namespace {

using test::LogCapture;
using test::Shared;
using test::Versioned;

// Checks which game core document wins when a shipped or current one meets a stored or delivered
// one. Two preferences drive the choice: the Base64 text of the last accepted document and the
// play version, the base version the player is tied to. LoadFromAbGameCoreData chooses at
// start-up, UpdateABGameCoreData judges a delivery and stores it when accepted, and
// TagGameCoreVersion writes the play version. The tests go from whole player scenarios to tables
// of version rules, then to spoilt input and log lines. Documents differ mainly in the version
// triple below, so the outcome can be read from it.
struct Versions {
  int32_t version, subVersion, minSubVersion;
};

GameCoreConfig Make(Versions v) {
  return Versioned(v.version, v.subVersion, v.minSubVersion);
}

class AbManagerTest : public ::testing::Test, public test::ConfigStoreFixture {
 protected:
  // Asks for the store on every call instead of keeping a reference, so the helpers also work
  // after a test has called Prefs::Reset.
  ISettingsStore& store() { return Prefs::Store(); }
  std::string Stored() { return store().GetString(SGameCoreAbManager::kAbGameCoreDataKey); }
  int32_t PlayVersion() { return store().GetInt(SGameCoreAbManager::kPlayCoreDataVersionKey); }
  void SetPlayVersion(int32_t v) {
    // Zero stands for a player who has not been tagged yet. The key is then left out, as on a real
    // first run, instead of being stored as 0.
    if (v != 0) store().SetInt(SGameCoreAbManager::kPlayCoreDataVersionKey, v);
  }
};

// ---- The scenarios players go through ------------------------------------------------------

TEST_F(AbManagerTest, FirstRunUsesShippedDocumentAndMainSceneEntryFixesPlayVersion) {
  auto shipped = Shared(Make({1, 6, 6}));
  auto inForce = SGameCoreAbManager::LoadFromAbGameCoreData(shipped);
  // Equal pointers mean that the shipped object itself was handed back, not a decoded copy with
  // the same contents.
  EXPECT_EQ(inForce, shipped);
  EXPECT_EQ(PlayVersion(), 0);
  // Reading a missing key also yields 0, so only this check shows that loading wrote nothing.
  EXPECT_FALSE(store().HasKey(SGameCoreAbManager::kPlayCoreDataVersionKey));

  SGameCoreAbManager::TagGameCoreVersion(*inForce);
  EXPECT_EQ(PlayVersion(), 1);
}

TEST_F(AbManagerTest, DeliveredRevisionReplacesShippedIsStoredAndChosenOnNextStart) {
  auto shipped = Shared(Make({1, 6, 6}));
  // Ties the player to version 1 first, so the delivery has to pass the ordinary comparison: same
  // version, revision 7 above 6, and the required minimum of 6 met.
  SGameCoreAbManager::TagGameCoreVersion(*shipped);
  const std::string text = EncodeGameCoreAbText(Make({1, 7, 6}));

  auto inForce = SGameCoreAbManager::UpdateABGameCoreData(shipped, text);
  EXPECT_EQ(inForce->subVersion, 7);
  EXPECT_EQ(Stored(), text);  // exactly as delivered

  // Next start: the app still ships revision 6.
  auto restarted = SGameCoreAbManager::LoadFromAbGameCoreData(Shared(Make({1, 6, 6})));
  EXPECT_EQ(restarted->subVersion, 7);
  EXPECT_EQ(*restarted, Make({1, 7, 6}));
}

TEST_F(AbManagerTest, AppUpdateShippingSameRevisionStopsChoosingStoredOne) {
  SetPlayVersion(1);
  store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(Make({1, 7, 6})));
  auto shipped = Shared(Make({1, 7, 7}));
  // A stored revision must be strictly higher to win. With 7 on both sides the shipped document is
  // used.
  EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(shipped), shipped);
}

TEST_F(AbManagerTest, PlayerOnOldBaseVersionKeepsStoredDocumentAfterAppShipsNewVersion) {
  SetPlayVersion(1);
  store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(Make({1, 7, 6})));
  // The app now ships version 2, but the play version is still 1. The stored 1.7 matches the
  // player and wins, although its version is lower.
  auto shipped = Shared(Make({2, 1, 1}));
  auto inForce = SGameCoreAbManager::LoadFromAbGameCoreData(shipped);
  EXPECT_EQ(inForce->version, 1);
  EXPECT_EQ(inForce->subVersion, 7);
}

TEST_F(AbManagerTest, DocumentWithoutSkinChipInheritsShippedOne) {
  auto shipped = Shared(Make({1, 6, 6}));
  shipped->skinChip->offRatio = 8765;  // recognisable
  JsonMeta& meta = JsonMeta::instance();
  meta.coreConfig = shipped;

  GameCoreConfig partial = Make({1, 7, 6});
  partial.skinChip.reset();
  meta.ApplyAbGameCoreData(EncodeGameCoreAbText(partial));

  // Has to come before the skin chip checks: had the delivery been refused, the shipped document
  // would still be in force and 8765 would be found anyway.
  ASSERT_EQ(meta.coreConfig->subVersion, 7);
  ASSERT_TRUE(meta.coreConfig->skinChip.has_value());
  EXPECT_EQ(meta.coreConfig->skinChip->offRatio, 8765);
  EXPECT_EQ(meta.coreConfig->redeemConfig, shipped->redeemConfig);
}

// ---- Choice at start-up ---------------------------------------------------------------------

struct LoadCase {
  const char* name;
  Versions shipped;
  // 0 leaves the preference unset, as before the first main scene entry.
  int32_t playVersion;
  // No value means that no text is put in the store at all.
  std::optional<Versions> stored;
  bool expectStored;  // false: the shipped document
};

class LoadRuleTest : public AbManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRuleTest, ChoosesAsTheVersionRulesSay) {
  const LoadCase& c = GetParam();
  SetPlayVersion(c.playVersion);
  if (c.stored) {
    store().SetString(SGameCoreAbManager::kAbGameCoreDataKey,
                      EncodeGameCoreAbText(Make(*c.stored)));
  }
  auto shipped = Shared(Make(c.shipped));
  auto inForce = SGameCoreAbManager::LoadFromAbGameCoreData(shipped);
  if (c.expectStored) {
    // The stored choice is decoded into a new object, so the pointer must differ while the
    // contents equal the stored document.
    EXPECT_NE(inForce, shipped);
    EXPECT_EQ(*inForce, Make(*c.stored));
  } else {
    EXPECT_EQ(inForce, shipped);
  }
}

// With the play version equal to the shipped version, the stored document needs the same version,
// a higher revision and a minimum the shipped revision meets. Shipped 5 fails a minimum of 6,
// while shipped 6 just meets it, even for revision 9. Once the app ships version 2 to a player on
// 1, revisions are no longer compared: stored 1.3 wins over shipped 2.9.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoadRuleTest,
    ::testing::Values(
        LoadCase{"NothingStored", {1, 6, 6}, 1, std::nullopt, false},
        LoadCase{"NewerRevision", {1, 6, 6}, 1, Versions{1, 7, 6}, true},
        LoadCase{"NewerRevisionBeforeFirstEntry", {1, 6, 6}, 0, Versions{1, 7, 6}, true},
        LoadCase{"SameRevision", {1, 7, 7}, 1, Versions{1, 7, 6}, false},
        LoadCase{"OlderRevision", {1, 8, 8}, 1, Versions{1, 7, 6}, false},
        LoadCase{"NeedsNewerShippedRevision", {1, 5, 5}, 1, Versions{1, 7, 6}, false},
        LoadCase{"LowestAcceptedShippedRevision", {1, 6, 6}, 1, Versions{1, 9, 6}, true},
        LoadCase{"StoredOfOtherVersion", {1, 6, 6}, 1, Versions{2, 7, 6}, false},
        LoadCase{"ShippedNewBaseVersion", {2, 1, 1}, 1, Versions{1, 7, 6}, true},
        LoadCase{"ShippedNewBaseVersionStoredLower", {2, 9, 9}, 1, Versions{1, 3, 1}, true}),
    [](const auto& info) { return info.param.name; });

// ---- Delivered documents --------------------------------------------------------------------

struct UpdateCase {
  const char* name;
  Versions current;
  // 0 leaves the preference unset; any other value is stored before the delivery arrives.
  int32_t playVersion;
  Versions delivered;
  bool expectAccepted;
};

class UpdateRuleTest : public AbManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateRuleTest, AcceptsOnlyWhatTheVersionRulesAllow) {
  const UpdateCase& c = GetParam();
  SetPlayVersion(c.playVersion);
  auto current = Shared(Make(c.current));
  const std::string text = EncodeGameCoreAbText(Make(c.delivered));
  auto inForce = SGameCoreAbManager::UpdateABGameCoreData(current, text);
  if (c.expectAccepted) {
    EXPECT_EQ(*inForce, Make(c.delivered));
    EXPECT_EQ(Stored(), text);
  } else {
    // A refusal returns the caller's own object and leaves the preference key uncreated.
    EXPECT_EQ(inForce, current);
    EXPECT_FALSE(store().HasKey(SGameCoreAbManager::kAbGameCoreDataKey));
  }
  // The decision never writes the play version; only main-scene entry does.
  EXPECT_EQ(PlayVersion(), c.playVersion);
}

// For a player on the current version the rules match those at start-up: same version, higher
// revision, minimum met. Two cases step outside that. Play version 0 accepts even another base
// version, here 2.7 over 1.6. A player on 1 whose current document is version 2 gets the delivered
// 1.7, because it matches the play version.
INSTANTIATE_TEST_SUITE_P(
    Rules, UpdateRuleTest,
    ::testing::Values(UpdateCase{"NewerRevision", {1, 6, 6}, 1, {1, 7, 6}, true},
                      UpdateCase{"SameRevision", {1, 7, 6}, 1, {1, 7, 6}, false},
                      UpdateCase{"OlderRevision", {1, 7, 6}, 1, {1, 6, 6}, false},
                      UpdateCase{"NeedsNewerCurrentRevision", {1, 5, 5}, 1, {1, 7, 6}, false},
                      UpdateCase{"OtherBaseVersion", {1, 6, 6}, 1, {2, 7, 6}, false},
                      UpdateCase{"PlayVersionZeroTakesDelivered", {1, 6, 6}, 0, {2, 7, 6}, true},
                      UpdateCase{"PlayVersionDiffersFromCurrent", {2, 6, 6}, 1, {1, 7, 6}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(AbManagerTest, EmptyDeliveredTextKeepsDocumentWithoutError) {
  LogCapture logs;
  auto current = Shared(Make({1, 6, 6}));
  // An empty text counts as nothing delivered: the same object comes back and an ordinary log line
  // is written, not an error.
  EXPECT_EQ(SGameCoreAbManager::UpdateABGameCoreData(current, ""), current);
  EXPECT_EQ(logs.Count(log::Level::Error), 0u);
  EXPECT_TRUE(logs.Contains("GameCoreAbManager->ab game_core_data is empty"));
}

// ---- Bad input ------------------------------------------------------------------------------

// A delivered revision 7 that would be accepted, spoilt in one way.
std::string Spoilt(const std::function<void(ConfigJson&)>& spoil) {
  // Starts from a complete document that the version rules would accept over 1.6, so a refusal can
  // only come from the change made by the callback.
  ConfigJson j = WriteConfig(Make({1, 7, 6}));
  spoil(j);
  return base64::Encode(j.dump());
}

struct BadCase {
  const char* name;
  // A function, so the text is built when a test asks for it and not while the table is being set
  // up.
  std::function<std::string()> text;
  // Names the stage or member that must be reported, so a case refused for some other reason still
  // fails.
  const char* reason;  // part of the error line
};

std::vector<BadCase> BadCases() {
  // The cases follow the order of the stages: Base64, UTF-8, JSON, member types, then playability.
  // 4294967296 is 2 to the power of 32, so cutting it to 32 bits would give a harmless-looking 0;
  // it must be refused instead. Erasing index 8 leaves eight weights for nine ratios.
  return {
      {"NotBase64", [] { return std::string("this is *not* Base64!"); }, "not Base64"},
      {"TruncatedBase64",
       [] {
         // 101 characters are 25 groups of four and one left over, and a single Base64 character
         // holds only six bits, too few for a byte.
         return EncodeGameCoreAbText(Make({1, 7, 6})).substr(0, 101);
       },
       "not Base64"},
      {"NotUtf8", [] { return base64::Encode("{\"version\": 1, \"x\": \"\xff\xfe\"}"); },
       "not UTF-8"},
      {"NotJson", [] { return base64::Encode("{\"version\": 1, "); }, "not JSON"},
      {"JsonNotObject", [] { return base64::Encode("[1, 6, 6]"); }, "expected an object"},
      {"StringForNumber", [] { return Spoilt([](ConfigJson& j) { j["subVersion"] = "7"; }); },
       "subVersion: expected an integer, got string"},
      {"FractionForInteger",
       [] { return Spoilt([](ConfigJson& j) { j["startBasketball"] = 50.5; }); },
       "startBasketball: expected an integer"},
      {"IntegerOutOfRange",
       [] { return Spoilt([](ConfigJson& j) { j["adLimitDaily"] = 4294967296LL; }); },
       "adLimitDaily: integer out of range"},
      {"StringInWeights",
       [] { return Spoilt([](ConfigJson& j) { j["goldBallMultiples"][2]["weights"][1] = "20"; }); },
       "goldBallMultiples[2].weights[1]"},
      {"ShortWeightRow",
       [] { return Spoilt([](ConfigJson& j) { j["blueBallMultiples"][3]["weights"].erase(8); }); },
       "blueBallMultiples[3].weights has 8 weights for 9"},
      {"MissingVersion", [] { return Spoilt([](ConfigJson& j) { j.erase("version"); }); },
       "version: missing"},
      {"NullVersion", [] { return Spoilt([](ConfigJson& j) { j["version"] = nullptr; }); },
       "version: missing"},
      {"ZeroSumReachableColumn",
       [] {
         // Clears one column in every row. A ratio that lands on column 4 would then have nothing
         // to draw from.
         return Spoilt([](ConfigJson& j) {
           for (auto& row : j["goldBallMultiples"])
             row["weights"][4] = 0;
         });
       },
       "goldBallMultiples column 4"},
      {"SlotColumnOnlySkinChip",
       [] {
         return Spoilt([](ConfigJson& j) {
           for (auto& row : j["slotWeights"]) {
             // Leaves type 10 as the only possible draw in the first column. The column does not
             // sum to zero, but it has nothing to offer while skin chips are off.
             if (row["type"] != 10) row["weights"][0] = 0;
           }
         });
       },
       "skin chips are switched off"},
      {"NegativeWeight",
       [] { return Spoilt([](ConfigJson& j) { j["slotWeights"][0]["weights"][0] = -5; }); },
       "is negative"},
      {"FeverRowOfTwo",
       [] { return Spoilt([](ConfigJson& j) {
              j["crazyBalls"][1]["balls"] = {55, 40};
            }); },
       "crazyBalls[1].balls: expected 3 entries"},
      {"EmptyGoldValues",
       [] { return Spoilt([](ConfigJson& j) { j["goldBallValue"] = ConfigJson::array(); }); },
       "goldBallValue is empty"},
      {"SkinWithoutTarget",
       [] { return Spoilt([](ConfigJson& j) { j["skinChip"]["gameFF"][0]["collectChip"] = 0; }); },
       "collectChip"},
      {"RedeemGameMissing",
       [] { return Spoilt([](ConfigJson& j) { j["redeemConfig"]["gameList"].erase("4"); }); },
       "gameList has no entry \"4\""},
  };
}

TEST_F(AbManagerTest, BadDeliveredTextIsRefusedWithErrorAndNothingChanges) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store, so nothing written for the previous one can affect the
    // result.
    Prefs::Reset();
    SetPlayVersion(1);
    // A valid earlier text, put in the store to show that a refused delivery does not overwrite or
    // remove it.
    const std::string earlier = EncodeGameCoreAbText(Make({1, 6, 6}));
    store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, earlier);
    auto current = Shared(Make({1, 6, 6}));
    // A copy of the contents, since comparing pointers alone would miss a change made inside the
    // current object.
    const GameCoreConfig before = *current;

    LogCapture logs;
    auto inForce = SGameCoreAbManager::UpdateABGameCoreData(current, c.text());
    EXPECT_EQ(inForce, current);
    EXPECT_EQ(*current, before);
    EXPECT_EQ(Stored(), earlier);
    // Exactly one error: processing stops at the first failed stage and reports it once. The
    // capture is created inside the loop, so lines from other cases do not count.
    EXPECT_EQ(logs.Count(log::Level::Error), 1u);
    EXPECT_TRUE(logs.Contains(c.reason)) << "no error mentioning: " << c.reason;
  }
}

TEST_F(AbManagerTest, BadStoredTextFallsBackToShippedAndIsKeptForInspection) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    Prefs::Reset();
    // Version 1 with a stored revision 7 would normally beat the shipped 6, so the bad text is the
    // only reason for falling back.
    SetPlayVersion(1);
    const std::string text = c.text();
    store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, text);
    auto shipped = Shared(Make({1, 6, 6}));

    LogCapture logs;
    EXPECT_EQ(SGameCoreAbManager::LoadFromAbGameCoreData(shipped), shipped);
    // Loading does not delete the text, so the next start reads it again unless an accepted
    // delivery has replaced it.
    EXPECT_EQ(Stored(), text);
    EXPECT_EQ(logs.Count(log::Level::Error), 1u);
    EXPECT_TRUE(logs.Contains(c.reason)) << "no error mentioning: " << c.reason;
  }
}

TEST_F(AbManagerTest, UnknownKeysAreIgnored) {
  auto current = Shared(Make({1, 6, 6}));
  const std::string text = Spoilt([](ConfigJson& j) {
    j["guideRewardDiamondCount"] = "";
    j["someFutureKnob"] = {{"a", 1}};
  });
  // Revision 7 in the result shows that the text was accepted in spite of the two extra keys.
  EXPECT_EQ(SGameCoreAbManager::UpdateABGameCoreData(current, text)->subVersion, 7);
}

// ---- Log lines ------------------------------------------------------------------------------

TEST_F(AbManagerTest, AcceptedUpdateLogsItsDecision) {
  auto current = Shared(Make({1, 6, 6}));
  LogCapture logs;
  SGameCoreAbManager::UpdateABGameCoreData(current, EncodeGameCoreAbText(Make({1, 7, 6})));
  // No play version was set, so the log mentions taking over version 1 from the delivery. That
  // value serves this decision only; the preference stays unset, as UpdateRuleTest checks.
  EXPECT_TRUE(logs.ContainsInOrder({
      "GameCoreAbManager->ab start========",
      "GameCoreAbManager->PlayCoreDataVersion:0",
      "GameCoreAbManager->adGameCoreStr:",
      "GameCoreAbManager->decode base64 jsonStr:{",
      "curVersion:1, curSubVersion:6, curMinSubVersion:6",
      "abVersion:1, abSubVersion:7, abMinSubVersion:6",
      "GameCoreAbManager->playVersion is 0 force set to ab version:1",
      "GameCoreAbManager->set ok player pref AbGameCoreData",
      "GameCoreAbManager->update finish, version:1, subVersion:7, minSubVersion:6",
      "GameCoreAbManager->ab ended========",
  }));
}

TEST_F(AbManagerTest, RefusedUpdateLogsVersionIsWrong) {
  SetPlayVersion(1);
  LogCapture logs;
  SGameCoreAbManager::UpdateABGameCoreData(Shared(Make({1, 7, 7})),
                                           EncodeGameCoreAbText(Make({1, 7, 6})));
  // The delivered document has minimum 6 and the current one 7, so the 7 in the finish line shows
  // that the current document stayed in force.
  EXPECT_TRUE(logs.ContainsInOrder({"not update to player pref:version is wrong",
                                    "update finish, version:1, subVersion:7, minSubVersion:7"}));
  EXPECT_FALSE(logs.Contains("set ok player pref"));
}

TEST_F(AbManagerTest, LoadLogsItsDecision) {
  SetPlayVersion(1);
  store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(Make({1, 7, 6})));
  LogCapture logs;
  SGameCoreAbManager::LoadFromAbGameCoreData(Shared(Make({1, 7, 7})));
  // Both documents are 1.7 and differ only in the minimum. The last line but one reports 7, which
  // identifies the shipped one as the winner.
  EXPECT_TRUE(logs.ContainsInOrder({
      "GameCoreAbManager->load start========",
      "GameCoreAbManager->PlayCoreDataVersion:1",
      "initVersion:1, initSubVersion:7, initMinSubVersion:7",
      "GameCoreAbManager->load player pref AbGameCoreData str:",
      "spVersion:1, spSubVersion:7, spMinSubVersion:6",
      "playVersion:1, initVersion:1, spVersion:1",
      "GameCoreAbManager->not use sp data:version is wrong",
      "GameCoreAbManager->load finish, version:1, subVersion:7, minSubVersion:7",
      "GameCoreAbManager->load ended========",
  }));
}

TEST_F(AbManagerTest, LoadAfterNewBaseVersionLogsWhy) {
  SetPlayVersion(1);
  store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(Make({1, 7, 6})));
  LogCapture logs;
  SGameCoreAbManager::LoadFromAbGameCoreData(Shared(Make({2, 1, 1})));
  // The line gives the reason for the choice: the shipped version 2 differs from play version 1,
  // so the stored document is used without comparing revisions.
  EXPECT_TRUE(logs.Contains("GameCoreAbManager->use sp data, initVersion:2!= playVersion:1"));
}

TEST_F(AbManagerTest, DebugLinesNeedTheLogSwitchButErrorsDoNot) {
  Util::IsLog = false;
  LogCapture logs;
  // The text is not Base64, so this call has one error to report besides its ordinary progress
  // lines.
  SGameCoreAbManager::UpdateABGameCoreData(Shared(Make({1, 6, 6})), "%%%");
  SGameCoreAbManager::TagGameCoreVersion(Make({1, 6, 6}));
  // Both calls normally write progress lines; with the switch off only the error is left. The
  // ASSERT also guards the index on the next line.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].first, log::Level::Error);
}

TEST_F(AbManagerTest, TagLogsStoredVersion) {
  LogCapture logs;
  SGameCoreAbManager::TagGameCoreVersion(Make({3, 1, 1}));
  EXPECT_TRUE(logs.Contains("GameCoreAbManager->TagGameCoreVersion, PlayCoreDataVersion:3"));
}

}  // namespace
}  // namespace hd
