// SPDX-License-Identifier: MIT
#pragma once

// The small static tables beside the items table: constants of the scoring ball, the mystery
// reward weights and the bandit (slot machine face) table. Loaded through CfgManager.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/config_json.h"

namespace hd {

struct CfgConstValue {
  static constexpr std::string_view kName = "CfgConstValue";

  float pre_perfect = 0;
  float pre_hit = 0;
  int32_t small_cnt_perfect = 0;
  int32_t small_cnt_good = 0;
  float limit_dollar = 0;
  float limit_dollar1000 = 0;
  int64_t limit_coin = 0;
  float mystery_ball_rate = 0;  ///< chance that a scoring ball brings a mystery ball
  float perfect_down_limit_dollar = 0;
  float perfect_down_limit_dollar1000 = 0;
  int64_t perfect_down_limit_coin = 0;

  static const CfgConstValue& Instance();
  bool operator==(const CfgConstValue&) const = default;
};

/// A mystery reward candidate: item type `type` weighs `weight_1` while the player holds fewer
/// than `min` items of it, `weight_2` afterwards.
struct CfgMysteryWeight {
  std::string name;
  int32_t type = 0;
  float weight_1 = 0;
  float weight_2 = 0;
  int32_t min = 0;

  bool operator==(const CfgMysteryWeight&) const = default;
};

struct CfgMystery {
  static constexpr std::string_view kName = "CfgMystery";

  std::vector<CfgMysteryWeight> weight;

  static const CfgMystery& Instance();
  bool operator==(const CfgMystery&) const = default;
};

struct CfgBanditWeight {
  int32_t cnt = 0;
  int32_t type = 0;
  int32_t max = 0;
  float weight = 0;

  bool operator==(const CfgBanditWeight&) const = default;
};

struct CfgBanditOther {
  int32_t id = 0;
  std::string name;
  int32_t type = 0;
  float weight = 0;

  bool operator==(const CfgBanditOther&) const = default;
};

struct CfgBandit {
  static constexpr std::string_view kName = "CfgBandit";

  std::vector<CfgBanditWeight> weight;
  std::vector<CfgBanditWeight> weight1000;
  std::vector<CfgBanditOther> other;
  std::vector<std::string> res;  ///< icons shown on the slot machine's face
  std::vector<int32_t> rewards;

  static const CfgBandit& Instance();
  bool operator==(const CfgBandit&) const = default;
};

void ReadConfig(const ConfigJson& j, CfgConstValue& out, std::string_view path);
void ReadConfig(const ConfigJson& j, CfgMysteryWeight& out, std::string_view path);
void ReadConfig(const ConfigJson& j, CfgMystery& out, std::string_view path);
void ReadConfig(const ConfigJson& j, CfgBanditWeight& out, std::string_view path);
void ReadConfig(const ConfigJson& j, CfgBanditOther& out, std::string_view path);
void ReadConfig(const ConfigJson& j, CfgBandit& out, std::string_view path);

}  // namespace hd
