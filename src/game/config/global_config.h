// SPDX-License-Identifier: MIT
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

void ReadConfig(const ConfigJson& j, GlobalConfig& out, std::string_view path);
ConfigJson WriteConfig(const GlobalConfig& v);

}  // namespace hd
