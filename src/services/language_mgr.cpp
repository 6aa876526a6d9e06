// SPDX-License-Identifier: MIT
#include "services/language_mgr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "framework/s_dialog.h"
#include "framework/util.h"
#include "platform/assets.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_text_input.h"

namespace hd {
namespace {

// Loads the translation table, decides the current language and keeps registered UI objects
// showing its text. Init runs once, on first use, and indexes the rows by key; lookups and
// observers then point into those rows. AddObserver walks a component tree, ties text fields and
// loaders to rows, and refreshes them. A language change saves the key, then switches the font,
// refreshes the objects and emits the event, in that order. Stage events drop an object from the
// registry when it leaves and register it again when it returns.
struct Sources {
  LanguageMgr::TableSource table;
  LanguageMgr::SysLanguageSource sysLanguage;
  LanguageMgr::UIHooks ui;
};

// Kept outside the manager so that sources can be set before an instance exists. The table source
// has to be in place before the first Init, which reads the table once; the other sources are
// looked up at each use.
Sources& Injected() {
  static Sources sources;
  return sources;
}

std::unique_ptr<LanguageMgr>& Slot() {
  static std::unique_ptr<LanguageMgr> instance;
  return instance;
}

std::optional<std::string> ReadAssetTable(std::string_view name) {
  return Assets::ReadText("jsonmeta/" + std::string(name) + ".json");
}

bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "a#b#c" → {"a", "b", "c"}, blanks dropped.
std::vector<std::string_view> SplitKeys(std::string_view cell) {
  std::vector<std::string_view> keys;
  size_t start = 0;
  while (start <= cell.size()) {
    size_t end = cell.find(LanguageMgr::SPILIT, start);
    // The last piece ends at the end of the cell, and start then becomes size + 1, which stops the
    // loop. For "a# b#" the pieces are "a", " b" and "", giving the keys "a" and "b".
    if (end == std::string_view::npos) end = cell.size();
    std::string_view key = cell.substr(start, end - start);
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front()))) {
      key.remove_prefix(1);
    }
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) {
      key.remove_suffix(1);
    }
    if (!key.empty()) keys.push_back(key);
    start = end + 1;
  }
  return keys;
}

}  // namespace

// Owner key of the manager's stage subscriptions: one for every instance, so a manager made
// after Reset can still drop what an earlier one subscribed.
const char kStageOwner = 0;

LanguageMgr* LanguageMgr::Existing() {
  return Slot().get();
}

LanguageMgr::~LanguageMgr() {
  for (auto& [object, item] : _observerDict) {
    // A shared object that has expired is already destroyed, so its address must not be used to
    // unsubscribe.
    if (item.shared && item.object.expired()) continue;
    GObject* live = const_cast<GObject*>(object);
    live->Off(UIEvent::RemovedFromStage, &kStageOwner);
    live->Off(UIEvent::AddedToStage, &kStageOwner);
  }
}

LanguageMgr& LanguageMgr::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new LanguageMgr());
  return *slot;
}

void LanguageMgr::Reset() {
  Slot().reset();
  Injected() = Sources{};
  // _languageKey is static and outlives the instance, so it is cleared by hand; the next Init
  // reads it again from the settings.
  _languageKey.clear();
}

void LanguageMgr::SetTableSource(TableSource source) {
  Injected().table = std::move(source);
}
void LanguageMgr::SetSysLanguageSource(SysLanguageSource source) {
  Injected().sysLanguage = std::move(source);
}
void LanguageMgr::SetUIHooks(UIHooks hooks) {
  Injected().ui = std::move(hooks);
}

void LanguageMgr::Init() {
  if (_hadInit) return;
  // Set before the work starts, so calls that come back to Init while it runs return at once. A
  // table that fails to load is not tried again by this instance.
  _hadInit = true;
  const auto& ui = Injected().ui;
  _initDefaultFont = ui.getDefaultFont ? ui.getDefaultFont() : std::string();
  _currentFont = _initDefaultFont;
  _languageKey = Prefs::Store().GetString(SaveKey, "");
  _languageConfig.clear();
  _textKeyList.clear();
  LoadTable();
}

