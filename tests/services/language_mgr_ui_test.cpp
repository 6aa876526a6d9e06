// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_input.h"
#include "services/language_mgr.h"

namespace hd {
namespace {

// Checks that a tree of UI objects handed to AddObserver follows the current language.
// Registration walks the tree and keeps the objects whose path or own content is a key in the
// table; each language change then rewrites their text, prompt or url, and turns left-aligned
// texts for right-to-left languages. Being registered is tied to being on the stage, so the
// fixture puts the content on the UI root before a test registers it.
constexpr const char* kTable = R"([
  {"textKey": "languageName", "en": "English", "pt": "Português", "ar": "العربية"},
  {"textKey": "TodayUsedUp", "en": "No more today", "pt": "Acabou por hoje", "ar": "انتهى اليوم"},
  {"textKey": "txt_close#txt_exit", "en": "Close", "pt": "Fechar", "ar": "إغلاق"},
  {"textKey": "TipSetting.title", "en": "Settings", "pt": "Ajustes", "ar": "الإعدادات"},
  {"textKey": "txt_name_hint", "en": "Your name", "pt": "Seu nome", "ar": "اسمك"},
  {"textKey": "flag_icon", "en": "ui://Common/flag_en", "pt": "ui://Common/flag_pt", "ar": ""},
  {"textKey": "only_english", "en": "Only English"}
])";

// A dialog content on the UI root: a component named "TipSetting" whose "title" is named by
// a dotted key, a nested panel with texts whose texts are keys, an input and a loader.
class LanguageUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever root and manager an earlier test left behind. The sources are installed after
    // Reset, which would discard them.
    GRoot::Destroy();
    LanguageMgr::Reset();
    Prefs::Reset();
    LanguageMgr::SetTableSource([](std::string_view) { return std::string(kTable); });
    LanguageMgr::SetSysLanguageSource([] { return std::string("en"); });
    log::SetSink([](log::Level, std::string_view) {});  // loaders report the made-up urls

    content = std::make_shared<GComponent>();
    content->SetName("TipSetting");
    // The text is deliberately no key, so only the path "TipSetting.title", made of the
    // component's name and the child's, can find the row.
    title = Add<GTextField>(content.get(), "title", "Settings (package text)");
    auto panel = std::make_shared<GComponent>();
    content->AddChild(panel);
    toast = Add<GTextField>(panel.get(), "toast", "TodayUsedUp");
    centred = Add<GTextField>(panel.get(), "exit", "txt_exit");
    centred->SetAlign(AlignType::Center);
    plain = Add<GTextField>(panel.get(), "plain", "not a key");
    input = Add<GTextInput>(panel.get(), "name", "txt_name_hint");
    // The empty text makes Add skip SetText; a loader carries its key in the url, set on the next
    // line.
    flag = Add<GLoader>(panel.get(), "flag", "");
    flag->SetURL("flag_icon");
    GRoot::inst()->AddChild(content);
  }
  void TearDown() override {
    LanguageMgr::Reset();
    GRoot::Destroy();
    log::SetSink({});
  }

  // The parent keeps the child alive, so the returned pointer is valid for as long as the child
  // stays in the tree.
  template <typename T>
  static T* Add(GComponent* parent, const char* name, const char* text) {
    auto child = std::make_shared<T>();
    child->SetName(name);
    if (*text) child->SetText(text);
    parent->AddChild(child);
    return child.get();
  }

  // Shared with the root, so the tree survives being taken off the stage and can be added again.
  std::shared_ptr<GComponent> content;
  GTextField* title = nullptr;
  GTextField* toast = nullptr;
  GTextField* centred = nullptr;
  GTextField* plain = nullptr;
  GTextInput* input = nullptr;
  GLoader* flag = nullptr;
};

