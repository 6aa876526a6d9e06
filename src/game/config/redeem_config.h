// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/config/config_json.h"

namespace hd {

/// One catalogue entry of the redeem goal.
struct RedeemEntry {
  int32_t id = 0;
  int32_t outType = 0;  ///< OutType: 1 gold, 2 whole diamonds, 3 lifetime perfect shots
  int64_t rewardVal = 0;
  int64_t collectTarget = 0;  ///< amount to collect and to spend
  int32_t index = 0;          ///< sort key

  bool operator==(const RedeemEntry&) const = default;
};

/// Display data of one partner game.
struct GameMeta {
  int32_t id = 0;
  std::string name;
  std::string banner;  ///< UI-package URL
  std::string style;   ///< UI-package URL

  bool operator==(const GameMeta&) const = default;
};

/// The "redeemConfig" member of the tuning document. Members a document leaves out keep the
/// built-in values below, which are also the shipped ones.
struct RedeemConfig {
  int64_t guideReward = 10000;
  std::vector<RedeemEntry> redeemList = DefaultRedeemList();
  /// Per partner game (index = RedeemGameType - 1): factor from rewardVal to the shown amount.
  std::vector<double> scales = {45, 100, 68, 140, 60, 16, 150, 100, 10};
  /// Key: decimal RedeemGameType value ("1".."9").
  std::map<std::string, GameMeta> gameList = DefaultGameList();

  static std::vector<RedeemEntry> DefaultRedeemList();
  static std::map<std::string, GameMeta> DefaultGameList();

  bool operator==(const RedeemConfig&) const = default;
};

void ReadConfig(const ConfigJson& j, RedeemEntry& out, std::string_view path);
void ReadConfig(const ConfigJson& j, GameMeta& out, std::string_view path);
void ReadConfig(const ConfigJson& j, RedeemConfig& out, std::string_view path);
ConfigJson WriteConfig(const RedeemEntry& v);
ConfigJson WriteConfig(const GameMeta& v);
ConfigJson WriteConfig(const RedeemConfig& v);

}  // namespace hd
