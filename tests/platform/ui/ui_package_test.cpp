// SPDX-License-Identifier: MIT
#include "platform/ui/ui_package.h"

#include <gtest/gtest.h>

#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_fixture.h"

namespace hd {
namespace {

using UIPackageTest = UIFixture;

// Checks how packages turn into UI objects: addresses are parsed, packages load from text or the
// assets folder, and their items are built by name, id or address. Faulty input has to end in a
// null result or a blank object plus an error line, not in an exception; the fixture collects
// those lines in errors, and the tests match parts of them. Loaded packages and registered classes
// are shared static state, so tests rely on the fixture's reset to start empty, and the bad-input
// loop removes packages itself between cases.
TEST_F(UIPackageTest, ParsesAddressesByNameAndById) {
  struct Case {
    const char* url;
    bool ok;
    const char* pkg;
    const char* item;
    bool byId;
  };
  // With a slash, both parts are names and neither may be empty or hold another slash. Without
  // one, the first eight characters are the package id and the rest the item id: "yrtu2cqej85c8"
  // splits into "yrtu2cqe" and "j85c8", while "short" has too few.
  const Case cases[] = {
      {"ui://Common/BtnYellow", true, "Common", "BtnYellow", false},
      {"ui://Common/金币旋转", true, "Common", "金币旋转", false},
      {"ui://yrtu2cqej85c8", true, "yrtu2cqe", "j85c8", true},
      {"ui://Common/", false, "", "", false},
      {"ui:///Item", false, "", "", false},
      {"ui://A/B/C", false, "", "", false},
      {"ui://short", false, "", "", false},
      {"Common/BtnYellow", false, "", "", false},
      {"", false, "", "", false},
  };
  for (const auto& c : cases) {
    auto parsed = UIPackage::ParseURL(c.url);
    // Stops the test on a mismatch, so the reads through parsed below happen only when it holds a
    // value.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->package, c.pkg) << c.url;
    EXPECT_EQ(parsed->item, c.item) << c.url;
    EXPECT_EQ(parsed->byId, c.byId) << c.url;
  }
}

TEST_F(UIPackageTest, ShippedPackagesLoadCleanAndEveryItemCreates) {
  for (const auto& name : UIPackage::ListPackageFiles()) {
    UIPackage* pkg = UIPackage::AddPackage(name);
    ASSERT_NE(pkg, nullptr) << name;
    // Covers faults found while loading this package. Faults logged while its items are built show
    // up in the check of errors after the loop.
    EXPECT_TRUE(pkg->errors().empty()) << name << ":\n" << AllErrors();
    for (const auto& item : pkg->items()) {
      GObjectPtr obj = UIPackage::CreateObjectFromURL(item->url());
      ASSERT_NE(obj, nullptr) << item->url();
      EXPECT_EQ(obj->resourceURL(), item->url());
    }
  }
  EXPECT_TRUE(errors.empty()) << AllErrors();
  // With no package files found, the loop above would pass without checking anything; these two
  // lines would then fail.
  EXPECT_NE(UIPackage::GetByName("Common"), nullptr);
  EXPECT_NE(UIPackage::GetByName("Loading"), nullptr);
}

TEST_F(UIPackageTest, CreatesByIdAddressAndLoadsPackagesOnFirstUse) {
  // Not loaded yet: the address loads "Common" from the assets folder.
  GObjectPtr btn = UIPackage::CreateObjectFromURL("ui://Common/BtnYellow");
  ASSERT_NE(btn, nullptr);
  EXPECT_NE(btn->As<GButton>(), nullptr);
  // Splits into the package id "cmn00001" and the item id "b1". Common is already loaded by the
  // call above, and the object reports its address in the form with names.
  GObjectPtr byId = UIPackage::CreateObjectFromURL("ui://cmn00001b1");
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->resourceURL(), "ui://Common/BtnYellow");
}

TEST_F(UIPackageTest, ComponentItemsKeepChildrenControllersAndCrossPackageParts) {
  GObjectPtr obj = UIPackage::CreateObject("Loading", "PrivacyDialog");
  ASSERT_NE(obj, nullptr);
  auto* com = obj->As<GComponent>();
  ASSERT_NE(com, nullptr);
  // The path runs through frame into its own children, so it also shows that nested parts were
  // built.
  GObject* close = com->GetChildByPath("frame.closeButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->kind(), ObjectKind::Button);
  EXPECT_EQ(com->GetChildByPath("frame.title")->text(), "Privacy");
  EXPECT_EQ(com->GetChild("btnAgree")->text(), "Agree");
  ASSERT_NE(com->GetController("agree"), nullptr);
  EXPECT_TRUE(com->GetChild("btnExit")->internalVisible());
  // Changing the page hides the button through internalVisible(), the state that combines the
  // object's own flag with outside influences.
  com->GetController("agree")->SetSelectedPage("yes");
  EXPECT_FALSE(com->GetChild("btnExit")->internalVisible());
  EXPECT_TRUE(errors.empty()) << AllErrors();
}

// One faulty package text with the error it must cause.
struct BadPackageCase {
  const char* label;
  const char* text;
  /// Texts every matching error line must contain.
  std::vector<std::string_view> mustContain;
  // False when the text as a whole cannot be used, so AddPackageFromText returns null; true when
  // the fault sits in one item and the rest of the package stays usable.
  bool loads;
};

TEST_F(UIPackageTest, BadInputGivesAnErrorNamingFileItemAndPath) {
  // The first four texts fail as a whole: broken JSON, a top level that is not an object, a number
  // out of range, and no package name. The others load, and their error has to lead to the fault:
  // for "nested path" it names the item Panel, the child path outer.g and the property fill.
  const BadPackageCase cases[] = {
      {"not json", "{\"package\": \"Bad\", \"items\": [", {"bad.json"}, false},
      {"not an object", "[1, 2]", {"bad.json", "top level"}, false},
      // Found by the fuzzer: the parser throws out_of_range for numbers beyond a double.
      {"number too big",
       R"({"package":"Bad","items":[{"name":"x","width":2e7777777777}]})",
       {"bad.json", "out_of_range"},
       false},
      {"no name", "{\"items\": []}", {"bad.json", "'package'"}, false},
      {"unknown kind",
       R"({"package":"Bad","items":[{"name":"Panel","children":[
          {"kind":"frame","name":"box"}]}]})",
       {"bad.json", "item 'Panel'", "'box'", "unknown object kind 'frame'"},
       true},
      {"nested path",
       R"({"package":"Bad","items":[{"name":"Panel","children":[
          {"kind":"component","name":"outer","children":[{"kind":"graph","name":"g","fill":"red"}]}]}]})",
       {"bad.json", "item 'Panel'", "'outer.g'", "'fill'"},
       true},
      {"missing item",
       R"({"package":"Bad","items":[{"name":"Panel","children":[
          {"kind":"button","name":"ok","src":"NoSuchButton"}]}]})",
       {"bad.json", "item 'Panel'", "'ok'", "ui://Bad/NoSuchButton"},
       true},
      {"bad url",
       R"({"package":"Bad","items":[{"name":"Panel","children":[
          {"kind":"loader","name":"pic","url":"ui://Bad"}]}]})",
       {"bad.json", "item 'Panel'", "'pic'", "bad address"},
       true},
      {"unknown item type",
       R"({"package":"Bad","items":[{"name":"Snd","type":"sound"}]})",
       {"bad.json", "item 'Snd'", "unknown item type"},
       true},
      {"gear without controller",
       R"({"package":"Bad","items":[{"name":"Panel","children":[
          {"kind":"graph","name":"g","gears":[{"type":"display","controller":"c9","pages":["a"]}]}]}]})",
       {"bad.json", "'g'", "c9"},
       true},
      {"file outside the package",
       R"({"package":"Bad","items":[{"name":"Pic","type":"image","file":"../../etc/passwd"}]})",
       {"bad.json", "item 'Pic'", "relative path"},
       true},
      {"contains itself",
       R"({"package":"Bad","items":[{"name":"Loop","children":[
          {"kind":"component","name":"again","src":"Loop"}]}]})",
       {"bad.json", "nested too deeply"},
       true},
      {"transition to a missing child",
       R"({"package":"Bad","items":[{"name":"Panel","transitions":[{"name":"come","items":[
          {"prop":"alpha","target":"ghost","to":1}]}]}]})",
       {"bad.json", "transition:come", "ghost"},
       true},
  };
  for (const auto& c : cases) {
    // Lines from the previous case could otherwise satisfy this one, and the texts reuse the
    // package name "Bad".
    errors.clear();
    UIPackage::RemoveAllPackages();
    UIPackage* pkg = UIPackage::AddPackageFromText(c.text, "ui/bad.json");
    EXPECT_EQ(pkg != nullptr, c.loads) << c.label;
    bool found = false;
    // The parts must all occur in one and the same line; spread over several lines they do not
    // count.
    for (const auto& e : errors) {
      bool all = true;
      for (auto p : c.mustContain)
        all = all && e.find(p) != std::string::npos;
      found = found || all;
    }
    // Checked before any item is built, so the error has to come from loading the package.
    EXPECT_TRUE(found) << c.label << ":\n" << AllErrors();
    // The objects may be null or incomplete. An exception would fail the test, and the item that
    // contains itself must come to an end.
    if (pkg) {
      // Whatever could be built still builds; nothing throws.
      for (const auto& item : pkg->items())
        (void)UIPackage::CreateObjectFromItem(*item);
    }
  }
}

