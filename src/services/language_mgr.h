// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/s_event_dispatch.h"
#include "platform/ui/g_text_field.h"

namespace hd {

class GComponent;
class GObject;

/// Translates the UI from one table of texts with a column per language.
///
/// The table ("language_config", an array of rows mapping column names to texts) has a
/// "textKey" column with the row's key, or several keys joined by '#', and one column per
/// language key. The "languageName" row names the supported languages (in its column order),
/// the "textFont" row gives each language's font (empty: the UI's initial font).
///
/// The current language is the stored choice ("LanguageMgr_languageKey"), else the device
/// language when the table has it, else English; it is fixed at its first read and changes
/// only through SetCurLanguageKey. A change re-applies the font, refreshes every registered
/// text and sends OnLanguageChange. A missing table leaves texts as they are and the language
/// reads "en" (with an error each time). Main thread only.
class LanguageMgr {
 public:
  static constexpr std::string_view TAG = "LanguagePresenter";
  static constexpr char SPILIT = '#';
  static constexpr std::string_view TextKey = "textKey";
  static constexpr std::string_view LanguageName = "languageName";
  static constexpr std::string_view TextFont = "textFont";
  static constexpr std::string_view SaveKey = "LanguageMgr_languageKey";
  static constexpr std::string_view ConfigFile = "language_config";
  static constexpr std::string_view DefaultLanguageKey = "en";

  enum class EventType : int32_t { OnLanguageChange = 0 };

  class Listener : public SEventDispatch<EventType> {
   public:
    void OnLanguageChange(ObjKey objKey, std::function<void()> callback) {
      Add(objKey, EventType::OnLanguageChange, std::move(callback));
    }
  };

  /// One row of the table: column name → text.
  using Row = std::map<std::string, std::string, std::less<>>;
  /// Reads the JSON text of a table by name; nullopt when there is none.
  using TableSource = std::function<std::optional<std::string>(std::string_view name)>;
  /// The device's language code ("PT", "pt-BR", ...); empty when unknown.
  using SysLanguageSource = std::function<std::string()>;

  /// The UI package's font and text-direction switches, installed by the renderer; every
  /// member may be empty (the UI tree itself knows no fonts or direction).
  struct UIHooks {
    /// The UI package's default font name.
    std::function<std::string()> getDefaultFont;
    /// Makes `font` the default and re-applies it to the text fields that use the default.
    std::function<void(const std::string& font)> setDefaultFont;
    /// Right-to-left layout support on or off.
    std::function<void(bool)> setRightToLeft;
  };

  /// A registered UI object: its row, the language last applied and, for text fields, the
  /// alignment it had when registered.
  struct ConfigItem {
    std::optional<std::string> currentKey;
    const Row* config = nullptr;
    AlignType rawAlign = AlignType::Left;
    std::weak_ptr<GObject> object;  // empty for objects not owned by a shared_ptr
    bool shared = false;
  };

  static LanguageMgr& Instance();
  ~LanguageMgr();
  /// Drops the manager and the injected sources: the next use starts as a fresh process.
  static void Reset();

  /// Where the table comes from; default: "jsonmeta/<name>.json" under the assets root.
  static void SetTableSource(TableSource source);
  /// Where the device language comes from; default: the environment's locale (LANG...).
  static void SetSysLanguageSource(SysLanguageSource source);
  static void SetUIHooks(UIHooks hooks);

  /// Loads the table and the stored choice, once.
  void Init();
  bool hadInit() const { return _hadInit; }

  /// The current language key (see the class comment).
  static const std::string& curLanguageKey();
  /// Switches language. Refused (with an error log) for a key the table does not have.
  static void SetCurLanguageKey(std::string_view key);
  /// Display name of the current language.
  std::string curLanguageName();
  /// The current language is written right to left (its key contains "ar").
  bool IsRTLText();

  /// The text of `textKey` in the current language. True with `result` set when found; when
  /// the row lacks the language, false with `result` the row's English text; otherwise false
  /// with `result` empty (nullopt).
  bool GetTextByKey(std::string_view textKey, std::optional<std::string>& result);
  /// The text alone; empty when there is none.
  std::string GetTextByKey(std::string_view textKey);
  /// What a text field shows for `textKey`: its text, else the key itself.
  std::string TextOrKey(std::string_view textKey);

  /// Registers the translatable parts of a component tree and applies the current language.
  /// With `isMainScene` the tree also gets the font re-applied on font changes.
  ///
  /// Found in the tree: text fields whose text is a key of the table; children named by the
  /// table's dotted keys ("TipSetting.title" names the child at path "title" of a component
  /// named "TipSetting"); loaders whose url is a key; the trees shown by loaders and nested
  /// components. A registered object leaves the registry when it leaves the stage and joins
  /// it again when it comes back.
  static void AddObserver(GComponent* obj, bool isMainScene);
  /// Makes every dialog's content follow the language (a content-ready hook of SDialog). Safe
  /// to call from more than one start-up path: the hook is installed once.
  static void FollowDialogContents();
  /// Applies the current language to every registered UI object.
  void RefreshText();
  /// Applies the current language again to every registered object, also those already
  /// showing it: for texts of the table that were edited in place (the currency re-skin).
  void ReapplyAllText();
  /// Sets one text field from a key: the key's text, else the key itself; a left-aligned
  /// field is right-aligned while the language reads right to left.
  void SetText(GTextField* textField, std::string_view textKey);
  const std::map<const GObject*, ConfigItem>& observerDict() const { return _observerDict; }
  /// The tree registered as the main scene, while it lives.
  GComponent* mainScene() const;

  /// Text key → its row. Rows are shared by the keys of one '#' cell; editing a row's texts
  /// (the currency re-skin does) changes them for every key of the row.
  std::map<std::string, Row*, std::less<>>& languageConfig();
  /// Group name → full keys of that group ("TipSetting.title" is in group "TipSetting").
  const std::map<std::string, std::vector<std::string>, std::less<>>& textKeyList();
  /// Supported languages: key → display name, in the table's column order.
  const std::vector<std::pair<std::string, std::string>>& supportTypes();
  bool IsSupported(std::string_view key);
  /// The row of `key`, or null.
  const Row* FindRow(std::string_view key);

  /// The UI package's default font when Init ran.
  const std::string& InitDefaultFont() const { return _initDefaultFont; }
  /// The font the current language asks for: its "textFont" cell, else InitDefaultFont.
  std::string FontForCurrentLanguage();

  Listener listener;

 private:
  LanguageMgr() = default;

  void LoadTable();
  void RegisterTree(GComponent* component);
  void Register(GObject* object, std::string_view rowKey, const Row* row);
  static LanguageMgr* Existing();
  void Refresh(const GObject* key, ConfigItem& item);
  void ApplyLanguage();
  void ApplyDefaultFont();
  static std::string ReadSysLanguage();

  static inline std::string _languageKey;

  bool _hadInit = false;
  std::string _initDefaultFont;
  std::string _currentFont;
  std::vector<std::unique_ptr<Row>> _rows;
  std::map<std::string, Row*, std::less<>> _languageConfig;
  std::map<std::string, std::vector<std::string>, std::less<>> _textKeyList;
  std::vector<std::pair<std::string, std::string>> _supportTypes;
  std::map<const GObject*, ConfigItem> _observerDict;
  std::vector<const GObject*> _refreshScratch;
  std::weak_ptr<GObject> m_scene;
};

}  // namespace hd
