#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk_types.h"

namespace hd {

/// The skin-chip analytics events, all on channel 512 through the SDK. Static, main thread
/// only.
class SkinChipEventTrack {
 public:
  /// Logs the event under "SkinChipEventTrack" (debug logging on) and sends it.
  static void Track512(const std::string& eventName, std::optional<std::string_view> ebk1,
                       std::optional<std::string_view> ebk2, const StaticsMap* expands);
  static void ShowSkinRedeem();
  static void ShowSkinReward(int32_t type, int32_t gameType);
  static void ShowSuccess(int32_t gameType);
  /// "get_skin_Fragments": chips now held (one decimal), the game value, "skin_id".
  static void OnSkinChipReward(int64_t skinDataCurCount, int32_t type, int32_t skinChipId);
};

}  // namespace hd
