/*
 * Decodes the items table from JSON and answers lookups by id and by type. ReadConfig fills a map
 * for lookup and a list of ids in document order, which must hold the same ids. The queries fetch
 * the table through Instance, so the first one triggers loading in CfgManager.
 */
#include "game/config/cfg_items.h"

#include <charconv>

#include "game/config/cfg_manager.h"

namespace hd {

const CfgItemsValue* CfgItems::Find(int32_t id) const {
  auto it = value.find(id);
  return it == value.end() ? nullptr : &it->second;
}

const CfgItems& CfgItems::Instance() {
  return CfgManager::GetCfg<CfgItems>();
}

void ReadConfig(const ConfigJson& j, CfgItems& out, std::string_view path) {
  configjson::RequireObject(j, path);
  auto it = j.find("value");
  // An absent or null "value" is accepted and leaves the table empty.
  if (it == j.end() || it->is_null()) return;
  const std::string valuePath = configjson::Member(path, "value");
  configjson::RequireObject(*it, valuePath);
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    const std::string& key = entry.key();
    const std::string entryPath = configjson::Member(valuePath, key);
    int32_t id = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The whole key must be consumed, so "12a" and an empty key fail.
    if (ec != std::errc{} || end != key.data() + key.size()) {
      configjson::Fail(entryPath, "item id is not a 32-bit number");
    }
    CfgItemsValue item;
    ReadConfig(entry.value(), item, entryPath);
    // Distinct JSON keys can name the same id, such as "7" and "07".
    if (!out.value.emplace(id, std::move(item)).second) {
      configjson::Fail(entryPath, "item id appears twice");
    }
    out.order.push_back(id);
  }
}

void CfgItemsEx::GetItemsByType(int32_t type, std::vector<int32_t>& list) {
  list.clear();
  const CfgItems& items = CfgItems::Instance();
  for (int32_t id : items.order) {
    // `at` relies on ReadConfig having put each listed id in the map.
    if (items.value.at(id).type == type) list.push_back(id);
  }
}

int32_t CfgItemsEx::GetItemsCountByType(int32_t type) {
  const CfgItems& items = CfgItems::Instance();
  int32_t count = 0;
  for (const auto& [id, item] : items.value) {
    if (item.type == type) ++count;
  }
  return count;
}

}  // namespace hd
