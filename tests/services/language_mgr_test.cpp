// SPDX-License-Identifier: MIT
#include "services/language_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/util.h"
#include "game/result_code.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

using ::testing::ElementsAre;

// Drives LanguageMgr from the first choice of a language through lookups, switching and error
// reports. The fixture injects the table and the device language as callbacks, and Reset drops
// both together with the instance, so a test that resets has to install them again before it
// reads. The first read of curLanguageKey settles the language from the stored choice, then the
// device, then English, and saves the result in Prefs. The last test leaves the fixture out in
// order to read the shipped table.
constexpr const char* kTable = R"([
  {"textKey": "languageName", "en": "English", "pt": "Português", "ar": "العربية"},
  {"textKey": "textFont", "en": "", "pt": "", "ar": "DejaVuSans"},
  {"textKey": "TodayUsedUp", "en": "No more today", "pt": "Acabou por hoje", "ar": "انتهى اليوم"},
  {"textKey": "txt_close#txt_exit", "en": "Close", "pt": "Fechar", "ar": "إغلاق"},
  {"textKey": "TipSetting.title#TipSetting.bg.hint#trailing.", "en": "Settings", "pt": "Ajustes", "ar": "الإعدادات"},
  {"textKey": "only_english", "en": "Only English"}
])";

// A fresh manager over a given table, a given device language and a fresh store; errors are
// collected.
class LanguageTest : public ::testing::Test {
 protected:
  // Reset comes first because it puts the default sources back; called after Use and Device it
  // would undo them.
  void SetUp() override {
    LanguageMgr::Reset();
    Prefs::Reset();
    Use(kTable);
    Device("en");
    log::SetSink([this](log::Level level, std::string_view m) {
      if (level == log::Level::Error) errors.emplace_back(m);
    });
  }
  // The sink captures the fixture, so it must be gone before the fixture is. Test mode is a global
  // switch and is cleared here so that it can't leak into the next test, even when an assertion
  // ended this one early.
  void TearDown() override {
    log::SetSink({});
    LanguageMgr::Reset();
    Util::IsTestMode = false;
  }
  // The requested table name is ignored. An empty optional stands for a table that can't be
  // loaded, which is not the same as one with bad text.
  static void Use(std::optional<std::string> table) {
    LanguageMgr::SetTableSource([table](std::string_view) { return table; });
  }
  void Device(std::string code) {
    // Counting the reads lets a test prove that a stored choice kept the device from being asked
    // at all.
    LanguageMgr::SetSysLanguageSource([this, code] {
      ++deviceReads;
      return code;
    });
  }
  // The marker tells "never stored" apart from any language that was stored.
  static std::string Stored() { return Prefs::Store().GetString(LanguageMgr::SaveKey, "<unset>"); }

  std::vector<std::string> errors;
  int deviceReads = 0;
};

struct DeviceCase {
  const char* device;
  const char* expected;
};

TEST_F(LanguageTest, FirstReadStoresTheDeviceLanguageWhenTheTableHasIt) {
  const DeviceCase cases[] = {
      {"PT", "pt"}, {"pt", "pt"}, {"fr", "en"}, {"", "en"}, {"  ", "en"}, {"AR", "ar"},
  };
  // Each case is a first start of its own: without the two resets the language chosen for the
  // previous case would win. The English fallback is stored just like a match, so "fr" leaves "en"
  // in the store.
  for (const auto& c : cases) {
    LanguageMgr::Reset();
    Prefs::Reset();
    Use(kTable);
    Device(c.device);
    EXPECT_EQ(LanguageMgr::curLanguageKey(), c.expected) << c.device;
    EXPECT_EQ(Stored(), c.expected) << c.device;
  }
}