void LanguageMgr::LoadTable() {
  const std::string file(ConfigFile);
  const auto& source = Injected().table;
  const std::optional<std::string> text = source ? source(ConfigFile) : ReadAssetTable(ConfigFile);
  nlohmann::ordered_json doc;
  // The depth is checked on the raw text, before the parser gets it. Text that is refused, missing
  // or invalid leaves doc without an array, so these cases all end at the check below.
  if (text && JsonDepthProblem(*text)) {
    log::Error(std::string(TAG) + ": the table " + file + " is " + *JsonDepthProblem(*text));
  } else if (text) {
    doc = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      log::Error(std::string(TAG) + ": the table " + file +
                 " is not valid JSON; its text begins: " + text->substr(0, 200));
    }
  }
  if (!doc.is_array() || doc.empty()) {
    log::Error("LanguagePresenter：加载多语言配置失败 file=" + file);
    return;
  }

  // Rows as column → text; cells that are not text are reported and left out.
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& jsonRow = doc[i];
    // Rows are held by pointer so that the addresses stored in _languageConfig stay valid while
    // _rows grows. A row that is not an object still gets an empty entry.
    auto row = std::make_unique<Row>();
    if (!jsonRow.is_object()) {
      log::Error(std::string(TAG) + ": row " + std::to_string(i) + " of " + file +
                 " is not an object: " + jsonRow.dump().substr(0, 200));
      _rows.push_back(std::move(row));
      continue;
    }
    for (const auto& [column, cell] : jsonRow.items()) {
      if (!cell.is_string()) {
        log::Error(std::string(TAG) + ": row " + std::to_string(i) + " column " + column + " of " +
                   file + " is not text: " + cell.dump().substr(0, 200));
        continue;
      }
      row->emplace(column, cell.get<std::string>());
    }
    _rows.push_back(std::move(row));
  }

  // Supported languages from the first "languageName" row, in its column order.
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& jsonRow = doc[i];
    if (!jsonRow.is_object()) continue;
    auto key = jsonRow.find(TextKey);
    if (key == jsonRow.end() || !key->is_string() || key->get<std::string>() != LanguageName) {
      continue;
    }
    // ordered_json keeps the columns as the file has them; a sorted map would lose the order in
    // which languages are listed. The key column is skipped since it is not a language.
    for (const auto& [column, cell] : jsonRow.items()) {
      if (column == TextKey || !cell.is_string()) continue;
      _supportTypes.emplace_back(column, cell.get<std::string>());
    }
    break;
  }
  if (_supportTypes.empty() && Util::IsTestMode) {
    log::Error("LanguagePresenter,初始化supportTypes失败，配置表需要配置languageName行");
  }

  if (Util::DebugLogOn() && !_rows.empty()) {
    for (const auto& [language, name] : _supportTypes) {
      if (!_rows.front()->contains(language)) {
        log::Error("LanguagePresenter配置表file=" + file + ", 缺少语言=" + language);
      }
    }
  }

  for (const auto& row : _rows) {
    auto cell = row->find(TextKey);
    if (cell == row->end() || IsBlank(cell->second)) continue;
    // Font cells may be blank, because FontForCurrentLanguage then falls back to the initial font,
    // so blank ones are not reported below.
    const bool fontRow = cell->second == TextFont;
    for (std::string_view key : SplitKeys(cell->second)) {
      const size_t dot = key.find('.');
      // Splits at the first dot: "main.panel.title" is filed under "main" with the full key, and
      // RegisterTree later takes "panel.title" as the child path. A key such as "main." has no
      // path, so it gets no group but can still be looked up.
      if (dot != std::string_view::npos && dot + 1 < key.size()) {
        _textKeyList[std::string(key.substr(0, dot))].emplace_back(key);
      }
      _languageConfig[std::string(key)] = row.get();  // a later row wins
      if (!Util::IsTestMode || fontRow) continue;
      for (const auto& [language, name] : _supportTypes) {
        auto text = row->find(language);
        if (text == row->end() || IsBlank(text->second)) {
          log::Error("LanguagePresenter,多语言文案没填 key=" + std::string(key) +
                     ", type=" + language);
        }
      }
    }
  }
}

// -- Current language -------------------------------------------------------------------------

std::string LanguageMgr::ReadSysLanguage() {
  const auto& source = Injected().sysLanguage;
  if (source) return source();
  // GNU's LANGUAGE ("ar:pt_BR:en") lists the user's languages by preference: the first one
  // the table has wins.
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      std::string_view entry = rest.substr(0, colon);
      // Cuts region, encoding and modifier. With "ar:pt_BR:en" and a table that has "pt" and "en"
      // but not "ar", the first entry is passed over and "pt_BR" gives "pt".
      entry = entry.substr(0, entry.find_first_of("_.@-"));
      const std::string code = ToLower(std::string(entry));
      if (!IsBlank(code) && Instance().IsSupported(code)) return code;
      rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
  }
  // A desktop's language is its locale: "pt_BR.UTF-8" → "pt". "C" and "POSIX" say nothing.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value == nullptr || *value == '\0') continue;
    std::string_view locale(value);
    locale = locale.substr(0, locale.find_first_of("_.@-"));
    // The first variable with a value decides, even when it names no language: LC_ALL=C with
    // LANG=fr_FR gives an empty result, and the caller then uses the default language.
    if (locale == "C" || locale == "POSIX") return {};
    return std::string(locale);
  }
  return {};
}

