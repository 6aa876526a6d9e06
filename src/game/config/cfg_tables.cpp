/*
 * Gives the three small tables their accessors, which hand out the copy CfgManager loads on first
 * use.
 */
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

}  // namespace hd
