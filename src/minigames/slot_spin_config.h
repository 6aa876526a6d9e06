// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hd {

/// The tuning shared by every reel of a slot machine: the symbols of a reel in order, the
/// motion (velocities in UI units of the reel's package per second), the stop schedule, the
/// sounds and the vibrations. Defaults are the game's; a set copies nothing, every reel reads
/// the one config, so it must outlive the reels.
class SlotSpinConfig {
 public:
  /// One symbol of a reel: its id (a SlotWinType value in this game) and icon address.
  struct ItemInfo {
    int32_t id = 0;
    std::string url;
  };

  std::vector<ItemInfo> itemList;
  /// Velocity gained while speeding up (downwards), over `speedUpDuration` seconds.
  float speedUpVelocity = 5000;
  float speedUpDuration = 1;
  /// Velocity change while slowing down, over `speedDownDuration` seconds.
  float speedDownVelocity = -2000;
  float speedDownDuration = 0.5f;
  /// Cruise seconds before a reel stops by itself, plus `stopInterval` per reel index.
  float autoStopTime = 0.5f;
  float stopInterval = 0.5f;
  /// Start delay of reel 0, plus `startInterval` per reel index.
  float startInterval = 0.5f;
  float startDelay = 0.5f;
  /// Sounds (resource paths); empty plays nothing.
  std::string eachBarReadyStopSound;
  std::string eachBarStopSound;
  std::string allBarStopSound;
  /// A long vibration when a reel stops.
  bool isVibrate = true;
  /// A short (rate-limited) vibration each time a symbol wraps to the top.
  bool isSpinTickVibrate = true;

  /// Appends a symbol.
  void AddItem(int32_t id, std::string url);
  /// The icon of symbol `id`: entry id−1 when it has that id, else the first entry with it;
  /// null when no entry has it.
  const std::string* GetItemUrl(int32_t id) const;
};

}  // namespace hd
