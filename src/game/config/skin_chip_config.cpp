// SPDX-License-Identifier: MIT
#include "game/config/skin_chip_config.h"

#include <array>

namespace hd {
namespace {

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
    const std::string name = kSkinNames[i];
    SkinChipMeta skin;
    skin.id = id;
    skin.level = rows[i].level;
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
  return const_cast<SkinChipConfig*>(this)->GameList(gameOutType);
}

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

void ReadConfig(const ConfigJson& j, CountWeightItem& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "progress", out.progress, path);
  ReadMember(j, "weight", out.weight, path);
}

void ReadConfig(const ConfigJson& j, SkinChipMeta& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "id", out.id, path);
  ReadMember(j, "level", out.level, path);
  ReadMember(j, "msg", out.msg, path);
  ReadMember(j, "name", out.name, path);
  ReadMember(j, "collectChip", out.collectChip, path);
  ReadMember(j, "icon", out.icon, path);
  ReadMember(j, "card", out.card, path);
  ReadMember(j, "weights", out.weights, path);
}

namespace {

// One place for the game lists' keys, shared by reading and writing.
template <typename Config, typename Fn>
void ForEachGame(Config& config, Fn&& fn) {
  fn("gameML", config.gameML);
  fn("gameFF", config.gameFF);
  fn("gameRB", config.gameRB);
  fn("gameLOL", config.gameLOL);
  fn("gamePM", config.gamePM);
  fn("gameBS", config.gameBS);
  fn("gameLM", config.gameLM);
  fn("gameCC", config.gameCC);
  fn("gameCD", config.gameCD);
}

}  // namespace

void ReadConfig(const ConfigJson& j, SkinChipConfig& out, std::string_view path) {
  configjson::RequireObject(j, path);
  ReadMember(j, "stepList", out.stepList, path);
  ReadMember(j, "rewardCountList", out.rewardCountList, path);
  ReadMember(j, "videoLimitCount", out.videoLimitCount, path);
  ReadMember(j, "allSkinStepList", out.allSkinStepList, path);
  ReadMember(j, "allSkinRewardList", out.allSkinRewardList, path);
  ReadMember(j, "offRatio", out.offRatio, path);
  ReadMember(j, "skinChipDoubled", out.skinChipDoubled, path);
  ReadMember(j, "config", out.config, path);
  ForEachGame(out, [&](const char* key, std::vector<SkinChipMeta>& list) {
    ReadMember(j, key, list, path);
  });
}

ConfigJson WriteConfig(const CountWeightItem& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "progress", v.progress);
  WriteMember(out, "weight", v.weight);
  return out;
}

ConfigJson WriteConfig(const SkinChipMeta& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "id", v.id);
  WriteMember(out, "level", v.level);
  WriteMember(out, "msg", v.msg);
  WriteMember(out, "name", v.name);
  WriteMember(out, "collectChip", v.collectChip);
  WriteMember(out, "icon", v.icon);
  WriteMember(out, "card", v.card);
  WriteMember(out, "weights", v.weights);
  return out;
}

ConfigJson WriteConfig(const SkinChipConfig& v) {
  ConfigJson out = ConfigJson::object();
  WriteMember(out, "stepList", v.stepList);
  WriteMember(out, "rewardCountList", v.rewardCountList);
  WriteMember(out, "videoLimitCount", v.videoLimitCount);
  WriteMember(out, "allSkinStepList", v.allSkinStepList);
  WriteMember(out, "allSkinRewardList", v.allSkinRewardList);
  WriteMember(out, "offRatio", v.offRatio);
  WriteMember(out, "skinChipDoubled", v.skinChipDoubled);
  WriteMember(out, "config", v.config);
  ForEachGame(v, [&](const char* key, const std::vector<SkinChipMeta>& list) {
    WriteMember(out, key, list);
  });
  return out;
}

}  // namespace hd
