// SPDX-License-Identifier: MIT
#include "economy/bag_presenter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/economy_fixture.h"
#include "game/config/cfg_items.h"
#include "game/config/cfg_manager.h"

namespace hd {
namespace {

using testing::EconomyFixture;
using Type = BagPresenter::ItemType;

/// An items table with the given series sizes plus the two stackable items.
CfgItems MakeItems(int cups, int jerseys, int medals) {
  CfgItems items;
  // Each item goes into both the id-keyed `value` map and the `order` list, so the two must be
  // filled together.
  auto add = [&](int32_t id, Type type) {
    items.value[id] = CfgItemsValue{static_cast<int32_t>(type), "res_" + std::to_string(id),
                                    "item " + std::to_string(id)};
    items.order.push_back(id);
  };
  add(BagPresenter::kBundleItemId, Type::BundleDollar);
  add(BagPresenter::kBullionItemId, Type::Bullion);
  for (int i = 0; i < cups; ++i)
    add(BagPresenter::kCupBaseId + i, Type::Cup);
  for (int i = 0; i < jerseys; ++i)
    add(BagPresenter::kClothBaseId + i, Type::Cloth);
  for (int i = 0; i < medals; ++i)
    add(BagPresenter::kMedalBaseId + i, Type::Medal);
  return items;
}

// Gives each test a made-up table of 10 cups, 8 jerseys and 12 medals and a save that has just
// been through OnInit.
class BagPresenterTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // The table must be installed before StartNewSave, because OnInit picks the withheld prizes
    // from it.
    CfgManager::Install(MakeItems(10, 8, 12));
    StartNewSave();
  }
  void TearDown() override {
    // The table is installed through a static call rather than owned by the fixture, so it would
    // stay in place for later tests without this reset.
    CfgManager::Reset<CfgItems>();
    EconomyFixture::TearDown();
  }
  static BagData& bagData() { return DataManager::instance().bagData->data; }
  // Swaps the stored data for an empty bag and runs OnInit again on the same presenter, which then
  // picks the withheld prizes anew.
  void StartNewSave() {
    bagData() = BagData{};
    bag->OnInit();
  }
};

TEST_F(BagPresenterTest, ANewSaveWithholdsOneItemOfEachSeries) {
  std::set<int32_t> cups, jerseys, medals;
  // With 12 medals, the chance that 300 uniform picks miss a given one is (11/12)^300, about 5 in
  // a trillion.
  for (int save = 0; save < 300; ++save) {
    StartNewSave();
    const std::vector<int32_t>& withheld = bag->GetForbiddenPrize();
    ASSERT_EQ(withheld.size(), 3u);
    // The bounds are base id and base id plus series size: 10 cups run from 100000 to 100009.
    ASSERT_GE(withheld[0], 100000);
    ASSERT_LT(withheld[0], 100010);
    ASSERT_GE(withheld[1], 200000);
    ASSERT_LT(withheld[1], 200008);
    ASSERT_GE(withheld[2], 300000);
    ASSERT_LT(withheld[2], 300012);
    cups.insert(withheld[0]);
    jerseys.insert(withheld[1]);
    medals.insert(withheld[2]);
  }
  // Uniform picks over 300 saves reach every item of every series.
  EXPECT_EQ(cups.size(), 10u);
  EXPECT_EQ(jerseys.size(), 8u);
  EXPECT_EQ(medals.size(), 12u);
  // The picks are part of the save, so making them must leave it marked as changed.
  EXPECT_TRUE(DataManager::instance().bagData->isDirty);
}

TEST_F(BagPresenterTest, WithheldPrizesOfASaveNeverChange) {
  // A fresh pick would match this list only once in 10 * 8 * 12 = 960 times, so equality shows
  // that OnInit keeps a list that is already filled.
  bagData().forbiddenPrize = {100003, 200001, 300011};
  bag->OnInit();
  EXPECT_EQ(bag->GetForbiddenPrize(), (std::vector<int32_t>{100003, 200001, 300011}));
}

TEST_F(BagPresenterTest, SeriesMissingFromTheTableWithholdNothing) {
  // With no jerseys the list closes up instead of holding a gap: index 1 is a jersey in the full
  // table but a medal here. Code must not take the series from the position.
  CfgManager::Install(MakeItems(4, 0, 2));
  StartNewSave();
  const std::vector<int32_t>& withheld = bag->GetForbiddenPrize();
  ASSERT_EQ(withheld.size(), 2u);
  EXPECT_LT(withheld[0], 100004);
  EXPECT_GE(withheld[1], 300000);

  CfgManager::Install(CfgItems{});
  StartNewSave();
  EXPECT_TRUE(bag->GetForbiddenPrize().empty());
  // The table comes back on a later start: the prizes are picked then.
  CfgManager::Install(MakeItems(10, 8, 12));
  // OnInit runs without clearing the bag first: an empty list counts as not picked yet.
  bag->OnInit();
  EXPECT_EQ(bag->GetForbiddenPrize().size(), 3u);
}