const std::string& LanguageMgr::curLanguageKey() {
  static const std::string kDefault(DefaultLanguageKey);
  LanguageMgr& self = Instance();
  self.Init();
  // Without languages nothing can be checked, so the default is returned but neither kept nor
  // saved; the player's stored choice survives a table that failed to load.
  if (self._supportTypes.empty()) {
    log::Error("LanguagePresenter,初始化supportTypes失败，配置表需要配置languageName行");
    return kDefault;
  }
  // A saved key is used only while the table still supports it. Otherwise the choice below
  // replaces it, both in memory and in the settings.
  if (!IsBlank(_languageKey) && self.IsSupported(_languageKey)) return _languageKey;

  const std::string sys = ReadSysLanguage();
  const std::string lower = ToLower(sys);
  const bool useSys = !IsBlank(sys) && self.IsSupported(lower);
  _languageKey = useSys ? lower : std::string(DefaultLanguageKey);
  ISettingsStore& store = Prefs::Store();
  store.SetString(SaveKey, _languageKey);
  store.Flush();
  // Refreshing comes back to this method through IsRTLText. The key is stored beforehand, so with
  // a supported key the nested call returns at the check above.
  self.ApplyLanguage();
  Util::LogDebug(TAG, "GameLanguage First Set --> " + _languageKey,
                 std::string("Type=") + (useSys ? "Use Sys Language" : "Use Default"));
  return _languageKey;
}

void LanguageMgr::SetCurLanguageKey(std::string_view key) {
  LanguageMgr& self = Instance();
  self.Init();
  // On a first run, curLanguageKey itself picks, saves and applies a language, so the comparison
  // is made against a settled value. Asking for the current language saves nothing and emits no
  // event.
  if (key == curLanguageKey()) return;
  if (!self.IsSupported(key)) {
    log::Error("GameLanguage This language is not supported: " + std::string(key));
    return;
  }
  Util::LogDebug(TAG, "GameLanguage change --> " + std::string(key));
  _languageKey = std::string(key);
  ISettingsStore& store = Prefs::Store();
  store.SetString(SaveKey, _languageKey);
  store.Flush();
  self.ApplyLanguage();
}

std::string LanguageMgr::curLanguageName() {
  const std::string& key = curLanguageKey();
  for (const auto& [language, name] : supportTypes()) {
    if (language == key) return name;
  }
  return {};
}

bool LanguageMgr::IsRTLText() {
  // The match is for "ar" anywhere in the lower-cased key, so a key with a region, such as
  // "ar-eg", counts too.
  return ToLower(curLanguageKey()).find("ar") != std::string::npos;
}

void LanguageMgr::ApplyLanguage() {
  // Font and texts are switched before the event goes out, so its listeners see objects already in
  // the new language.
  ApplyDefaultFont();
  RefreshText();
  listener.EmitEvent(EventType::OnLanguageChange);
}

std::string LanguageMgr::FontForCurrentLanguage() {
  if (const Row* fonts = FindRow(TextFont)) {
    // Reads the stored key directly and not through curLanguageKey; ApplyLanguage calls this after
    // the key has been set.
    auto cell = fonts->find(_languageKey);
    if (cell != fonts->end() && !cell->second.empty()) return cell->second;
  }
  return _initDefaultFont;
}

void LanguageMgr::ApplyDefaultFont() {
  const std::string font = FontForCurrentLanguage();
  if (font == _currentFont) return;
  _currentFont = font;
  const auto& ui = Injected().ui;
  if (ui.setDefaultFont) ui.setDefaultFont(font);
  Util::LogDebug(TAG, "LanguageMgr 切换默认字体=" + font);
}

// -- Registered UI objects --------------------------------------------------------------------

