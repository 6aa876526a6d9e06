// SPDX-License-Identifier: MIT
#include "game/config/json_meta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config_test_support.h"
#include "game/config/s_game_core_ab_manager.h"
#include "platform/assets.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::Versioned;

// Runs the JsonMeta singleton through start-up loading, later deliveries and SDK switches, and
// checks which document ends up in coreConfig. LoadConfig reads the shipped resource, falls back
// to the built-in document if that cannot be used, and lets a stored revision take over. All tests
// work on the same instance, so each one loads or assigns the document it relies on, or compares
// with the one it found. MakeAssets redirects the global asset root, which TearDown restores for
// whatever runs next.
class JsonMetaTest : public ::testing::Test, public test::ConfigStoreFixture {
 protected:
  void TearDown() override { Assets::ResetRoot(); }

  // An assets folder of our own holding only the given jsonmeta files.
  fs::path MakeAssets(const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path root =
        fs::path(::testing::TempDir()) /
        ("hoopdrop_assets_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder is named after the running test, so the cases of one test share it. Without this,
    // a file from the previous case would still be there for the next.
    fs::remove_all(root);
    fs::create_directories(root / "jsonmeta");
    // The temporary stream closes at the end of its statement, so each file is complete before the
    // root is switched to this folder.
    for (const auto& [name, text] : files)
      std::ofstream(root / "jsonmeta" / name) << text;
    EXPECT_TRUE(Assets::SetRoot(root));
    return root;
  }

 private:
  testing::TempDir _temp;
  int _made = 0;
};

TEST_F(JsonMetaTest, LoadConfigUsesShippedResources) {
  Assets::ResetRoot();
  JsonMeta& meta = JsonMeta::instance();
  meta.LoadConfig();
  EXPECT_EQ(*meta.coreConfig, GameCoreConfig::BuiltIn());
  EXPECT_FALSE(meta.global.errorCodes.empty());
}

TEST_F(JsonMetaTest, StoredRevisionIsInForceAfterLoadAndInheritsWhatItLacks) {
  Assets::ResetRoot();
  // Revision 7 is above the shipped 6 and asks for at least 6, so the version rules pick it. The
  // two members removed next must then come from the shipped document.
  GameCoreConfig stored = Versioned(1, 7, 6);
  stored.redeemConfig.reset();
  stored.newPlayerSlotRewards.reset();
  Prefs::Store().SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(stored));

  JsonMeta& meta = JsonMeta::instance();
  meta.LoadConfig();
  EXPECT_EQ(meta.coreConfig->subVersion, 7);
  EXPECT_EQ(meta.coreConfig->redeemConfig, GameCoreConfig::BuiltIn().redeemConfig);
  EXPECT_EQ(meta.coreConfig->newPlayerSlotRewards, GameCoreConfig::BuiltIn().newPlayerSlotRewards);
}

TEST_F(JsonMetaTest, MissingOrBrokenShippedDocumentFallsBackToBuiltIn) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* error;
  };
  // One case per stage that can fail: finding the file, parsing it, decoding its types, and
  // judging it playable. The last one decodes, since version is enough for that, but has no
  // tables.
  const Case cases[] = {
      {"Missing", {}, "game_core_config.json"},
      {"NotJson", {{"game_core_config.json", "{\"version\": 1,"}}, "not JSON"},
      {"WrongType",
       {{"game_core_config.json", R"({"version": 1, "hitFactor": "x"})"}},
       "hitFactor"},
      {"Unplayable", {{"game_core_config.json", R"({"version": 1})"}}, "unplayable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeAssets(c.files);
    LogCapture logs;
    JsonMeta& meta = JsonMeta::instance();
    meta.LoadConfig();
    EXPECT_EQ(*meta.coreConfig, GameCoreConfig::BuiltIn());
    EXPECT_GE(logs.Count(log::Level::Error), 1u);
    EXPECT_TRUE(logs.Contains(c.error));
  }
}

TEST_F(JsonMetaTest, ApplyRefusedTextKeepsTheSameDocument) {
  JsonMeta& meta = JsonMeta::instance();
  meta.coreConfig = test::Shared(Versioned(1, 6, 6));
  meta.coreConfig->crazyNeedCount = 44;  // an SDK switch copied in before the call
  const auto before = meta.coreConfig;
  LogCapture logs;
  meta.ApplyAbGameCoreData("not base64 at all");
  // Compares the shared pointers, not the contents: a refused text must leave the very same object
  // in place, including the 44 written into it above.
  EXPECT_EQ(meta.coreConfig, before);
  EXPECT_EQ(meta.coreConfig->crazyNeedCount, 44);
}

TEST_F(JsonMetaTest, SdkSwitchesGoIntoTheDocumentInForceOnly) {
  JsonMeta& meta = JsonMeta::instance();
  meta.coreConfig = test::Shared(Versioned(1, 6, 6));
  meta.ApplySdkSwitches(25, 45, 4);
  EXPECT_EQ(meta.coreConfig->crazyNeedCount, 25);
  EXPECT_EQ(meta.coreConfig->crazyDuration, 45);
  EXPECT_EQ(meta.coreConfig->bigBasketballNeedPerfect, 4);
  // A document accepted afterwards carries its own values until the next sync.
  meta.ApplyAbGameCoreData(EncodeGameCoreAbText(Versioned(1, 7, 6)));
  // The accepted document replaced the whole object, so the switch value 25 is gone and its own 30
  // counts.
  EXPECT_EQ(meta.coreConfig->crazyNeedCount, 30);
}

TEST_F(JsonMetaTest, LogShippedTuningOnlyLogs) {
  Assets::ResetRoot();
  JsonMeta& meta = JsonMeta::instance();
  const auto before = meta.coreConfig;
  LogCapture logs;
  meta.LogShippedTuning();
  EXPECT_EQ(meta.coreConfig, before);
  EXPECT_TRUE(logs.Contains("GameCoreAbManager->load ended========"));
}

TEST_F(JsonMetaTest, LoadDecodesAnyTableResource) {
  MakeAssets({{"global_config.json", R"({"errorCodes": {"3": "Not enough gold"}})"}});
  // The resource name goes in without folder or extension; the file read is
  // jsonmeta/global_config.json.
  auto global = JsonMeta::Load<GlobalConfig>("global_config");
  ASSERT_TRUE(global.has_value());
  EXPECT_EQ(global->errorCodes.at("3"), "Not enough gold");
}

}  // namespace
}  // namespace hd