/// Sets the locale variables for one case and puts the process's own back afterwards.
class LocaleEnv {
 public:
  // All the variables are cleared before the case's own are set, so an LC_ALL or LC_MESSAGES from
  // the machine running the tests can't decide the result. A null argument leaves its variable
  // unset, while "" sets it to empty.
  LocaleEnv(const char* language, const char* lang) {
    for (const char* var : kVars) {
      const char* old = std::getenv(var);
      // Copied into a string at once, since the pointer from getenv may not survive the changes
      // that follow.
      _saved.emplace_back(old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(var);
    }
    if (language != nullptr) setenv("LANGUAGE", language, 1);
    if (lang != nullptr) setenv("LANG", lang, 1);
  }
  ~LocaleEnv() {
    for (size_t i = 0; i < std::size(kVars); ++i) {
      // A variable that was unset before is removed again, not set to an empty string.
      if (_saved[i]) {
        setenv(kVars[i], _saved[i]->c_str(), 1);
      } else {
        unsetenv(kVars[i]);
      }
    }
  }

 private:
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Runs parallel to kVars: entry i belongs to variable i, and an empty optional means it was not
  // set.
  std::vector<std::optional<std::string>> _saved;
};

TEST_F(LanguageTest, FirstStartFollowsLanguageThenTheLocale) {
  struct Case {
    const char* language;
    const char* lang;
    const char* expected;
  };
  // Only the language part of a locale is matched: "pt_BR" and "pt_PT.UTF-8" both find the "pt"
  // column. "C" matches no column and ends at English.
  const Case cases[] = {
      {"ar:en", "pt_BR.UTF-8", "ar"},     // LANGUAGE comes first
      {"fr:pt_BR", "en_US.UTF-8", "pt"},  // its first language the table has
      {"fr:de", "pt_PT.UTF-8", "pt"},     // none: the locale
      {"", "pt_PT.UTF-8", "pt"},         {nullptr, "C", "en"}, {nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    // Lives for one round of the loop, so the real environment is back before the next case saves
    // it.
    LocaleEnv env(c.language, c.lang);
    LanguageMgr::Reset();  // the default device source: the environment
    Prefs::Reset();
    Use(kTable);
    EXPECT_EQ(LanguageMgr::curLanguageKey(), c.expected)
        << (c.language ? c.language : "-") << " / " << (c.lang ? c.lang : "-");
  }
}

TEST_F(LanguageTest, StoredChoiceWinsUntilItsColumnDisappears) {
  // Written straight to the store before the first read, as an earlier run would have left it.
  Prefs::Store().SetString(LanguageMgr::SaveKey, "ar");
  Device("pt");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "ar");
  EXPECT_EQ(deviceReads, 0);

  // Next run: the "ar" column was removed from the table.
  LanguageMgr::Reset();
  Use(R"([{"textKey": "languageName", "en": "English", "pt": "Português"}])");
  Device("pt");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "pt");
  EXPECT_EQ(Stored(), "pt");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "pt");  // fixed from then on
  // The counter belongs to the fixture and survives Reset. It went from 0 to 1 when the stored
  // "ar" proved useless, and the repeated read did not ask the device again.
  EXPECT_EQ(deviceReads, 1);
}

TEST_F(LanguageTest, SupportedLanguagesKeepTheTableOrder) {
  auto& mgr = LanguageMgr::Instance();
  ASSERT_EQ(mgr.supportTypes().size(), 3u);
  EXPECT_EQ(mgr.supportTypes()[0], (std::pair<std::string, std::string>{"en", "English"}));
  EXPECT_EQ(mgr.supportTypes()[1].first, "pt");
  EXPECT_EQ(mgr.supportTypes()[2].first, "ar");
  // Still in time although the table has been loaded already: the device is not asked until the
  // current language is first read.
  Device("PT");
  EXPECT_EQ(mgr.curLanguageName(), "Português");
}

TEST_F(LanguageTest, HashJoinedKeysShareOneRow) {
  auto& mgr = LanguageMgr::Instance();
  // Needed for the next check to mean something, since two missing rows would compare equal as
  // well.
  ASSERT_NE(mgr.FindRow("txt_close"), nullptr);
  EXPECT_EQ(mgr.FindRow("txt_close"), mgr.FindRow("txt_exit"));
  EXPECT_EQ(mgr.GetTextByKey("txt_exit"), "Close");
  LanguageMgr::SetCurLanguageKey("pt");
  EXPECT_EQ(mgr.GetTextByKey("txt_close"), "Fechar");
  EXPECT_EQ(mgr.GetTextByKey("txt_exit"), "Fechar");
  // Editing a row's text (as the currency re-skin does) reaches every key of the row.
  (*mgr.languageConfig()["txt_close"])["pt"] = "Sair";
  EXPECT_EQ(mgr.GetTextByKey("txt_exit"), "Sair");
}

TEST_F(LanguageTest, DottedKeysFormGroups) {
  auto& mgr = LanguageMgr::Instance();
  const auto& groups = mgr.textKeyList();
  ASSERT_TRUE(groups.contains("TipSetting"));
  // The group is the part before the first dot, so "TipSetting.bg.hint" belongs to "TipSetting"
  // and not to "TipSetting.bg". Members keep the order of the keys in the table.
  EXPECT_THAT(groups.at("TipSetting"), ElementsAre("TipSetting.title", "TipSetting.bg.hint"));
  EXPECT_FALSE(groups.contains("trailing"));  // a dot at the end makes no group
  EXPECT_NE(mgr.FindRow("trailing."), nullptr);
}

TEST_F(LanguageTest, LookupsFallBackAsDescribed) {
  auto& mgr = LanguageMgr::Instance();
  LanguageMgr::SetCurLanguageKey("pt");
  std::optional<std::string> result;
  EXPECT_TRUE(mgr.GetTextByKey("TodayUsedUp", result));
  EXPECT_EQ(result, "Acabou por hoje");
  // The return value says whether the current language had the text, not whether the result was
  // filled: here it is false and the result still holds the English text.
  EXPECT_FALSE(mgr.GetTextByKey("only_english", result));  // row without the language
  EXPECT_EQ(result, "Only English");
  EXPECT_FALSE(mgr.GetTextByKey("no_such_key", result));
  // A miss clears the result; the "Only English" left by the previous lookup must not show
  // through.
  EXPECT_FALSE(result.has_value());
  EXPECT_FALSE(mgr.GetTextByKey("  ", result));
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(mgr.TextOrKey("no_such_key"), "no_such_key");
  EXPECT_EQ(mgr.TextOrKey("TodayUsedUp"), "Acabou por hoje");
}

