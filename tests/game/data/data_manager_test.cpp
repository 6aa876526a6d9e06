// SPDX-License-Identifier: MIT
#include "game/data/data_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/game_data_manager.h"
#include "platform/base64.h"
#include "platform/engine_time.h"
#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

// Checks how DataManager loads, repairs and saves its five records through the settings store.
// Most tests follow one path: seed the store or leave it empty, create the instance, call
// CheckInit() to decode the records, then compare fields; the saving tests go on to BeginFrame()
// and Update(). The instance, the store and the engine clock are shared by the whole process, so
// the fixture resets them before each test and drops the instance and store again afterwards.
// Stored text has to be in place before CheckInit(), because that is when it is read.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataManager::ResetInstance();
    Prefs::Reset();
    EngineTime::Reset();
  }
  void TearDown() override {
    DataManager::ResetInstance();
    Prefs::Reset();
  }
};

TEST_F(GameDataTest, RegistersTheFiveRecordsInOrderUnderTheirExactKeys) {
  DataManager& data = DataManager::instance();
  // Repeated calls must return the same object, not an equal copy.
  EXPECT_EQ(&data, &DataManager::instance());
  const auto& options = SDataManager::options();
  // An ASSERT, because the lines below index the list up to 4.
  ASSERT_EQ(options.size(), 5u);
  for (size_t i = 0; i < options.size(); ++i)
    EXPECT_EQ(options[i]->name, DataManager::kRecordKeys[i]);
  // The typed members and the generic list point to the same objects, so a change made through one
  // is seen through the other.
  EXPECT_EQ(options[0].get(), data.gameDataOption);
  EXPECT_EQ(options[1].get(), data.adDataOption);
  EXPECT_EQ(options[2].get(), data.redeemDataOption);
  EXPECT_EQ(options[3].get(), data.bagData);
  EXPECT_EQ(options[4].get(), data.skinChipDataOption);
  for (const auto& option : options)
    EXPECT_EQ(option->saveInterval, 10.0f);
}