TEST_F(LanguageUITest, RegisteredTreeFollowsTheLanguage) {
  LanguageMgr::AddObserver(content.get(), false);
  auto& mgr = LanguageMgr::Instance();
  EXPECT_EQ(mgr.observerDict().size(), 5u);  // title, toast, exit, input, flag
  EXPECT_EQ(title->text(), "Settings");      // by its path, though its text is no key
  EXPECT_EQ(toast->text(), "No more today");
  EXPECT_EQ(centred->text(), "Close");
  EXPECT_EQ(plain->text(), "not a key");
  // The translation goes where each kind of object shows it: the prompt of an input, the url of a
  // loader, the text of a text field.
  EXPECT_EQ(input->promptText(), "Your name");
  EXPECT_EQ(flag->url(), "ui://Common/flag_en");

  // By now the toast reads "No more today", which is no key. The switch works only because the key
  // was remembered at registration, not read from the object again.
  LanguageMgr::SetCurLanguageKey("pt");
  EXPECT_EQ(title->text(), "Ajustes");
  EXPECT_EQ(toast->text(), "Acabou por hoje");
  EXPECT_EQ(centred->text(), "Fechar");
  EXPECT_EQ(input->promptText(), "Seu nome");
  EXPECT_EQ(flag->url(), "ui://Common/flag_pt");
}

TEST_F(LanguageUITest, RightToLeftAlignsLeftTextsRightAndBack) {
  // Passing true also records the content as the main scene.
  LanguageMgr::AddObserver(content.get(), true);
  EXPECT_EQ(LanguageMgr::Instance().mainScene(), content.get());
  LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_EQ(toast->text(), "انتهى اليوم");
  EXPECT_EQ(toast->align(), AlignType::Right);
  EXPECT_EQ(title->align(), AlignType::Right);
  EXPECT_EQ(centred->align(), AlignType::Center);  // only left-aligned texts turn
  EXPECT_EQ(flag->url(), "ui://Common/flag_en") << "an empty cell leaves the object as it was";
  // Going back turns only the texts that had been turned: the centred one was never touched and
  // stays centred.
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(toast->align(), AlignType::Left);
  EXPECT_EQ(title->align(), AlignType::Left);
  EXPECT_EQ(centred->align(), AlignType::Center);
  EXPECT_EQ(toast->text(), "No more today");
}

TEST_F(LanguageUITest, LeavingTheStageUnregistersAndComingBackRegistersAgain) {
  LanguageMgr::AddObserver(content.get(), false);
  auto& mgr = LanguageMgr::Instance();
  GRoot::inst()->RemoveChild(content.get());
  EXPECT_TRUE(mgr.observerDict().empty());
  LanguageMgr::SetCurLanguageKey("pt");
  EXPECT_EQ(toast->text(), "No more today");  // off the stage: untouched
  // The toast still shows English text here, which is no key, yet its row is found again: what was
  // learned at the first registration outlasts the time off the stage.
  GRoot::inst()->AddChild(content);
  EXPECT_EQ(mgr.observerDict().size(), 5u);
  EXPECT_EQ(toast->text(), "Acabou por hoje");  // brought up to date on its return
  EXPECT_EQ(title->text(), "Ajustes");
}

TEST_F(LanguageUITest, SetTextShowsTheKeyWhenTheTableHasNone) {
  auto& mgr = LanguageMgr::Instance();
  // This field was never registered, so SetText translates on its own, for the language current at
  // the time of the call.
  mgr.SetText(plain, "TodayUsedUp");
  EXPECT_EQ(plain->text(), "No more today");
  mgr.SetText(plain, "missing_key");
  EXPECT_EQ(plain->text(), "missing_key");
  LanguageMgr::SetCurLanguageKey("ar");
  mgr.SetText(plain, "txt_close");
  EXPECT_EQ(plain->text(), "إغلاق");
  // SetText applies the alignment rule too, not just the text.
  EXPECT_EQ(plain->align(), AlignType::Right);
  mgr.SetText(nullptr, "txt_close");  // harmless
}

TEST_F(LanguageUITest, DisposedObjectsAndAResetManagerAreSafe) {
  LanguageMgr::AddObserver(content.get(), false);
  LanguageMgr::AddObserver(nullptr, false);
  toast->Dispose();
  // Disposing the toast takes its entry out, which leaves four of the five.
  EXPECT_EQ(LanguageMgr::Instance().observerDict().size(), 4u);
  LanguageMgr::Reset();  // the next manager must not be reached through stale subscriptions
  LanguageMgr::SetTableSource([](std::string_view) { return std::string(kTable); });
  GRoot::inst()->RemoveChild(content.get());
  GRoot::inst()->AddChild(content);
  // Returning to the stage registers nothing with the new manager; content from before a Reset
  // needs a new AddObserver call.
  EXPECT_TRUE(LanguageMgr::Instance().observerDict().empty());
}

}  // namespace
}  // namespace hd
