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

// Each struct's fields, listed once: ReadConfig and WriteConfig (config_json.h) read and
// write them strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, RedeemEntry>
void VisitFields(V&& visit, Self& self) {
  visit("id", self.id);
  visit("outType", self.outType);
  visit("rewardVal", self.rewardVal);
  visit("collectTarget", self.collectTarget);
  visit("index", self.index);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, GameMeta>
void VisitFields(V&& visit, Self& self) {
  visit("id", self.id);
  visit("name", self.name);
  visit("banner", self.banner);
  visit("style", self.style);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, RedeemConfig>
void VisitFields(V&& visit, Self& self) {
  visit("guideReward", self.guideReward);
  visit("redeemList", self.redeemList);
  visit("scales", self.scales);
  visit("gameList", self.gameList);
}

}  // namespace hd
