// SPDX-License-Identifier: MIT
#include "minigames/slot_spin_config.h"

namespace hd {

void SlotSpinConfig::AddItem(int32_t id, std::string url) {
  itemList.push_back({id, std::move(url)});
}

const std::string* SlotSpinConfig::GetItemUrl(int32_t id) const {
  // The symbol table is normally ordered by id from 1: look there first.
  if (id >= 1 && static_cast<size_t>(id) <= itemList.size() && itemList[id - 1].id == id)
    return &itemList[id - 1].url;
  for (const ItemInfo& item : itemList) {
    if (item.id == id) return &item.url;
  }
  return nullptr;
}

}  // namespace hd