TEST_F(UIPackageTest, MissingItemsAndPackagesReturnNullWithAnError) {
  // Common loads on first use here, so the error is about the item and not the package.
  EXPECT_EQ(UIPackage::CreateObject("Common", "NoSuchItem"), nullptr);
  EXPECT_TRUE(AnyErrorContains({"ui://Common/NoSuchItem", "no item"})) << AllErrors();
  EXPECT_EQ(UIPackage::CreateObjectFromURL("ui://NoSuchPackage/X"), nullptr);
  // Errors pile up over the whole test, so each check looks for a text that belongs to its own
  // call.
  EXPECT_TRUE(AnyErrorContains({"NoSuchPackage"})) << AllErrors();
  EXPECT_EQ(UIPackage::CreateObjectFromURL("nonsense"), nullptr);
  EXPECT_TRUE(AnyErrorContains({"nonsense", "not of the form"})) << AllErrors();
  // A package name must not lead out of the assets folder.
  EXPECT_EQ(UIPackage::AddPackage("../etc"), nullptr);
}

TEST_F(UIPackageTest, LoaderWithBadAddressStaysBlank) {
  UIPackage::AddPackage("Common");
  GLoader loader;
  loader.SetURL("ui://Common/Missing");
  EXPECT_EQ(loader.image(), nullptr);
  EXPECT_EQ(loader.content(), nullptr);
  EXPECT_TRUE(AnyErrorContains({"ui://Common/Missing"})) << AllErrors();
  // The same loader is reused, so this also shows that a failed address does not block a later
  // one.
  loader.SetURL("ui://Common/金币旋转");
  ASSERT_NE(loader.image(), nullptr);
  EXPECT_EQ(loader.image()->width, 128);
  loader.SetURL("ui://Common/新通用提示");
  // This item is a component, so the earlier image has to go and component() takes its place.
  EXPECT_EQ(loader.image(), nullptr);
  ASSERT_NE(loader.component(), nullptr);
  EXPECT_EQ(loader.component()->GetChild("title")->text(), "Tip");
}

