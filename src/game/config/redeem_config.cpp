// SPDX-License-Identifier: MIT
#include "game/config/redeem_config.h"

namespace hd {

std::vector<RedeemEntry> RedeemConfig::DefaultRedeemList() {
  return {
      {1, 2, 100, 100000, 0},
      {2, 1, 200, 2000000, 0},
      {3, 2, 150, 150000, 0},
      {4, 1, 300, 3000000, 0},
  };
}

std::map<std::string, GameMeta> RedeemConfig::DefaultGameList() {
  // Key order 1..9 pairs with these codes (not the RedeemGameType order): the table is
  // looked up by key, so only the pairing matters.
  static constexpr const char* kCodes[] = {"FF", "ML", "RB", "LOL", "PM", "BS", "LM", "CC", "CD"};
  std::map<std::string, GameMeta> games;
  for (int32_t k = 1; k <= 9; ++k) {
    const std::string code = kCodes[k - 1];
    games[std::to_string(k)] =
        GameMeta{k, code, "ui://Redeems/banner-" + code, "ui://Redeems/游戏风格-" + code};
  }
  return games;
}

void ReadConfig(const ConfigJson& j, RedeemEntry& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "id", out.id, path);
  ReadMember(j, "outType", out.outType, path);
  ReadMember(j, "rewardVal", out.rewardVal, path);
  ReadMember(j, "collectTarget", out.collectTarget, path);
  ReadMember(j, "index", out.index, path);
}

void ReadConfig(const ConfigJson& j, GameMeta& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "id", out.id, path);
  ReadMember(j, "name", out.name, path);
  ReadMember(j, "banner", out.banner, path);
  ReadMember(j, "style", out.style, path);
}

void ReadConfig(const ConfigJson& j, RedeemConfig& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "guideReward", out.guideReward, path);
  ReadMember(j, "redeemList", out.redeemList, path);
  ReadMember(j, "scales", out.scales, path);
  ReadMember(j, "gameList", out.gameList, path);
}

ConfigJson WriteConfig(const RedeemEntry& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "id", v.id);
  WriteMember(out, "outType", v.outType);
  WriteMember(out, "rewardVal", v.rewardVal);
  WriteMember(out, "collectTarget", v.collectTarget);
  WriteMember(out, "index", v.index);
  return out;
}

ConfigJson WriteConfig(const GameMeta& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "id", v.id);
  WriteMember(out, "name", v.name);
  WriteMember(out, "banner", v.banner);
  WriteMember(out, "style", v.style);
  return out;
}

ConfigJson WriteConfig(const RedeemConfig& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "guideReward", v.guideReward);
  WriteMember(out, "redeemList", v.redeemList);
  WriteMember(out, "scales", v.scales);
  WriteMember(out, "gameList", v.gameList);
  return out;
}

}  // namespace hd
