#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// The player's main partner game and the currency look that follows from it. This part
/// holds the game choice only; the picture and text swapping is built on top of it.
/// Static, main thread only.
///
/// Stored settings: "SelectMainGameId" (the code the player chose, upper case),
/// "MainPushGameId" (the code derived from the install's ad set at first start) and
/// "MainPushGameOK" ("2" once an ad-set match was found; kept for support, never read).
class DiamondIconManager {
 public:
  static constexpr std::string_view kSelectMainGameIdKey = "SelectMainGameId";
  static constexpr std::string_view kMainPushGameIdKey = "MainPushGameId";
  static constexpr std::string_view kMainPushGameOkKey = "MainPushGameOK";

  /// The codes in the order the ad-set scan tries them; the first is the fallback game.
  static constexpr std::array<std::string_view, 9> gameIdList = {"FF", "RB", "ML", "LOL", "PM",
                                                                 "BS", "LM", "CC", "CD"};

  /// The player's main partner game: the stored choice; else the code derived once (from the
  /// stored "MainPushGameId", "FF" for a player who claimed the newcomer reward before games
  /// could be chosen, else the first code named in the install's ad set, else "FF").
  static std::string mainPushGameId();
  /// The install's ad set names the current main game.
  static bool IsAttributionUser();

  static bool isMainPushGameRB() { return mainPushGameId() == "RB"; }
  static bool isMainPushGameFF() { return mainPushGameId() == "FF"; }
  static bool isMainPushGameML() { return mainPushGameId() == "ML"; }
  static bool isMainPushGameLOL() { return mainPushGameId() == "LOL"; }
  static bool isMainPushGamePM() { return mainPushGameId() == "PM"; }
  static bool isMainPushGameBS() { return mainPushGameId() == "BS"; }
  static bool isMainPushGameLM() { return mainPushGameId() == "LM"; }
  static bool isMainPushGameCC() { return mainPushGameId() == "CC"; }
  static bool isMainPushGameCD() { return mainPushGameId() == "CD"; }

  /// Makes `value` the icon game (lower case) and, with `isSelect`, the player's chosen main
  /// game (stored upper case); recomputes the default-look switch and raises the redeem
  /// presenter's OnChooseGameChanges.
  static void SetGameId(std::string_view value, bool isSelect);
  /// The lower-case icon game.
  static std::string GetGameId() { return gameId; }
  /// True while the default (diamond) look is used; the first read sets the icon game from
  /// the main game.
  static bool useDefaultIcon();

  /// The lower-case word a media source must contain for its ad-set name to be trusted as
  /// naming a partner game (the network whose campaigns carry the code in the ad-set name).
  static void SetAttributionNetworkWord(std::string word) { s_attributionWord = std::move(word); }
  static const std::string& attributionNetworkWord() { return s_attributionWord; }
  static constexpr std::string_view kDefaultAttributionNetworkWord = "brightreach";

  /// Back to the state of a fresh process (tests).
  static void ResetForTesting();

  // State (the names the icon swapping reads).
  static inline std::optional<std::string> _mainPushGameId;
  static inline std::string gameId = "rb";
  static inline bool isInitGameId = false;
  static inline bool _useDefaultIcon = true;
  /// Icon games with their own look.
  static inline std::vector<std::string> supportList = {"rb"};

 private:
  /// The code the ad set names first, or nullopt. With `markFound`, a match stores
  /// "MainPushGameOK" = "2".
  static std::optional<std::string_view> AdSetChoice(bool markFound);

  static inline std::string s_attributionWord{kDefaultAttributionNetworkWord};
};

}  // namespace hd
