#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/config_json.h"

namespace hd {

/// One item of the bag's items table.
struct CfgItemsValue {
  int32_t type = 0;  ///< BagPresenter::ItemType
  std::string res;   ///< picture resource
  std::string name;

  bool operator==(const CfgItemsValue&) const = default;
};

/// The items table: item id -> description, in the order of the resource.
struct CfgItems {
  static constexpr std::string_view kName = "CfgItems";

  /// Ids in resource order ("the map's order").
  std::vector<int32_t> order;
  std::map<int32_t, CfgItemsValue> value;

  /// The entry of `id`, or nullptr when the table has none.
  const CfgItemsValue* Find(int32_t id) const;

  /// The loaded table (CfgManager::GetCfg<CfgItems>()).
  static const CfgItems& Instance();

  bool operator==(const CfgItems&) const = default;
};

// Each struct's fields, listed once: ReadConfig and WriteConfig (config_json.h) read and
// write them strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgItemsValue>
void VisitFields(V&& visit, Self& self) {
  visit("type", self.type);
  visit("res", self.res);
  visit("name", self.name);
}

/// Reads {"value": {"<id>": {...}, ...}}; ids are decimal 32-bit keys, each at most once.
void ReadConfig(const ConfigJson& j, CfgItems& out, std::string_view path);

/// Queries over the items table.
class CfgItemsEx {
 public:
  /// Clears `list` and appends the id of every item of `type`, in table order.
  static void GetItemsByType(int32_t type, std::vector<int32_t>& list);
  static int32_t GetItemsCountByType(int32_t type);
};

}  // namespace hd
