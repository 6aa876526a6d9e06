#pragma once

#include <map>
#include <string>

#include "game/config/config_json.h"

namespace hd {

/// The resource "global_config": texts by error code. Carried for the tester panels; no game
/// rule reads it.
struct GlobalConfig {
  std::map<std::string, std::string> errorCodes;

  bool operator==(const GlobalConfig&) const = default;
};

// Its fields, listed once: ReadConfig and WriteConfig (config_json.h) read and write them
// strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, GlobalConfig>
void VisitFields(V&& visit, Self& self) {
  visit("errorCodes", self.errorCodes);
}

}  // namespace hd
