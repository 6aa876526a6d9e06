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

// Each struct's fields, listed once: ReadConfig and WriteConfig (config_json.h) read and
// write them strictly under these names.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgConstValue>
void VisitFields(V&& visit, Self& self) {
  visit("pre_perfect", self.pre_perfect);
  visit("pre_hit", self.pre_hit);
  visit("small_cnt_perfect", self.small_cnt_perfect);
  visit("small_cnt_good", self.small_cnt_good);
  visit("limit_dollar", self.limit_dollar);
  visit("limit_dollar1000", self.limit_dollar1000);
  visit("limit_coin", self.limit_coin);
  visit("mystery_ball_rate", self.mystery_ball_rate);
  visit("perfect_down_limit_dollar", self.perfect_down_limit_dollar);
  visit("perfect_down_limit_dollar1000", self.perfect_down_limit_dollar1000);
  visit("perfect_down_limit_coin", self.perfect_down_limit_coin);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgMysteryWeight>
void VisitFields(V&& visit, Self& self) {
  visit("name", self.name);
  visit("type", self.type);
  visit("weight_1", self.weight_1);
  visit("weight_2", self.weight_2);
  visit("min", self.min);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgMystery>
void VisitFields(V&& visit, Self& self) {
  visit("weight", self.weight);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgBanditWeight>
void VisitFields(V&& visit, Self& self) {
  visit("cnt", self.cnt);
  visit("type", self.type);
  visit("max", self.max);
  visit("weight", self.weight);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgBanditOther>
void VisitFields(V&& visit, Self& self) {
  visit("id", self.id);
  visit("name", self.name);
  visit("type", self.type);
  visit("weight", self.weight);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, CfgBandit>
void VisitFields(V&& visit, Self& self) {
  visit("weight", self.weight);
  visit("weight1000", self.weight1000);
  visit("other", self.other);
  visit("res", self.res);
  visit("rewards", self.rewards);
}

}  // namespace hd