TEST_F(BagPresenterTest, CountsByItemAndByType) {
  struct Add {
    int32_t id;
    int32_t count;
  };
  // Repeated adds of one id sum up, for example 5 + 2 = 7 for 10000.
  const Add adds[] = {
      {100000, 1}, {100000, 1}, {100004, 2},  // two cups held twice each
      {200001, 1},                            // one jersey
      {300002, 0},                            // a medal entry with count 0
      {10000, 5},  {10000, 2},  {10001, 3},   // stackable items
      {999999, 4},                            // not in the table
  };
  for (const Add& a : adds)
    bag->AddItem(a.id, a.count);

  struct ItemCase {
    int32_t id;
    int32_t count;
  };
  // An id missing from the table still keeps its count (999999), and a table item that was never
  // added reads as 0 (100009).
  const ItemCase items[] = {{100000, 2}, {100004, 2}, {200001, 1}, {300002, 0},
                            {10000, 7},  {10001, 3},  {999999, 4}, {100009, 0}};
  for (const ItemCase& c : items)
    EXPECT_EQ(bag->GetItemCount(c.id), c.count) << c.id;

  struct TypeCase {
    Type type;
    int32_t total;     // GetItemCntByType
    // Counts ids held with a count above 0, so the medal entry with count 0 adds nothing here
    // although `held` lists it.
    int32_t distinct;  // GetTypeCnt
    std::vector<int32_t> held;
  };
  const TypeCase types[] = {
      {Type::Cup, 4, 2, {100000, 100004}},
      {Type::Cloth, 1, 1, {200001}},
      {Type::Medal, 0, 0, {300002}},
      {Type::BundleDollar, 7, 1, {10000}},
      {Type::Bullion, 3, 1, {10001}},
      {Type::Other, 0, 0, {}},  // the unknown id is skipped, not typed Other
  };
  // The stray 42 shows that GetItemsByType clears the caller's list before filling it.
  std::vector<int32_t> list = {42};
  for (const TypeCase& c : types) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(bag->GetItemCntByType(c.type), c.total);
    EXPECT_EQ(bag->GetTypeCnt(c.type), c.distinct);
    bag->GetItemsByType(static_cast<int32_t>(c.type), list);
    EXPECT_EQ(list, c.held);
  }
}

TEST_F(BagPresenterTest, MinusAndRemove) {
  bag->AddItem(100001, 3);
  // Clears the mark left by AddItem, so the checks below see only what MinusItem does.
  DataManager::instance().bagData->isDirty = false;

  bag->MinusItem(100002, 1);  // never added: nothing happens
  EXPECT_EQ(bagData().Items.count(100002), 0u);
  EXPECT_FALSE(DataManager::instance().bagData->isDirty);

  bag->MinusItem(100001, 5);  // may go below 0
  EXPECT_EQ(bag->GetItemCount(100001), -2);
  EXPECT_TRUE(DataManager::instance().bagData->isDirty);
  // The two counts part ways below zero: the distinct count skips the entry, while the total adds
  // its -2.
  EXPECT_EQ(bag->GetTypeCnt(Type::Cup), 0);
  EXPECT_EQ(bag->GetItemCntByType(Type::Cup), -2);

  // Removing drops the entry whatever its count, and the missing id then reads as 0.
  bag->RemoveItem(100001);
  EXPECT_EQ(bagData().Items.count(100001), 0u);
  EXPECT_EQ(bag->GetItemCount(100001), 0);
}

TEST_F(BagPresenterTest, TypesAndNames) {
  struct Case {
    int32_t id;
    int32_t type;
  };
  // 100010 lies one past the ten cups and gives -1, like zero and negative ids.
  const Case cases[] = {{10000, 1},  {10001, 2},   {100009, 3}, {200007, 4},
                        {300011, 5}, {100010, -1}, {0, -1},     {-7, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(BagPresenter::GetItemType(c.id), c.type) << c.id;
    EXPECT_EQ(BagPresenter::GetItemTypeByTypeId(c.id), c.type) << c.id;
  }
  // Indexed by type number; 0 and 6 lie just outside the named types and give an empty text.
  const char* names[] = {"", "bundle", "bullion", "cup", "jersey", "badge", ""};
  for (int32_t type = 0; type <= 6; ++type) {
    EXPECT_EQ(BagPresenter::GetItemName(type), names[type]) << type;
  }
  EXPECT_EQ(BagPresenter::GetItemName(-1), "");
}

TEST_F(BagPresenterTest, ShippedItemsTableHasTheThreeSeries) {
  // Drops the fixture's table, so the lookups below read the shipped one.
  CfgManager::Reset<CfgItems>();
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(static_cast<int32_t>(Type::Cup)), 10);
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(static_cast<int32_t>(Type::Cloth)), 8);
  EXPECT_EQ(CfgItemsEx::GetItemsCountByType(static_cast<int32_t>(Type::Medal)), 12);
  StartNewSave();
  for (int32_t id : bag->GetForbiddenPrize())
    EXPECT_NE(BagPresenter::GetItemType(id), -1) << id;
}

}  // namespace
}  // namespace hd
