/*
 * Builds the skin-chip analytics events and hands them to the SDK. The event methods turn their
 * numbers into text and go through Track512, which logs the event when logging is on and then
 * sends it. The keys travel as views and the extra values as a pointer, so the callers keep both
 * in locals until Track512 returns.
 */
#include "skinchip/skin_chip_event_track.h"

#include "framework/util.h"
#include "sdk/sdk_mgr.h"
#include "skinchip/skin_util.h"

namespace hd {

void SkinChipEventTrack::Track512(const std::string& eventName,
                                  std::optional<std::string_view> ebk1,
                                  std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  if (Util::IsLog) {
    std::string line = "Statics512:" + eventName;
    // "null" appears only in the log line; the SDK receives the empty optional itself.
    line.append(" key1=").append(ebk1.value_or("null"));
    line.append(" key2=").append(ebk2.value_or("null"));
    if (expands != nullptr) {
      line.append("arg:");
      for (const auto& [key, value] : *expands)
        line.append("[").append(key).append("=").append(value).append("]");
    }
    Util::LogDebug("SkinChipEventTrack", line);
  }
  SdkMgr::Instance().Statics512(eventName, ebk1, ebk2, expands);
}

void SkinChipEventTrack::ShowSkinRedeem() {
  Track512("skin_redeem", std::nullopt, std::nullopt, nullptr);
}

void SkinChipEventTrack::ShowSkinReward(int32_t type, int32_t gameType) {
  const std::string t = std::to_string(type);
  const std::string g = std::to_string(gameType);
  Track512("skin_show", t, g, nullptr);
}

void SkinChipEventTrack::ShowSuccess(int32_t gameType) {
  const std::string g = std::to_string(gameType);
  Track512("skin_redeem_sus", g, std::nullopt, nullptr);
}

void SkinChipEventTrack::OnSkinChipReward(int64_t skinDataCurCount, int32_t type,
                                          int32_t skinChipId) {
  // Only the chip count is formatted with one decimal; the game and skin numbers go out as plain
  // integers.
  const std::string chips = SkinUtil::ToOneDecimalString(skinDataCurCount);
  const std::string game = std::to_string(type);
  const StaticsMap expands = {{"skin_id", std::to_string(skinChipId)}};
  Track512("get_skin_Fragments", chips, game, &expands);
}

}  // namespace hd
