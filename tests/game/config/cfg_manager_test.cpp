// SPDX-License-Identifier: MIT
#include "game/config/cfg_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config_test_support.h"
#include "game/config/cfg_items.h"
#include "game/config/cfg_tables.h"
#include "platform/assets.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Tables are loaded on the first Instance() call and then kept, so each test starts with them
// dropped and the asset root at its default. The base class gives a fresh settings store and a
// quiet log.
class CfgManagerTest : public ::testing::Test, public test::ConfigStoreFixture {
 protected:
  void SetUp() override {
    Assets::ResetRoot();
    ResetTables();
  }
  // Tests here install their own table or move the asset root, and neither may reach the next
  // test.
  void TearDown() override {
    ResetTables();
    Assets::ResetRoot();
  }
  static void ResetTables() {
    CfgManager::Reset<CfgItems>();
    CfgManager::Reset<CfgConstValue>();
    CfgManager::Reset<CfgMystery>();
    CfgManager::Reset<CfgBandit>();
  }
};

TEST_F(CfgManagerTest, ShippedTablesLoad) {
  // The capture must exist before the first Instance() call, because that call loads the table and
  // logs its errors.
  test::LogCapture logs;
  const CfgItems& items = CfgItems::Instance();
  // 10 cups, 8 jerseys and 12 medals, plus items 10000 and 10001, make 32.
  EXPECT_EQ(items.value.size(), 32u);
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(3), 10);  // cups
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(4), 8);   // jerseys
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(5), 12);  // medals
  ASSERT_NE(items.Find(10000), nullptr);
  EXPECT_EQ(items.Find(10000)->type, 1);
  EXPECT_EQ(items.Find(10001)->type, 2);
  EXPECT_EQ(items.Find(99), nullptr);

  EXPECT_GT(CfgConstValue::Instance().mystery_ball_rate, 0.f);
  EXPECT_EQ(CfgMystery::Instance().weight.size(), 5u);
  EXPECT_FALSE(CfgBandit::Instance().res.empty());
  EXPECT_EQ(logs.Count(log::Level::Error), 0u);
}

TEST_F(CfgManagerTest, SeriesIdsAreBasePlusIndex) {
  // The bag withholds 100000 + i, 200000 + i, 300000 + i for i below the series count.
  const struct { int32_t type, base; } series[] = {{3, 100000}, {4, 200000}, {5, 300000}};
  std::vector<int32_t> ids;
  for (const auto& s : series) {
    // Ids must come in ascending order without a gap: the 10 cups are 100000 to 100009.
    CfgItemsEx::GetItemsByType(s.type, ids);
    ASSERT_EQ(static_cast<int32_t>(ids.size()), CfgItemsEx::GetItemsCountByType(s.type));
    for (size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(ids[i], s.base + static_cast<int32_t>(i));
  }
}

TEST_F(CfgManagerTest, ItemsByTypeFollowTheResourceOrderAndClearTheList) {
  std::string error;
  auto items = DecodeConfigText<CfgItems>(R"({"value": {
      "300": {"type": 7, "res": "c", "name": "C"},
      "20":  {"type": 7, "res": "b", "name": "B"},
      "1000": {"type": 8, "res": "x", "name": "X"},
      "100": {"type": 7, "res": "a", "name": "A"}}})",
                                          error);
  ASSERT_TRUE(items.has_value()) << error;
  // Puts the decoded table in place of the shipped one, so CfgItemsEx reads these four items.
  CfgManager::Install(*items);
  // Old entries show that the call replaces the list and does not append to it.
  std::vector<int32_t> ids = {42, 43};
  CfgItemsEx::GetItemsByType(7, ids);
  // File order is kept: sorting by number would give 20, 100, 300, and sorting by text 100, 20,
  // 300.
  EXPECT_EQ(ids, (std::vector<int32_t>{300, 20, 100}));
  CfgItemsEx::GetItemsByType(9, ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(CfgManagerTest, BadItemTablesAreRefused) {
  // The error text needs to be only a part of the message. "7" and "07" are different JSON keys
  // but the same number, so the second is a duplicate; 99999999999 is above the 32-bit limit of
  // 2147483647.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"value": {"abc": {"type": 1}}})", "value.abc: item id is not a 32-bit number"},
      {R"({"value": {"99999999999": {"type": 1}}})", "not a 32-bit number"},
      {R"({"value": {"7": {"type": 1}, "07": {"type": 2}}})", "value.07: item id appears twice"},
      {R"({"value": {"7": {"type": "cup"}}})", "value.7.type: expected an integer"},
      {R"({"value": [1, 2]})", "value: expected an object"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeConfigText<CfgItems>(c.json, error).has_value()) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(CfgManagerTest, MissingOrMalformedTableIsLoggedOnceAndStaysEmpty) {
  testing::TempDir temp;
  const fs::path root = temp.path();
  fs::create_directories(root / "jsonmeta");
  // Only this table gets a file, with text where a number belongs; CfgBandit has none under this
  // root, which covers the missing case.
  std::ofstream(root / "jsonmeta" / "CfgMystery.json") << R"({"weight": [{"weight_1": "ten"}]})";
  ASSERT_TRUE(Assets::SetRoot(root));

  test::LogCapture logs;
  EXPECT_TRUE(CfgMystery::Instance().weight.empty());
  EXPECT_TRUE(logs.Contains("jsonmeta/CfgMystery.json: weight[0].weight_1: expected a number"));
  EXPECT_TRUE(CfgBandit::Instance().res.empty());
  EXPECT_TRUE(logs.Contains("CfgBandit.json"));
  // Counted after both failed loads: a failure is remembered, so the next two calls must add no
  // errors.
  const size_t errors = logs.Count(log::Level::Error);
  CfgMystery::Instance();
  CfgBandit::Instance();
  EXPECT_EQ(logs.Count(log::Level::Error), errors);  // not read again
}

}  // namespace
}  // namespace hd
