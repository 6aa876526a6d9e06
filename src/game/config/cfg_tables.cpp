// SPDX-License-Identifier: MIT
#include "game/config/cfg_tables.h"

#include "game/config/cfg_manager.h"

namespace hd {

const CfgConstValue& CfgConstValue::Instance() {
  return CfgManager::GetCfg<CfgConstValue>();
}
const CfgMystery& CfgMystery::Instance() {
  return CfgManager::GetCfg<CfgMystery>();
}
const CfgBandit& CfgBandit::Instance() {
  return CfgManager::GetCfg<CfgBandit>();
}

void ReadConfig(const ConfigJson& j, CfgConstValue& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "pre_perfect", out.pre_perfect, path);
  ReadMember(j, "pre_hit", out.pre_hit, path);
  ReadMember(j, "small_cnt_perfect", out.small_cnt_perfect, path);
  ReadMember(j, "small_cnt_good", out.small_cnt_good, path);
  ReadMember(j, "limit_dollar", out.limit_dollar, path);
  ReadMember(j, "limit_dollar1000", out.limit_dollar1000, path);
  ReadMember(j, "limit_coin", out.limit_coin, path);
  ReadMember(j, "mystery_ball_rate", out.mystery_ball_rate, path);
  ReadMember(j, "perfect_down_limit_dollar", out.perfect_down_limit_dollar, path);
  ReadMember(j, "perfect_down_limit_dollar1000", out.perfect_down_limit_dollar1000, path);
  ReadMember(j, "perfect_down_limit_coin", out.perfect_down_limit_coin, path);
}

void ReadConfig(const ConfigJson& j, CfgMysteryWeight& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "name", out.name, path);
  ReadMember(j, "type", out.type, path);
  ReadMember(j, "weight_1", out.weight_1, path);
  ReadMember(j, "weight_2", out.weight_2, path);
  ReadMember(j, "min", out.min, path);
}

void ReadConfig(const ConfigJson& j, CfgMystery& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "weight", out.weight, path);
}

void ReadConfig(const ConfigJson& j, CfgBanditWeight& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "cnt", out.cnt, path);
  ReadMember(j, "type", out.type, path);
  ReadMember(j, "max", out.max, path);
  ReadMember(j, "weight", out.weight, path);
}

void ReadConfig(const ConfigJson& j, CfgBanditOther& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "id", out.id, path);
  ReadMember(j, "name", out.name, path);
  ReadMember(j, "type", out.type, path);
  ReadMember(j, "weight", out.weight, path);
}

void ReadConfig(const ConfigJson& j, CfgBandit& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "weight", out.weight, path);
  ReadMember(j, "weight1000", out.weight1000, path);
  ReadMember(j, "other", out.other, path);
  ReadMember(j, "res", out.res, path);
  ReadMember(j, "rewards", out.rewards, path);
}

}  // namespace hd
