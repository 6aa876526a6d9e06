// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/bag_data.h"

namespace hd {

/// The collectible items won from mystery rewards (cups, jerseys, medals and two stackable
/// items), counted by item and by the items table's type, and the per-save forbidden prizes:
/// one item of each collectible series that can never be won, so no save completes all three.
/// Saved under "BagData"; every change marks it dirty. Main thread only.
///
/// Before OnInit binds the record every count is 0 and every change is ignored.
class BagPresenter : public SPresenter {
 public:
  /// The items table's `type` of an item.
  enum class ItemType : int32_t {
    Other = -1,
    Currency = 0,
    BundleDollar = 1,
    Bullion = 2,
    Cup = 3,
    Cloth = 4,
    Medal = 5,
  };

  /// Ids of a collectible series are its base plus the index of the entry in the series.
  static constexpr int32_t kCupBaseId = 100000;
  static constexpr int32_t kClothBaseId = 200000;
  static constexpr int32_t kMedalBaseId = 300000;
  /// The two stackable items shown beside the series counts in the collection.
  static constexpr int32_t kBundleItemId = 10000;
  static constexpr int32_t kBullionItemId = 10001;

  /// Binds the record and picks the forbidden prizes when the save has none.
  void OnInit() override;
  std::string_view logTag() const override { return "BagPresenter"; }

  /// The count of `id`; 0 when absent.
  int32_t GetItemCount(int32_t id) const;
  /// Sum of the counts of held items whose table type is `type` (items not in the table are
  /// skipped).
  int32_t GetItemCntByType(int32_t type) const;
  int32_t GetItemCntByType(ItemType type) const {
    return GetItemCntByType(static_cast<int32_t>(type));
  }
  /// Distinct held items of `type` with a count above 0.
  int32_t GetTypeCnt(int32_t type) const;
  int32_t GetTypeCnt(ItemType type) const { return GetTypeCnt(static_cast<int32_t>(type)); }

  void AddItem(int32_t id, int32_t count);
  /// Subtracts from an existing entry (the count may reach 0 or below); absent ids are ignored.
  void MinusItem(int32_t id, int32_t count);
  void RemoveItem(int32_t id);

  /// The table type of `itemId`, or -1 (Other) when the table has no such id.
  static int32_t GetItemType(int32_t itemId);
  static int32_t GetItemTypeByTypeId(int32_t typeId) { return GetItemType(typeId); }
  /// Clears `list` and fills it with the held ids of `type`, in ascending id order.
  void GetItemsByType(int32_t type, std::vector<int32_t>& list) const;
  const std::vector<int32_t>& GetForbiddenPrize() const;
  /// "bundle", "bullion", "cup", "jersey", "badge" for types 1 to 5 (analytics values);
  /// "" otherwise.
  static std::string GetItemName(int32_t itemType);

 private:
  void CreateForbiddenPrizes();
  void MarkDirty();

  SDataOption<BagData>* _option = nullptr;
  BagData* _data = nullptr;
};

}  // namespace hd
