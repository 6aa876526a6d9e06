#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/config_json.h"

namespace hd {

/// A row of chip-amount weights: used from `progress` (1/10000) upward.
struct CountWeightItem {
  double progress = 0;
  std::vector<int32_t> weight;  ///< one per entry of SkinChipConfig::rewardCountList

  bool operator==(const CountWeightItem&) const = default;
};

/// One skin of a partner game.
struct SkinChipMeta {
  int32_t id = 0;                  ///< position in its game's list, from 1
  std::string level;               ///< "S", "A" or "B"
  std::optional<std::string> msg;  ///< localization key of the description
  std::string name;
  double collectChip = 0;  ///< chips needed
  std::string icon;
  std::string card;
  std::vector<int32_t> weights;  ///< one per entry of SkinChipConfig::stepList

  /// The target in 1/10000 chips.
  int64_t maxVal() const { return static_cast<int64_t>(collectChip * 10000); }

  bool operator==(const SkinChipMeta&) const = default;
};

/// The "skinChip" member of the tuning document. Members a document leaves out keep the
/// built-in values below, which are also the shipped ones.
struct SkinChipConfig {
  std::vector<int64_t> stepList = {0, 5000, 8000, 9000};
  std::vector<int64_t> rewardCountList = {30000, 20000, 10000, 5000, 2000, 1000};
  int32_t videoLimitCount = 5;
  std::vector<int64_t> allSkinStepList = {0, 5000, 8000, 9000};
  std::vector<double> allSkinRewardList = {0.3, 0.25, 0.2, 0};
  int64_t offRatio = 9000;
  int64_t skinChipDoubled = 5000;
  std::vector<CountWeightItem> config = DefaultCountWeights();
  std::vector<SkinChipMeta> gameML = DefaultSkins("ML");
  std::vector<SkinChipMeta> gameFF = DefaultSkins("FF");
  std::vector<SkinChipMeta> gameRB = DefaultSkins("RB");
  std::vector<SkinChipMeta> gameLOL = DefaultSkins("LOL");
  std::vector<SkinChipMeta> gamePM = DefaultSkins("PM");
  std::vector<SkinChipMeta> gameBS = DefaultSkins("BS");
  std::vector<SkinChipMeta> gameLM = DefaultSkins("LM");
  std::vector<SkinChipMeta> gameCC = DefaultSkins("CC");
  std::vector<SkinChipMeta> gameCD = DefaultSkins("CD");

  /// The skins of a partner game by GameOutType value (1..9); nullptr for any other value.
  const std::vector<SkinChipMeta>* GameList(int32_t gameOutType) const;
  std::vector<SkinChipMeta>* GameList(int32_t gameOutType);

  static std::vector<CountWeightItem> DefaultCountWeights();
  /// The built-in skins of a partner game by its code ("FF"); empty for an unknown code.
  static std::vector<SkinChipMeta> DefaultSkins(std::string_view gameCode);

  bool operator==(const SkinChipConfig&) const = default;
};

// Each struct's fields, listed once: ReadConfig and WriteConfig (config_json.h) read and
// write them strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CountWeightItem>
void VisitFields(V&& visit, Self& self) {
  visit("progress", self.progress);
  visit("weight", self.weight);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, SkinChipMeta>
void VisitFields(V&& visit, Self& self) {
  visit("id", self.id);
  visit("level", self.level);
  visit("msg", self.msg);
  visit("name", self.name);
  visit("collectChip", self.collectChip);
  visit("icon", self.icon);
  visit("card", self.card);
  visit("weights", self.weights);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, SkinChipConfig>
void VisitFields(V&& visit, Self& self) {
  visit("stepList", self.stepList);
  visit("rewardCountList", self.rewardCountList);
  visit("videoLimitCount", self.videoLimitCount);
  visit("allSkinStepList", self.allSkinStepList);
  visit("allSkinRewardList", self.allSkinRewardList);
  visit("offRatio", self.offRatio);
  visit("skinChipDoubled", self.skinChipDoubled);
  visit("config", self.config);
  visit("gameML", self.gameML);
  visit("gameFF", self.gameFF);
  visit("gameRB", self.gameRB);
  visit("gameLOL", self.gameLOL);
  visit("gamePM", self.gamePM);
  visit("gameBS", self.gameBS);
  visit("gameLM", self.gameLM);
  visit("gameCC", self.gameCC);
  visit("gameCD", self.gameCD);
}

}  // namespace hd