TEST_F(LanguageTest, SwitchingAppliesFontDirectionAndTellsListeners) {
  std::vector<std::string> fonts;
  std::vector<bool> rtl;
  // The hooks in order: supply the default font name, apply a font, apply the text direction.
  LanguageMgr::SetUIHooks({[] { return std::string("Display"); },
                           [&](const std::string& font) { fonts.push_back(font); },
                           [&](bool on) { rtl.push_back(on); }});
  auto& mgr = LanguageMgr::Instance();
  int changes = 0;
  mgr.listener.OnLanguageChange(this, [&] { ++changes; });
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");  // first read applies once
  EXPECT_EQ(changes, 1);

  LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_TRUE(mgr.IsRTLText());
  EXPECT_EQ(Stored(), "ar");
  LanguageMgr::SetCurLanguageKey("ar");  // same key: nothing
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_FALSE(mgr.IsRTLText());
  EXPECT_EQ(changes, 3);
  // Three languages were applied, but only two fonts. English has an empty textFont cell and means
  // the default "Display", so the first read has nothing to change, Arabic brings its own font and
  // the return to English restores the default. The direction is passed on each time.
  EXPECT_THAT(fonts, ElementsAre("DejaVuSans", "Display"));
  EXPECT_THAT(rtl, ElementsAre(false, true, false));

  LanguageMgr::SetCurLanguageKey("xx");
  EXPECT_THAT(errors, ElementsAre("GameLanguage This language is not supported: xx"));
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  EXPECT_EQ(changes, 3);
}

TEST_F(LanguageTest, MissingTableReadsEnglishWithAnErrorEachTime) {
  Use(std::nullopt);
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  // The English used in an emergency is not stored, so a later start with a readable table can
  // still choose by the device.
  EXPECT_EQ(Stored(), "<unset>");
  // The first read reports the failed load and the missing languageName row; the second reports
  // only the missing row again, which makes three.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "LanguagePresenter：加载多语言配置失败 file=language_config");
  EXPECT_EQ(errors[1], "LanguagePresenter,初始化supportTypes失败，配置表需要配置languageName行");
  EXPECT_EQ(errors[2], errors[1]);
  EXPECT_EQ(LanguageMgr::Instance().GetTextByKey("TodayUsedUp"), "");
}

TEST_F(LanguageTest, BrokenTableIsReportedWithItsText) {
  // The closing bracket is missing, so parsing fails as a whole.
  Use(R"([{"textKey": "languageName", "en": "English"}, {"textKey": 7, "en": 8}, 3)");
  LanguageMgr::Instance().Init();
  ASSERT_GE(errors.size(), 2u);
  EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("languageName"), std::string::npos) << "keeps the bad text";
  errors.clear();

  LanguageMgr::Reset();
  // Now the array is complete, and only the bad entries are dropped: the languageName row beside
  // them still gives the manager its English.
  Use(R"([{"textKey": "languageName", "en": "English"}, {"textKey": 7, "en": "x"}, 3])");
  LanguageMgr::Instance().Init();
  EXPECT_EQ(errors.size(), 2u);  // the number cell and the number row
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
}

TEST_F(LanguageTest, TestModeReportsMissingTexts) {
  Util::IsTestMode = true;
  LanguageMgr::Instance().Init();
  // The empty textFont cells for en and pt are not reported, because an empty font is a valid
  // value.
  EXPECT_THAT(errors, ElementsAre("LanguagePresenter,多语言文案没填 key=only_english, type=pt",
                                  "LanguagePresenter,多语言文案没填 key=only_english, type=ar"));
}

TEST(ShippedLanguageTable, EveryRowIsCompleteInEverySupportedLanguage) {
  LanguageMgr::Reset();
  auto& mgr = LanguageMgr::Instance();
  std::vector<std::string> languages;
  for (const auto& [key, name] : mgr.supportTypes())
    languages.push_back(key);
  EXPECT_THAT(languages, ElementsAre("en", "pt", "es", "ru", "ar"));
  ASSERT_NE(mgr.FindRow(LanguageMgr::TextFont), nullptr);
  for (const auto& [key, row] : mgr.languageConfig()) {
    // An empty cell is allowed here: it selects the default font.
    if (key == LanguageMgr::TextFont) continue;
    for (const auto& language : languages) {
      auto cell = row->find(language);
      EXPECT_TRUE(cell != row->end() && !cell->second.empty()) << key << " / " << language;
    }
  }
  // Every result code the toasts show by name.
  for (int32_t i = 0; i <= static_cast<int32_t>(ResultCode::TargetNotReached); ++i) {
    const char* code = ResultCodeName(static_cast<ResultCode>(i));
    EXPECT_NE(mgr.FindRow(code), nullptr) << code;
  }
  LanguageMgr::Reset();
}

}  // namespace
}  // namespace hd
