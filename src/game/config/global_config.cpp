// SPDX-License-Identifier: MIT
#include "game/config/global_config.h"

namespace hd {

void ReadConfig(const ConfigJson& j, GlobalConfig& out, std::string_view path) {
  // The shape is checked first because the next step looks a member up by key.
  configjson::RequireObject(j, path);
  ReadMember(j, "errorCodes", out.errorCodes, path);
}

// Uses the same key as ReadConfig, so written text reads back.
ConfigJson WriteConfig(const GlobalConfig& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "errorCodes", v.errorCodes);
  return out;
}

}  // namespace hd
