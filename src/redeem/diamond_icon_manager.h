// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class GObject;
struct Material;
struct PackageItem;

/// The player's main partner game and the currency look that follows from it: for a game of
/// `supportList` every currency picture of a UI tree (Register), every address handed out
/// (GetUrlItem) and the dollar balls' materials (GetMaterial) switch to the game's own
/// version, the replacement named by DiamondIconConfig plus "_" + the game's code. The
/// currency words of the texts are rewritten by DiamondTextReplace. Static, main thread only.
///
/// A replacement whose package item is missing is logged and the default picture stays; a pair
/// whose UI package is not loaded yet waits until a later Register finds it loaded.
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

  // --- the currency look (diamond_icon_swap.cpp) ---
  /// Swaps every currency picture in `obj`'s tree for the icon game's version (nothing while
  /// the default look is used). Returns `obj`.
  static GObject* Register(GObject* obj);
  /// The address to show for `url`: its replacement, or `url` itself (always while the
  /// default look is used or when nothing replaces it).
  static std::string GetUrlItem(std::string_view url);
  /// The material to use for `name`: `name` itself while the default look is used, else
  /// `name` + "_" + the icon game (looked up once and remembered). A missing replacement is
  /// logged and the default is used. Null when neither exists.
  static const Material* GetMaterial(std::string_view name);
  /// The name GetMaterial resolves to, for MeshRenderer::SetMaterialByName: `name` itself or
  /// the remembered replacement (valid for the process; no allocation once resolved).
  static std::string_view GetMaterialName(std::string_view name);
  /// Whether the UI package an address names is loaded (by name, or by its 8-character id).
  static bool IsLoadedPkg(std::string_view url);

  /// The replacement state, built on the first use after the default look went off.
  struct Swapper {
    std::map<const PackageItem*, const PackageItem*> items;
    std::map<std::string, std::string, std::less<>> urlItems;
    std::map<std::string, std::string, std::less<>> materials;
    std::vector<std::pair<std::string, std::string>> delayLoadList;
    std::set<std::string, std::less<>> missingMaterials;
  };
  /// Null until the first use with the default look off.
  static Swapper* instance() { return s_swapper.get(); }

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
  static Swapper& Init();
  static void LoadItemConfig(const std::string& originKey, const std::string& targetKey);
  static void ProcessTree(GObject* obj);
  static void ProcessImage(GObject* obj, const PackageItem* item);
  static void ProcessMovieClip(GObject* obj, const PackageItem* item);
  static void ProcessOther(GObject* obj);
  static inline std::unique_ptr<Swapper> s_swapper;
};

}  // namespace hd