TEST_F(UIPackageTest, CustomClassesForItems) {
  struct MyLabel : GLabel {
    bool constructed = false;
    // Called while the object is being built. The base version runs first, and the flag records
    // that the override was reached.
    void ConstructExtension() override {
      GLabel::ConstructExtension();
      constructed = true;
    }
  };
  // Has to be registered before the object is created. The registration is static, and the
  // fixture's reset clears it so that other tests get the plain class.
  UIPackage::SetPackageItemExtension("ui://Common/新通用提示",
                                     [] { return std::make_shared<MyLabel>(); });
  GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Common/新通用提示");
  auto* mine = dynamic_cast<MyLabel*>(obj.get());
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->constructed);
  EXPECT_EQ(mine->text(), "Tip");
  // An explicit class wins over the registered one.
  GObjectPtr plain = UIPackage::CreateObjectFromURL("ui://Common/新通用提示",
                                                    [] { return std::make_shared<GLabel>(); });
  EXPECT_EQ(dynamic_cast<MyLabel*>(plain.get()), nullptr);
}

TEST_F(UIPackageTest, TextTemplateVariables) {
  GObjectPtr dlg = UIPackage::CreateObject("Common", "TipDialog");
  auto* msg = dlg->As<GComponent>()->GetChildAs<GTextField>("m_msg");
  ASSERT_NE(msg, nullptr);
  // No variable is set yet, so the default in {count=100} is shown.
  EXPECT_EQ(msg->displayText(), "You got 100 gold!");
  msg->SetVar("count", "2,500");
  EXPECT_EQ(msg->displayText(), "You got 100 gold!") << "applies only at FlushVars";
  msg->FlushVars();
  EXPECT_EQ(msg->displayText(), "You got 2,500 gold!");
  // text() keeps the raw template, so later values can still be filled in.
  EXPECT_EQ(msg->text(), "You got {count=100} gold!");

  const std::map<std::string, std::string, std::less<>> vars{{"a", "1"}};
  struct Case {
    const char* in;
    const char* out;
  };
  // A value from vars wins over the default, so {a=9} gives 1, while {b=2} falls back to 2.
  // Without either, the placeholder stays as written, as does an unclosed brace. An empty name
  // still uses its default, so {=x} gives x.
  for (const Case& c :
       {Case{"{a=9}+{b=2}", "1+2"}, Case{"{a}", "1"}, Case{"{b}", "{b}"},
        Case{"no vars", "no vars"}, Case{"{unclosed", "{unclosed"}, Case{"{=x}", "x"}}) {
    EXPECT_EQ(GTextField::ParseTemplate(c.in, vars), c.out) << c.in;
  }
}

}  // namespace
}  // namespace hd