void LanguageMgr::AddObserver(GComponent* obj, bool isMainScene) {
  if (obj == nullptr || obj->isDisposed()) return;
  LanguageMgr& self = Instance();
  self.Init();
  self.RegisterTree(obj);
  // Registering only records objects; this pass writes their text. Objects already showing the
  // current language are skipped, so repeated calls cost little.
  self.RefreshText();
  if (isMainScene) self.m_scene = obj->weak_from_this();
}

void LanguageMgr::FollowDialogContents() {
  SDialog::SetContentReadyHook("language",
                               [](SDialog&, GComponent& content) { AddObserver(&content, false); });
}

GComponent* LanguageMgr::mainScene() const {
  // The scene is held weakly, so this gives null once it is destroyed. The returned pointer does
  // not keep it alive.
  auto scene = m_scene.lock();
  return scene ? scene->As<GComponent>() : nullptr;
}

void LanguageMgr::RegisterTree(GComponent* component) {
  if (component == nullptr || component->isDisposed()) return;
  // Children named by the table: "<component name>.<child path>".
  if (auto group = _textKeyList.find(component->name()); group != _textKeyList.end()) {
    for (const std::string& key : group->second) {
      const std::string_view path = std::string_view(key).substr(key.find('.') + 1);
      GObject* child = component->GetChildByPath(path);
      if (child == nullptr || child->As<GTextField>() == nullptr) continue;
      if (const Row* row = FindRow(key)) Register(child, key, row);
    }
  }
  // Copy: registering never changes the tree, but a loader's content may be rebuilt by
  // callbacks that run when objects are registered.
  const std::vector<GObjectPtr> children = component->children();
  for (const GObjectPtr& child : children) {
    // Objects registered by path above keep that row, since their current text might match another
    // one. The same check protects fields that already show a translation, which is no longer a
    // key.
    if (_observerDict.contains(child.get())) continue;
    if (child->As<GTextField>() != nullptr) {
      // The text set in the layout serves as the key here, so it has to be read before the first
      // refresh overwrites it.
      const std::string text = child->text();
      if (const Row* row = FindRow(text)) Register(child.get(), text, row);
    } else if (auto* loader = child->As<GLoader>()) {
      // A loader that shows a component is searched like any other subtree; one that does not may
      // have its URL used as a key, and the row then holds a URL for each language.
      if (GComponent* shown = loader->component()) {
        RegisterTree(shown);
      } else if (const Row* row = FindRow(loader->url())) {
        Register(loader, loader->url(), row);
      }
    } else if (auto* nested = child->As<GComponent>()) {
      RegisterTree(nested);
    }
  }
}

void LanguageMgr::Register(GObject* object, std::string_view rowKey, const Row* row) {
  ConfigItem item;
  item.config = row;
  item.object = object->weak_from_this();
  // An object not owned by a shared_ptr gives a weak pointer that is expired from the start. This
  // flag tells that case from an object that has since been destroyed.
  item.shared = !item.object.expired();
  if (auto* field = object->As<GTextField>()) item.rawAlign = field->align();
  _observerDict[object] = std::move(item);
  // Dropping the old handlers first leaves one of each when an object is registered again.
  object->Off(UIEvent::RemovedFromStage, &kStageOwner);
  object->Off(UIEvent::AddedToStage, &kStageOwner);
  object->On(UIEvent::RemovedFromStage, &kStageOwner, [object] {
    // Existing does not create a manager, so an event that arrives after Reset does nothing here.
    if (LanguageMgr* self = Existing()) self->_observerDict.erase(object);
    Util::LogDebug(TAG, "Add2TestDict Remove From TestDict");
  });
  // Back on the stage: registered again under the same key, and brought up to date.
  object->On(UIEvent::AddedToStage, &kStageOwner, [object, key = std::string(rowKey)] {
    LanguageMgr* self = Existing();
    if (self == nullptr || self->_observerDict.contains(object)) return;
    // The row is found again by the remembered key, because the object's own text may be a
    // translation by now.
    const Row* again = self->FindRow(key);
    if (again == nullptr) return;
    self->Register(object, key, again);
    self->Refresh(object, self->_observerDict[object]);
  });
}

void LanguageMgr::ReapplyAllText() {
  for (auto& [object, item] : _observerDict)
    item.currentKey.reset();
  RefreshText();
}

void LanguageMgr::RefreshText() {
  const auto& ui = Injected().ui;
  if (ui.setRightToLeft) ui.setRightToLeft(IsRTLText());
  // Applying a text may rebuild a loader's content and unregister objects: walk a copy.
  _refreshScratch.clear();
  for (const auto& [object, item] : _observerDict)
    _refreshScratch.push_back(object);
  for (const GObject* object : _refreshScratch) {
    // An earlier step of this loop may have removed the object, so the copied address is looked up
    // again before use.
    auto it = _observerDict.find(object);
    if (it != _observerDict.end()) Refresh(object, it->second);
  }
}