TEST_F(GameDataTest, NeverStoredRecordsStartWithTheirDefaults) {
  DataManager& data = DataManager::instance();
  data.CheckInit();
  // 30 is the one default here that is neither zero nor empty, so it shows that the declared
  // initial values survive loading from an empty store.
  EXPECT_EQ(data.gameDataOption->data.giftBasketball, 30);
  EXPECT_EQ(data.redeemDataOption->data.selectGameList, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_TRUE(data.bagData->data.Items.empty());
}

TEST_F(GameDataTest, StoredRedeemDataWithoutSelectGameListDecodesWithThreeZeros) {
  // The JSON leaves out selectGameList on purpose. Decoding has to fall back to the three-element
  // default, not to an empty list.
  Prefs::Store().SetString("RedeemData", base64::Encode(R"({"version":3,"guideId":2})"));
  DataManager& data = DataManager::instance();
  data.CheckInit();
  EXPECT_EQ(data.redeemDataOption->data.version, 3);
  EXPECT_EQ(data.redeemDataOption->data.guideId, 2);
  EXPECT_EQ(data.redeemDataOption->data.selectGameList, (std::vector<int32_t>{0, 0, 0}));
}

// Bad stored text of every kind: logged with its key, kept byte for byte under the backup
// key, and the record starts fresh while the others load normally.
TEST_F(GameDataTest, UnreadableRecordsAreBackedUpAndStartFresh) {
  struct Case {
    const char* key;
    std::string stored;
    const char* what;
  };
  // The cases follow the decoding stages: Base64, UTF-8, JSON syntax, top-level object, then field
  // types. The unpadded text has 14 characters, which is not a multiple of four. The last case
  // fails on size alone: -3000000000 lies below the 32-bit minimum of -2147483648.
  const Case cases[] = {
      {"GameData", "not Base64 at all!", "is not valid Base64"},
      {"GameData", "eyJnb2xkIjo1fQ", "is not valid Base64"},  // padding missing
      {"GameData", base64::Encode("{\"gold\":\"\xff\xfe\"}"), "is not valid UTF-8"},
      {"GameData", base64::Encode("gold=5"), "is not a valid record: not valid JSON"},
      {"GameData", base64::Encode("[5]"), "is not a valid record: not a JSON object"},
      {"GameData", base64::Encode(R"({"gold":"5"})"),
       "is not a valid record: field \"gold\": expected an integer, found string"},
      {"BagData", base64::Encode(R"({"Items":{"x":1}})"), "map key \"x\""},
      {"RedeemData", base64::Encode(R"({"selectGameList":[1,true,3]})"), "element 1"},
      {"SkinChipData", base64::Encode(R"({"skinDatas":{"a":{"curCount":0.5}}})"), "curCount"},
      {"AdData", base64::Encode(R"({"totalAdPlayCount":-3000000000})"), "out of range"},
  };
  // Fresh means equal to a default-constructed record, so the expected text comes from the same
  // encoder that EncodeJson() is compared with below.
  const std::map<std::string, std::string> kFreshJson = {
      {"GameData", record_json::ToJsonText(GameData{})},
      {"AdData", record_json::ToJsonText(AdData{})},
      {"RedeemData", record_json::ToJsonText(RedeemData{})},
      {"BagData", record_json::ToJsonText(BagData{})},
      {"SkinChipData", record_json::ToJsonText(SkinChipData{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " <- " + c.stored);
    // All cases run inside one test, so the reset is repeated by hand. Otherwise the loaded
    // instance and the backup key of the previous case would carry over.
    DataManager::ResetInstance();
    Prefs::Reset();
    ISettingsStore& store = Prefs::Store();
    store.SetString(c.key, c.stored);
    store.SetString("GameData.other", "untouched");
    // A readable GameData is added when another record is the bad one, to show that the failure
    // stays local. For the GameData cases this write would overwrite the bad text under test.
    if (std::string_view(c.key) != "GameData") {
      store.SetString("GameData", base64::Encode(R"({"gold":11})"));
    }
    // Capturing has to start before CheckInit(), which logs the error.
    testing::LogCapture logs;
    DataManager& data = DataManager::instance();
    data.CheckInit();

    // Exactly one error per bad record; the ASSERT also guards the index on the next line.
    ASSERT_EQ(logs.Errors().size(), 1u);
    const std::string error = logs.Errors()[0];
    const std::string backup = std::string(c.key) + ".corrupt";
    EXPECT_NE(error.find("stored record \"" + std::string(c.key) + "\""), std::string::npos)
        << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_NE(error.find("kept under \"" + backup + "\", starting fresh"), std::string::npos)
        << error;
    // The backup holds the stored text itself, still encoded, so even text that fails Base64
    // decoding can be kept.
    EXPECT_EQ(store.GetString(backup), c.stored);
    EXPECT_EQ(store.GetString(c.key), c.stored) << "the original stays until the record is saved";

    ISDataOption* option = SDataManager::FindOption(c.key);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->EncodeJson(), kFreshJson.at(c.key));
    if (std::string_view(c.key) != "GameData") {
      EXPECT_EQ(data.gameDataOption->data.gold, 11) << "the other records load normally";
    }

    // The next frame makes the backup durable; the first save replaces the bad text.
    EngineTime::BeginFrame(0.016f);
    data.Update();
    // The flush happens although no record has been marked dirty yet, so the backup alone must
    // request it. The cast relies on the store being the in-memory one after Prefs::Reset().
    EXPECT_EQ(static_cast<MemorySettingsStore&>(store).flushCount(), 1);
    // Marking the record dirty lets the next Update() write it, though far less than the 10-second
    // saveInterval has passed. The backup must outlive that write.
    option->SetDirty(true);
    data.Update();
    EXPECT_NE(store.GetString(c.key), c.stored);
    EXPECT_EQ(store.GetString(backup), c.stored);
  }
}

TEST_F(GameDataTest, AFreshInstallSavesGameDataAndTheNextRunReadsItBack) {
  testing::TempDir dir;
  const auto file = dir / "settings.sqlite3";
  // A database file is used instead of the in-memory store so the data outlives Prefs::Reset().
  Prefs::Install(std::make_unique<SqliteSettingsStore>(file));
  {
    DataManager& data = DataManager::instance();
    data.CheckInit();
    GameData& game = data.gameDataOption->data;
    game.gold = 1234;
    game.isGuide = true;
    // The fields are plain struct members, so assigning to them marks nothing. The record has to
    // be flagged by hand to be saved.
    data.gameDataOption->SetDirty(true);
    data.bagData->data.Items[101] = 3;
    data.bagData->SetDirty(true);
    // The miss counter is a setting of its own, outside the five records, and must reach the file
    // through the same Update().
    GameDataManager::SetMissCnt(4);
    EngineTime::BeginFrame(0.016f);
    data.Update();
  }
  // Dropping the instance and then the store stands in for a process restart. Whatever is read
  // below can only come from the file.
  DataManager::ResetInstance();
  Prefs::Reset();  // closes the database

  Prefs::Install(std::make_unique<SqliteSettingsStore>(file));
  DataManager& data = DataManager::instance();
  data.CheckInit();
  EXPECT_EQ(data.gameDataOption->data.gold, 1234);
  EXPECT_TRUE(data.gameDataOption->data.isGuide);
  // This field was not touched in the first run, so its default must come through the save
  // unchanged.
  EXPECT_EQ(data.gameDataOption->data.giftBasketball, 30);
  EXPECT_EQ(data.bagData->data.Items, (std::map<int32_t, int32_t>{{101, 3}}));
  EXPECT_EQ(GameDataManager::GetMissCnt(), 4);
}

TEST_F(GameDataTest, ShotCountersAreIntSettingsDefaultingToZero) {
  EXPECT_EQ(GameDataManager::GetPerfectCnt(), 0);
  EXPECT_EQ(GameDataManager::GetGoodCnt(), 0);
  EXPECT_EQ(GameDataManager::GetMissCnt(), 0);
  EXPECT_EQ(GameDataManager::GetErrorCnt(), 0);
  // The getters are checked against values written under the raw keys, and the setters against the
  // raw keys they write. A renamed key would fail here even if getter and setter still agreed with
  // each other.
  Prefs::Store().SetInt("ball_perfect", 7);
  Prefs::Store().SetInt("ball_good", 6);
  GameDataManager::SetMissCnt(5);
  GameDataManager::SetErrorCnt(2);
  EXPECT_EQ(GameDataManager::GetPerfectCnt(), 7);
  EXPECT_EQ(GameDataManager::GetGoodCnt(), 6);
  // Comparing with a SettingValue built from int32_t pins the stored type as well as the number;
  // the text "5" would not match.
  EXPECT_EQ(Prefs::Store().Get("ball_miss"), SettingValue(int32_t{5}));
  EXPECT_EQ(Prefs::Store().Get("ball_error"), SettingValue(int32_t{2}));
  // After these writes a flush is pending. No Update() runs in this test to carry it out.
  EXPECT_TRUE(SDataManager::needFlushData());
}

}  // namespace
}  // namespace hd
