/*
 * Builds the built-in skin lists and chip-amount weights, and maps a game number to its list.
 * DefaultSkins takes the rows RowsFor gives for a game code and derives each skin's id, name and
 * asset keys from the row's position. SkinChipConfig uses these results as default member values,
 * so a document that omits a list keeps them.
 */
#include "game/config/skin_chip_config.h"

#include <array>

namespace hd {
namespace {

// The four weights pair with the four entries of the default stepList.
struct SkinRow {
  const char* level;
  double collectChip;
  std::array<int32_t, 4> weights;
};

constexpr SkinRow kS1{"S", 100, {10, 5, 2, 0}};
constexpr SkinRow kS2{"S", 100, {80, 20, 10, 0}};
constexpr SkinRow kSTop{"S", 100, {200, 50, 10, 0}};
constexpr SkinRow kSLm{"S", 100, {100, 20, 10, 0}};
constexpr SkinRow kA75{"A", 75, {5, 2, 1, 0}};
constexpr SkinRow kA50{"A", 50, {2, 2, 1, 0}};
constexpr SkinRow kB50{"B", 50, {2, 2, 1, 0}};

// Skin names are placeholders of our own; partner-game content replaces them per release.
constexpr const char* kSkinNames[] = {"Comet",  "Nova",   "Ember", "Frost",  "Tide",
                                      "Quartz", "Zephyr", "Onyx",  "Meadow", "Dusk"};

// Row order matters: the position sets a skin's id and name, so inserting or moving a row renames
// the skins after it.
std::vector<SkinRow> RowsFor(std::string_view code) {
  if (code == "FF" || code == "BS") {
    return {kS1, kS2, kA75, kB50, kB50, kSTop, kS1, kA75, kB50, kB50};
  }
  if (code == "RB") return {kS1, kS2, kA75, kB50, kB50, kS1, kSTop, kA75, kB50, kB50};
  if (code == "ML" || code == "PM") return {kS2, kS1, kA75, kB50, kB50};
  if (code == "LOL") return {kS1, kS2, kA75, kB50, kB50};
  if (code == "LM") return {kSLm, kS1, kA75, kA50, kB50};
  if (code == "CC" || code == "CD") return {kS1, kS2, kA75, kA50, kB50};
  return {};
}

}  // namespace

// Each row sums to 10 and lines up with rewardCountList. From progress 7500, for example, weight 8
// falls on 10000 and 2 on 5000; the weight shifts to smaller amounts as progress grows.
std::vector<CountWeightItem> SkinChipConfig::DefaultCountWeights() {
  return {
      {0, {10, 0, 0, 0, 0, 0}},   {3000, {7, 2, 1, 0, 0, 0}},  {5000, {4, 4, 2, 0, 0, 0}},
      {6000, {1, 6, 3, 0, 0, 0}}, {6500, {0, 4, 6, 0, 0, 0}},  {7000, {0, 2, 8, 0, 0, 0}},
      {7500, {0, 0, 8, 2, 0, 0}}, {8000, {0, 0, 4, 4, 2, 0}},  {8500, {0, 0, 0, 4, 4, 2}},
      {9000, {0, 0, 0, 0, 5, 5}}, {9500, {0, 0, 0, 0, 0, 10}},
  };
}

std::vector<SkinChipMeta> SkinChipConfig::DefaultSkins(std::string_view gameCode) {
  const std::string code(gameCode);
  const bool hasMsg = code == "FF" || code == "ML" || code == "RB" || code == "BS";
  std::vector<SkinChipMeta> skins;
  const std::vector<SkinRow> rows = RowsFor(gameCode);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t id = static_cast<int32_t>(i) + 1;
    // Names go by position, so a row list must not outgrow the ten names; FF, BS and RB use all
    // ten.
    const std::string name = kSkinNames[i];
    SkinChipMeta skin;
    skin.id = id;
    skin.level = rows[i].level;
    // Other games leave msg unset. The third FF skin gets "skin_desc_FF_3", icon "FF_Ember" and
    // card "CARD_FF_Ember".
    if (hasMsg) skin.msg = "skin_desc_" + code + "_" + std::to_string(id);
    skin.name = name;
    skin.collectChip = rows[i].collectChip;
    skin.icon = code + "_" + name;
    skin.card = "CARD_" + code + "_" + name;
    skin.weights.assign(rows[i].weights.begin(), rows[i].weights.end());
    skins.push_back(std::move(skin));
  }
  return skins;
}

const std::vector<SkinChipMeta>* SkinChipConfig::GameList(int32_t gameOutType) const {
  // The other overload only takes a member's address, so nothing is modified through the cast.
  return const_cast<SkinChipConfig*>(this)->GameList(gameOutType);
}

// The pointer refers to a member of this config and is valid only while the config lives.
std::vector<SkinChipMeta>* SkinChipConfig::GameList(int32_t gameOutType) {
  switch (gameOutType) {
    case 1:
      return &gameML;
    case 2:
      return &gameFF;
    case 3:
      return &gameRB;
    case 4:
      return &gameLOL;
    case 5:
      return &gamePM;
    case 6:
      return &gameBS;
    case 7:
      return &gameLM;
    case 8:
      return &gameCC;
    case 9:
      return &gameCD;
    default:
      return nullptr;
  }
}

}  // namespace hd
