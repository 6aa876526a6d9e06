// SPDX-License-Identifier: MIT
#include "economy/bag_presenter.h"

#include "framework/util.h"
#include "game/config/cfg_items.h"
#include "game/data/data_manager.h"

namespace hd {

// Works on the bag record in place: OnInit caches the option that DataManager holds in bagData
// together with a pointer to its data, so it has to run once bagData is set. Changes edit that
// data and flag the option dirty; nothing is written to storage here. The record holds only ids
// and counts, so queries by type look up each held id in the items table at call time, and ids the
// table does not know drop out.
void BagPresenter::OnInit() {
  _option = DataManager::instance().bagData;
  _data = _option != nullptr ? &_option->data : nullptr;
  if (_data != nullptr && _data->forbiddenPrize.empty()) CreateForbiddenPrizes();
}

void BagPresenter::MarkDirty() {
  if (_option != nullptr) _option->SetDirty(true);
}

// Dereferences _data unchecked, so the caller must have bound the record. Ids in a series have to
// be contiguous from the base: with 8 cups listed, the draw is one of 100000 to 100007.
void BagPresenter::CreateForbiddenPrizes() {
  struct Series {
    ItemType type;
    int32_t baseId;
  };
  static constexpr Series kSeries[] = {{ItemType::Cup, kCupBaseId},
                                       {ItemType::Cloth, kClothBaseId},
                                       {ItemType::Medal, kMedalBaseId}};
  std::vector<int32_t> picked;
  for (const Series& series : kSeries) {
    const int32_t count = CfgItemsEx::GetItemsCountByType(static_cast<int32_t>(series.type));
    // A series the items table does not list (a missing or broken table) has nothing to
    // withhold; an id outside the table would only look like a choice. The pick happens again
    // on the next start, when the table may be back.
    if (count <= 0) continue;
    picked.push_back(series.baseId + RandomUtil::Range(0, count));
  }
  // An empty list stays unsaved, and emptiness is what OnInit tests before drawing again.
  if (picked.empty()) return;
  // picked is moved from here, so the log below reads the ids from the record.
  _data->forbiddenPrize = std::move(picked);
  MarkDirty();
  if (Util::DebugLogOn()) {
    const CfgItems& items = CfgItems::Instance();
    for (int32_t id : _data->forbiddenPrize) {
      const CfgItemsValue* item = items.Find(id);
      Util::LogDebug("Forbidden Item", " id：", id, " name:", item != nullptr ? item->name : "");
    }
  }
}

int32_t BagPresenter::GetItemCount(int32_t id) const {
  if (_data == nullptr) return 0;
  auto it = _data->Items.find(id);
  return it == _data->Items.end() ? 0 : it->second;
}

int32_t BagPresenter::GetItemCntByType(int32_t type) const {
  if (_data == nullptr) return 0;
  const CfgItems& items = CfgItems::Instance();
  int32_t total = 0;
  for (const auto& [id, count] : _data->Items) {
    const CfgItemsValue* item = items.Find(id);
    if (item != nullptr && item->type == type) total += count;
  }
  return total;
}

// Counts entries, not pieces: cups held 3 and 0 times give 1 here, while GetItemCntByType gives 3.
int32_t BagPresenter::GetTypeCnt(int32_t type) const {
  if (_data == nullptr) return 0;
  const CfgItems& items = CfgItems::Instance();
  int32_t distinct = 0;
  for (const auto& [id, count] : _data->Items) {
    const CfgItemsValue* item = items.Find(id);
    if (item != nullptr && item->type == type && count > 0) ++distinct;
  }
  return distinct;
}

// The map creates a missing entry at 0 before adding, so a first win needs no special case.
void BagPresenter::AddItem(int32_t id, int32_t count) {
  if (_data == nullptr) return;
  _data->Items[id] += count;
  MarkDirty();
}

// An entry that reaches 0 stays in the map; only RemoveItem erases it.
void BagPresenter::MinusItem(int32_t id, int32_t count) {
  if (_data == nullptr) return;
  auto it = _data->Items.find(id);
  if (it == _data->Items.end()) return;
  it->second -= count;
  MarkDirty();
}

void BagPresenter::RemoveItem(int32_t id) {
  if (_data == nullptr) return;
  if (_data->Items.erase(id) > 0) MarkDirty();
}

int32_t BagPresenter::GetItemType(int32_t itemId) {
  const CfgItemsValue* item = CfgItems::Instance().Find(itemId);
  return item != nullptr ? item->type : static_cast<int32_t>(ItemType::Other);
}

// Does not look at the count, so an entry at 0 is listed too, unlike in GetTypeCnt.
void BagPresenter::GetItemsByType(int32_t type, std::vector<int32_t>& list) const {
  list.clear();
  if (_data == nullptr) return;
  const CfgItems& items = CfgItems::Instance();
  for (const auto& [id, count] : _data->Items) {
    const CfgItemsValue* item = items.Find(id);
    if (item != nullptr && item->type == type) list.push_back(id);
  }
}

// The static empty list gives the returned reference something to refer to while no record is
// bound.
const std::vector<int32_t>& BagPresenter::GetForbiddenPrize() const {
  static const std::vector<int32_t> kNone;
  return _data != nullptr ? _data->forbiddenPrize : kNone;
}

std::string BagPresenter::GetItemName(int32_t itemType) {
  switch (static_cast<ItemType>(itemType)) {
    case ItemType::BundleDollar:
      return "bundle";
    case ItemType::Bullion:
      return "bullion";
    case ItemType::Cup:
      return "cup";
    case ItemType::Cloth:
      return "jersey";
    case ItemType::Medal:
      return "badge";
    default:
      return "";
  }
}

}  // namespace hd
