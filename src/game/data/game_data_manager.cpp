// SPDX-License-Identifier: MIT
#include "game/data/game_data_manager.h"

#include "framework/s_data_manager.h"
#include "platform/settings_store.h"

namespace hd {

// The getters read the settings store on each call and keep no copy here.
int32_t GameDataManager::GetPerfectCnt() {
  return Prefs::Store().GetInt(kPerfectKey);
}
int32_t GameDataManager::GetGoodCnt() {
  return Prefs::Store().GetInt(kGoodKey);
}
int32_t GameDataManager::GetMissCnt() {
  return Prefs::Store().GetInt(kMissKey);
}
int32_t GameDataManager::GetErrorCnt() {
  return Prefs::Store().GetInt(kErrorKey);
}

// Takes the new total, not an increment: Player::AddMiss raises its own count first and passes the
// result.
void GameDataManager::SetMissCnt(int32_t value) {
  Prefs::Store().SetInt(kMissKey, value);
  // Requested after the write, so the flush finds the new value in the store.
  SDataManager::NeedFlushData();
}

void GameDataManager::SetErrorCnt(int32_t value) {
  Prefs::Store().SetInt(kErrorKey, value);
  SDataManager::NeedFlushData();
}

}  // namespace hd
