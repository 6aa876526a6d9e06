// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hd {

/// The switches and limits pushed from the A/B service, held by the root. The app helper's
/// SDK data sync builds a new record from the current one and hands it to
/// Player::UpdateGameSDKData.
struct GameSdkData {
  bool openMoney = false;
  bool openRate = false;
  int usdBall = 3;
  int feverBall = 30;
  int feverCD = 60;
  int EnlargeCdLimit = 60;
  int ClearCdLimit = 60;
  int LightCdLimit = 10;
  int numberVersion = 10;
  int showSkinStarInterval = 0;
  bool showAddRedeem = false;

  bool operator==(const GameSdkData&) const = default;

  /// The debug-log form: "GameSdkData{openMoney=True" ... "}".
  std::string GetDataStr() const;
};

}  // namespace hd
