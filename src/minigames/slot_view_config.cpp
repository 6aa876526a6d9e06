// SPDX-License-Identifier: MIT
#include "minigames/slot_view_config.h"

#include "gameplay/game_presenter.h"

namespace hd {

// Supplies the fixed data behind the slot machine: result names, the shared reel config with its
// ten symbols, and icon lookup through that config. Ball payouts are not stored here but forwarded
// to GamePresenter.
const std::array<std::string_view, 11>& SlotViewConfig::nameList() {
  static const std::array<std::string_view, 11> names = {
      "None",    "Lucky777", "BlueX10", "BlueX25",  "BlueX50", "BlueX100",
      "GoldX10", "GoldX25",  "GoldX50", "GoldX100", "SkinChip"};
  return names;
}

// Built on the first call and kept until the program ends, so reels can hold a pointer to it.
const SlotSpinConfig& SlotViewConfig::config() {
  static const SlotSpinConfig config = [] {
    SlotSpinConfig c;
    c.isSpinTickVibrate = false;
    c.eachBarStopSound = "Sound/老虎机转动音效";
    const char* icons[] = {"ui://Bandit/7",      "ui://Bandit/gb_10",  "ui://Bandit/gb_25",
                           "ui://Bandit/gb_50",  "ui://Bandit/gb_100", "ui://Bandit/yb_10",
                           "ui://Bandit/yb_25",  "ui://Bandit/yb_50",  "ui://Bandit/yb_100",
                           "ui://Bandit/suipian"};
    // Ids start at 1 and follow the array order, so id 1 takes icons[0] and lookups by id hit
    // their entry directly.
    for (int32_t id = 1; id <= 10; ++id)
      c.AddItem(id, icons[id - 1]);
    return c;
  }();
  return config;
}

std::string SlotViewConfig::GetItemUrl(int32_t id) {
  const std::string* url = config().GetItemUrl(id);
  return url != nullptr ? *url : std::string();
}

// The same balls the presenter pays, so the prize shown is the prize paid.
int32_t SlotViewConfig::WinTypeToGoldBall(int32_t winType) {
  return GamePresenter::GoldBallsOf(winType);
}

int32_t SlotViewConfig::WinTypeToBlueBall(int32_t winType) {
  return GamePresenter::BlueBallsOf(winType);
}

}  // namespace hd
