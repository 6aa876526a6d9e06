// Stored numbers outside their ranges: the record is backed up byte for byte, the error names
// the key and the field, the field is clamped and the rest of the record is kept.
#include <gtest/gtest.h>

#include <string>

#include "game/data/data_manager.h"
#include "platform/base64.h"
#include "platform/engine_time.h"
#include "platform/settings_store.h"
#include "support/log_capture.h"

namespace hd {
namespace {

// Checks the range limits that apply after a record has decoded. Each stored number here fits its
// C++ type, so decoding succeeds and the limit is enforced as a separate step within CheckInit().
// The tests seed the shared store, load through DataManager and then inspect the field, the backup
// key, the log and the dirty flag. As that state is global, it is reset around each test, and
// around each table row as well.
class RecordRangesTest : public ::testing::Test {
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

TEST_F(RecordRangesTest, OutOfRangeNumbersAreBackedUpNamedAndClamped) {
  struct Case {
    const char* name;
    const char* key;
    const char* json;
    // The field as the error prints it: map entries carry their key in brackets and nested members
    // follow a dot, as in skinDatas[s1].rewardTime.
    const char* field;
    // A plain function pointer, which the lambdas convert to because they capture nothing. All
    // values are widened to 64 bits so one comparison serves both integer sizes.
    int64_t (*read)(DataManager&);
    int64_t expected;
  };
  // Counts move to the nearest limit: -5 gold becomes 0, and 2147483647 balls become
  // kMaxStoredInt32. Times behave differently: one that is too early or too late becomes 0, not
  // the closest allowed time.
  const Case cases[] = {
      {"negative gold", "GameData", R"({"gold":-5,"basketBallCnt":12})", "gold",
       [](DataManager& d) { return d.gameDataOption->data.gold; }, 0},
      {"negative diamonds", "GameData", R"({"diamond":-1})", "diamond",
       [](DataManager& d) { return d.gameDataOption->data.diamond; }, 0},
      {"gold at the 64-bit limit", "GameData", R"({"gold":9223372036854775807})", "gold",
       [](DataManager& d) { return d.gameDataOption->data.gold; }, record_ranges::kMaxStoredInt64},
      {"2^31-1 balls", "GameData", R"({"basketBallCnt":2147483647})", "basketBallCnt",
       [](DataManager& d) { return int64_t{d.gameDataOption->data.basketBallCnt}; },
       record_ranges::kMaxStoredInt32},
      {"refill start at the 64-bit limit", "GameData",
       R"({"basketBallCdStartTime":9223372036854775807})", "basketBallCdStartTime",
       [](DataManager& d) { return d.gameDataOption->data.basketBallCdStartTime; }, 0},
      {"refill start before 2000", "GameData", R"({"basketBallCdStartTime":-9223372036854775808})",
       "basketBallCdStartTime",
       [](DataManager& d) { return d.gameDataOption->data.basketBallCdStartTime; }, 0},
      {"negative advert counter", "AdData", R"({"dailyAdPlayCount":-3})", "dailyAdPlayCount",
       [](DataManager& d) { return int64_t{d.adDataOption->data.dailyAdPlayCount}; }, 0},
      {"negative advert counter in a map", "AdData", R"({"dailyCounts":{"video_ball":-7}})",
       "dailyCounts[video_ball]",
       [](DataManager& d) { return int64_t{d.adDataOption->data.dailyCounts.at("video_ball")}; },
       0},
      {"skin chips in the future", "SkinChipData",
       R"({"skinDatas":{"s1":{"curCount":5,"rewardTime":99999999999}}})",
       "skinDatas[s1].rewardTime",
       [](DataManager& d) { return d.skinChipDataOption->data.skinDatas.at("s1").rewardTime; }, 0},
      {"negative item count", "BagData", R"({"Items":{"101":-4}})", "Items[101]",
       [](DataManager& d) { return int64_t{d.bagData->data.Items.at(101)}; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's own methods are called for each row so that no row sees the record, backup or
    // dirty flag of the one before.
    SetUp();
    const std::string stored = base64::Encode(c.json);
    Prefs::Store().SetString(c.key, stored);
    // Must exist before CheckInit(), since the range error is logged during loading.
    testing::LogCapture logs;
    DataManager& data = DataManager::instance();
    data.CheckInit();
    EXPECT_EQ(c.read(data), c.expected);
    // The backup is compared with the encoded text, so it has to be taken from the store and not
    // re-encoded from the clamped record.
    EXPECT_EQ(Prefs::Store().GetString(std::string(c.key) + ".corrupt"), stored)
        << "no byte-exact backup";
    // One bad field gives one error, and the ASSERT protects the indexing below.
    ASSERT_EQ(logs.Errors().size(), 1u);
    // The surrounding quotes are part of the search, so a longer name that merely contains the key
    // does not match.
    EXPECT_NE(logs.Errors()[0].find(std::string("\"") + c.key + "\""), std::string::npos)
        << logs.Errors()[0];
    EXPECT_NE(logs.Errors()[0].find(std::string("\"") + c.field + "\""), std::string::npos)
        << logs.Errors()[0];
    // Without the dirty flag the store would keep the out-of-range number, and the next start
    // would have to clamp it again.
    EXPECT_TRUE(SDataManager::FindOption(c.key)->isDirty) << "the clamped record is saved again";
    TearDown();
  }
}

// Loads one record with a single bad field next to a record that is fully in range, to show that
// clamping touches neither the sibling fields nor the other record.
TEST_F(RecordRangesTest, TheRestOfAClampedRecordIsKeptAndGoodRecordsAreLeftAlone) {
  Prefs::Store().SetString("GameData",
                           base64::Encode(R"({"gold":-5,"basketBallCnt":12,"installDays":3})"));
  Prefs::Store().SetString("AdData", base64::Encode(R"({"dailyAdPlayCount":4})"));
  testing::LogCapture logs;
  DataManager& data = DataManager::instance();
  data.CheckInit();
  EXPECT_EQ(data.gameDataOption->data.basketBallCnt, 12);
  EXPECT_EQ(data.gameDataOption->data.installDays, 3);
  EXPECT_EQ(data.adDataOption->data.dailyAdPlayCount, 4);
  // A record within its limits gets no backup and is not marked dirty, so loading it causes no
  // write.
  EXPECT_FALSE(Prefs::Store().HasKey("AdData.corrupt"));
  EXPECT_FALSE(data.adDataOption->isDirty);
}

}  // namespace
}  // namespace hd
