// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "framework/s_data_manager.h"
#include "game/data/ad_data.h"
#include "game/data/bag_data.h"
#include "game/data/game_data.h"
#include "game/data/redeem_data.h"
#include "game/data/skin_chip_data.h"

namespace hd {

/// The game's saved records, registered once in this order. Each presenter binds to its
/// option in OnInit, changes `data` and calls SetDirty(true). Main thread only.
class DataManager : public SDataManager {
 public:
  /// Stored-settings keys of the records, in registration order.
  static constexpr std::array<std::string_view, 5> kRecordKeys = {
      "GameData", "AdData", "RedeemData", "BagData", "SkinChipData"};

  /// The single manager, created (and its options registered) on first use.
  static DataManager& instance();
  /// Drops the manager and every option so the next instance() starts a fresh session
  /// (tests; a new headless session).
  static void ResetInstance();

  template <record_json::Record T>
  SDataOption<T>* AddOption2(std::string name) {
    return AddOption<T>(std::move(name));
  }

  SDataOption<GameData>* gameDataOption = nullptr;
  SDataOption<AdData>* adDataOption = nullptr;
  SDataOption<RedeemData>* redeemDataOption = nullptr;
  SDataOption<BagData>* bagData = nullptr;
  SDataOption<SkinChipData>* skinChipDataOption = nullptr;

 private:
  DataManager();
  static std::unique_ptr<DataManager>& Instance();
};

}  // namespace hd
