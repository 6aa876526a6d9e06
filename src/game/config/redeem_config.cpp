#include "game/config/redeem_config.h"

namespace hd {

std::vector<RedeemEntry> RedeemConfig::DefaultRedeemList() {
  return {
      {1, 2, 100, 100000, 0},
      {2, 1, 200, 2000000, 0},
      {3, 2, 150, 150000, 0},
      {4, 1, 300, 3000000, 0},
  };
}

std::map<std::string, GameMeta> RedeemConfig::DefaultGameList() {
  // Key order 1..9 pairs with these codes (not the RedeemGameType order): the table is
  // looked up by key, so only the pairing matters.
  static constexpr const char* kCodes[] = {"FF", "ML", "RB", "LOL", "PM", "BS", "LM", "CC", "CD"};
  std::map<std::string, GameMeta> games;
  for (int32_t k = 1; k <= 9; ++k) {
    const std::string code = kCodes[k - 1];
    games[std::to_string(k)] =
        GameMeta{k, code, "ui://Redeems/banner-" + code, "ui://Redeems/游戏风格-" + code};
  }
  return games;
}

}  // namespace hd