void LanguageMgr::Refresh(const GObject* key, ConfigItem& item) {
  if (item.shared && item.object.expired()) {
    _observerDict.erase(key);
    return;
  }
  GObject* object = const_cast<GObject*>(key);
  const std::string& language = curLanguageKey();
  if (item.currentKey == language) return;
  auto cell = item.config->find(language);
  // A missing column returns before currentKey is set, so the next refresh tries again. An empty
  // cell is marked as done and leaves the object's present text alone.
  if (cell == item.config->end()) return;
  Util::LogDebug(TAG, "RefreshText");
  item.currentKey = language;
  const std::string text = cell->second;  // the row may be edited by callbacks below
  if (text.empty()) return;
  // Inputs are tested before plain text fields so that the translation goes to the prompt and does
  // not replace what the user typed.
  if (auto* input = object->As<GTextInput>()) {
    input->SetPromptText(text);
  } else if (auto* field = object->As<GTextField>()) {
    field->SetText(text);
    // Worked out from the alignment stored at registration and not from the field's present one. A
    // Left field goes Right for "ar" and back to Left for "en"; Center stays as it is.
    field->SetAlign(item.rawAlign == AlignType::Left && IsRTLText() ? AlignType::Right
                                                                    : item.rawAlign);
  } else if (auto* loader = object->As<GLoader>()) {
    loader->SetURL(text);
  }
}

void LanguageMgr::SetText(GTextField* textField, std::string_view textKey) {
  if (textField == nullptr) return;
  // A one-time write: the field is not registered here, so this call alone does not make it follow
  // later language changes.
  textField->SetText(TextOrKey(textKey));
  if (textField->align() == AlignType::Left && IsRTLText()) textField->SetAlign(AlignType::Right);
}

// -- Lookups ----------------------------------------------------------------------------------

std::map<std::string, LanguageMgr::Row*, std::less<>>& LanguageMgr::languageConfig() {
  Init();
  return _languageConfig;
}

const std::map<std::string, std::vector<std::string>, std::less<>>& LanguageMgr::textKeyList() {
  Init();
  return _textKeyList;
}

const std::vector<std::pair<std::string, std::string>>& LanguageMgr::supportTypes() {
  Init();
  return _supportTypes;
}

bool LanguageMgr::IsSupported(std::string_view key) {
  for (const auto& [language, name] : supportTypes()) {
    if (language == key) return true;
  }
  return false;
}

const LanguageMgr::Row* LanguageMgr::FindRow(std::string_view key) {
  auto& config = languageConfig();
  auto it = config.find(key);
  return it == config.end() ? nullptr : it->second;
}

bool LanguageMgr::GetTextByKey(std::string_view textKey, std::optional<std::string>& result) {
  result.reset();
  // A blank key fails without a warning and leaves result empty.
  if (IsBlank(textKey)) return false;
  Init();
  const std::string& language = curLanguageKey();
  if (const Row* row = FindRow(textKey)) {
    auto keys = row->find(TextKey);
    const bool ownsKey = keys != row->end() && keys->second.find(textKey) != std::string::npos;
    auto cell = row->find(language);
    // Success needs the current language's column, even if its cell is empty. Failing that, result
    // may hold the default language's text while the return value is false, so callers must check
    // both. For a row without "fr" while "fr" is current, the one-argument form gives the default
    // text and TextOrKey gives the key.
    if (ownsKey && cell != row->end()) {
      result = cell->second;
      return true;
    }
    if (auto english = row->find(DefaultLanguageKey); english != row->end()) {
      result = english->second;
    }
  }
  if (Util::DebugLogOn()) {
    log::Warn("获取多语言失败 textKey=" + std::string(textKey) + ", 当前语言=" + language +
              ", 使用默认语言，返回结果=" + result.value_or("null"));
  }
  return false;
}

std::string LanguageMgr::GetTextByKey(std::string_view textKey) {
  std::optional<std::string> result;
  GetTextByKey(textKey, result);
  return result.value_or(std::string());
}

std::string LanguageMgr::TextOrKey(std::string_view textKey) {
  std::optional<std::string> result;
  // Dereferencing is valid because a true return comes only after result has been set.
  if (GetTextByKey(textKey, result)) return *result;
  return std::string(textKey);
}

}  // namespace hd
