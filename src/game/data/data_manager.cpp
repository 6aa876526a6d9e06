// SPDX-License-Identifier: MIT
#include "game/data/data_manager.h"

namespace hd {

// Keep these names and their order in step with kRecordKeys.
DataManager::DataManager() {
  gameDataOption = AddOption2<GameData>("GameData");
  adDataOption = AddOption2<AdData>("AdData");
  redeemDataOption = AddOption2<RedeemData>("RedeemData");
  bagData = AddOption2<BagData>("BagData");
  skinChipDataOption = AddOption2<SkinChipData>("SkinChipData");
}

// Returned by reference so that instance() fills and ResetInstance empties the same pointer.
std::unique_ptr<DataManager>& DataManager::Instance() {
  static std::unique_ptr<DataManager> manager;
  return manager;
}

DataManager& DataManager::instance() {
  auto& manager = Instance();
  if (!manager) manager.reset(new DataManager());
  return *manager;
}

// References obtained from instance() earlier are invalid afterwards and must be fetched again.
void DataManager::ResetInstance() {
  Instance().reset();
  ResetShared();
}

}  // namespace hd
