// The currency look by region: with main game "RB" pictures, ball materials and texts switch
// to the token form; with any other game everything stays as authored.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/s_dialog.h"
#include "framework/s_dialog_manager.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "platform/settings_store.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_image.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/diamond_text_replace.h"
#include "services/language_mgr.h"
#include "ui/scene_probe.h"
#include "ui/ui_fixture.h"

namespace hd::testing {
namespace {

// One run of the suite: the main game stored before start-up, and whether the token look is
// expected for it. The tests choose each expected value by the flag, so both looks are checked by
// the same lines.
struct RegionCase {
  const char* mainGame;
  bool tokens;
};

class RegionLookTest : public UiFixture, public ::testing::WithParamInterface<RegionCase> {
 protected:
  // The choice is stored before EnterMainScene because start-up has to find it there, as it would
  // after an earlier run. A failed ASSERT in SetUp also keeps the test body from running without a
  // HUD.
  void SetUp() override {
    UiFixture::SetUp();
    // The player chose this main game on an earlier run.
    Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, GetParam().mainGame);
    EnterMainScene();
    ASSERT_NE(hud(), nullptr);
  }
  static std::string ImageOf(std::string_view path) {
    GObject* obj = At(path);
    auto* img = obj != nullptr ? obj->As<GImage>() : nullptr;
    return img != nullptr && img->image() ? img->image()->url : std::string("<none>");
  }
};

TEST_P(RegionLookTest, PicturesMaterialsAndTextsFollowTheMainGame) {
  const bool tokens = GetParam().tokens;
  // The default icons are the authored ones, so this flag is the opposite of tokens.
  EXPECT_EQ(DiamondIconManager::useDefaultIcon(), !tokens);

  // Pictures on the HUD and the addresses handed out.
  EXPECT_EQ(ImageOf("Main.topBar.BtnDollar.n888"),
            tokens ? "ui://diamond_icon/ico_usd_rb" : "ui://Main/美元币");
  EXPECT_EQ(ImageOf("Main.TxtDollar.icon"),
            tokens ? "ui://diamond_icon/ico_usd_rb" : "ui://Main/球美元2");
  // The same mapping asked for directly, as code that sets a picture by address would do, without
  // going through an object on the HUD.
  EXPECT_EQ(DiamondIconManager::GetUrlItem("ui://Main/美元币"),
            tokens ? "ui://diamond_icon/ico_usd_rb" : "ui://Main/美元币");
  EXPECT_EQ(DiamondIconManager::GetUrlItem("ui://Common/美元旋转"),
            tokens ? "ui://diamond_icon/钻石旋转_rb" : "ui://Common/美元旋转");
  // An address with no replacement comes back unchanged under either main game.
  EXPECT_EQ(DiamondIconManager::GetUrlItem("ui://Main/not_a_currency"), "ui://Main/not_a_currency");

  // Ball materials: the waiting ball turned into a dollar ball.
  BasketManager* shooter = BasketManager::Instance();
  ASSERT_NE(shooter, nullptr);
  // The order matters: gift balls are cleared first, then the count of 5 brings up a waiting ball,
  // and only then is there a ball to turn into a dollar ball.
  Player::game->ClearGiftBasketBall();
  Player::game->SetBasketBallCnt(5);  // a waiting ball appears
  shooter->SetIsDollarBasketball(-1);
  EXPECT_EQ(WaitingBallMaterial(), tokens ? "Main/basketball_dollar_rb" : "Main/basketball_dollar");
  const std::string dropBall(DiamondIconManager::GetMaterialName("Main/qiu_dimon"));
  EXPECT_EQ(dropBall, tokens ? "Main/qiu_dimon_rb" : "Main/qiu_dimon");
  // A mapped name is of use only if the material is really there, so the result is looked up as
  // well as compared.
  EXPECT_TRUE(MaterialExists(dropBall));

  // Texts: the table itself and what the HUD shows.
  LanguageMgr& languages = LanguageMgr::Instance();
  // The caption shows that the changed text reached the HUD; the row checks below look at the
  // table behind it.
  EXPECT_EQ(Shown("Main.TxtDollar.caption"), tokens ? "token balls" : "diamond balls");
  const LanguageMgr::Row* row = languages.FindRow("NotEnoughDiamond");
  ASSERT_NE(row, nullptr);
  // The whole text is compared, so the words around the currency word must stay as they were:
  // "diamonds" turns into "token" and "Not enough" is kept.
  EXPECT_EQ(row->at("en"), tokens ? "Not enough token" : "Not enough diamonds");
  EXPECT_EQ(row->at("pt"), tokens ? "Token insuficientes" : "Diamantes insuficientes");
  EXPECT_EQ(row->at("es"),
            tokens ? "No tienes suficientes token" : "No tienes suficientes diamantes");
  EXPECT_EQ(languages.FindRow("txt_diamond")->at("ru"), tokens ? "жетон" : "Алмазы");
}

/// A dialog showing the HUD's own item, so its currency pictures can be compared.
class HudPictureDialog : public SDialog {
 public:
  // Uses the component the HUD is built from, so the dialog's copy has the same
  // topBar.BtnDollar.n888 picture inside.
  void OnInit() override { SetContentWith("Main", "Main"); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

// Both start-up paths install a content hook for dialogs (the root's language, the screens'
// currency pictures); neither may drop the other's.
TEST_P(RegionLookTest, ADialogOpenedAfterStartUpShowsTheMainGamesPictures) {
  auto* dialog = SDialogManager::instance().OpenDialog<HudPictureDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->contentPane(), nullptr);
  // The path starts at the dialog's own content. ImageOf searches from the UI root, where
  // "Main.topBar.BtnDollar.n888" is the HUD's picture and not this one.
  GObject* icon = dialog->contentPane()->GetChildByPath("topBar.BtnDollar.n888");
  auto* img = icon != nullptr ? icon->As<GImage>() : nullptr;
  ASSERT_NE(img, nullptr);
  // Checked on its own because the next line reads through the image.
  ASSERT_TRUE(img->image());
  EXPECT_EQ(img->image()->url,
            GetParam().tokens ? "ui://diamond_icon/ico_usd_rb" : "ui://Main/美元币");
}

// The executable's order: the screens install their hooks with the loading screen, then the
// root initialises.
TEST_F(UiFixture, ADialogOnTheLoadingScreenShowsTheMainGamesPictures) {
  // Stored before StartApp, so the choice is already there when the screens install their hooks.
  Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, "RB");
  StartApp();
  Advance(0.5);
  // Makes sure the root has initialised by now, so the dialog below opens after both hooks were
  // put in place.
  ASSERT_TRUE(Player::Instance().isInitValid());
  auto* dialog = SDialogManager::instance().OpenDialog<HudPictureDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->contentPane(), nullptr);
  GObject* icon = dialog->contentPane()->GetChildByPath("topBar.BtnDollar.n888");
  auto* img = icon != nullptr ? icon->As<GImage>() : nullptr;
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->image());
  EXPECT_EQ(img->image()->url, "ui://diamond_icon/ico_usd_rb");
}

// The main game becomes the end of the test name, such as "RB", so each added case needs its own
// name made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MainGames, RegionLookTest,
                         ::testing::Values(RegionCase{"RB", true}, RegionCase{"FF", false}),
                         [](const auto& info) { return std::string(info.param.mainGame); });

TEST_F(UiFixture, ASwappedPictureKeepsItsWidthAndTakesTheNewAspect) {
  Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, "RB");
  // No scene is started here; the package is loaded by hand so that the picture can be found by
  // its address.
  UIPackage::AddPackage("Main");
  auto holder = std::make_shared<GComponent>();
  auto img = std::make_shared<GImage>();
  const PackageItem* item = UIPackage::FindItemByURL("ui://Main/img_pop_dollar");
  ASSERT_NE(item, nullptr);
  img->SetImage(item->image);
  // 80 by 60 is a 4:3 box, the shape that the aspect check below compares with.
  img->SetSize(80, 60);
  holder->AddChild(img);
  // The image has to be in the holder with its picture set before this call, because Register is
  // what swaps the pictures it finds below the holder.
  DiamondIconManager::Register(holder.get());
  const PackageItem* rep = UIPackage::FindItemByURL("ui://diamond_icon/ico_reward_rb");
  ASSERT_NE(rep, nullptr);
  // width * 3 == height * 4 would mean the replacement is 4:3 too. The height would then stay 60
  // and the test could not tell a recomputed height from an untouched one.
  ASSERT_NE(rep->width * 3, rep->height * 4) << "the test needs a different aspect";
  EXPECT_EQ(img->image()->url, "ui://diamond_icon/ico_reward_rb");
  EXPECT_FLOAT_EQ(img->width(), 80);
  // The width stays at 80 and the height follows the new picture: a square one, for example, would
  // end up 80 by 80.
  EXPECT_FLOAT_EQ(img->height(), 80 * rep->height / rep->width);
}

TEST_F(UiFixture, APairWaitsUntilItsPackageIsLoaded) {
  Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, "RB");
  auto holder = std::make_shared<GComponent>();
  // The holder is empty, so nothing can be swapped; the call is made for what it does to the list
  // of waiting pairs.
  DiamondIconManager::Register(holder.get());
  ASSERT_NE(DiamondIconManager::instance(), nullptr);
  // A reference and not a copy, so the lambda sees the list as it is after the second Register.
  const auto& waiting = DiamondIconManager::instance()->delayLoadList;
  auto waits = [&waiting](std::string_view url) {
    for (const auto& [origin, target] : waiting) {
      if (origin == url) return true;
    }
    return false;
  };
  EXPECT_TRUE(waits("ui://Main/美元币")) << "Main was not loaded yet";
  // The pair is checked only after both the load and the new Register, so the test does not settle
  // which of the two takes it off the list.
  UIPackage::AddPackage("Main");
  DiamondIconManager::Register(holder.get());
  EXPECT_FALSE(waits("ui://Main/美元币"));
  EXPECT_TRUE(waits("ui://Bandit/gb_10")) << "no such package here: it keeps waiting";
}

// A small table in place of the game's own. "collect" has the currency words inside sentences,
// "caps#caps2" gives one row two keys and tries different capitals, and "plain" has no currency
// word and must stay as it is.
constexpr const char* kTable = R"([
  {"textKey": "languageName", "en": "English", "ko": "한국어", "fr": "Français", "ru": "Русский"},
  {"textKey": "collect", "en": "Collect 100 diamonds", "ko": "다이아몬드가 모자라요", "fr": "Gagnez des diamants", "ru": "Нет бриллиантов и алмазов"},
  {"textKey": "caps#caps2", "en": "DIAMOND Diamond diamond", "ko": "다이아몬드 100개", "fr": "DIAMANT", "ru": "Алмазы"},
  {"textKey": "plain", "en": "Gold", "ko": "골드", "fr": "Or", "ru": "Золото"}
])";

// The row to look up, the language column to read in it, and the text expected there once the
// words are replaced.
struct TextCase {
  const char* key;
  const char* language;
  const char* expected;
};

class TokenTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  // Clears what earlier tests left behind, then sets the sources before anything asks for the
  // language manager. The main game is stored after Prefs::Reset, which would otherwise drop it,
  // and the icon manager is reset so that it does not keep an earlier choice.
  void SetUp() override {
    LanguageMgr::Reset();
    Prefs::Reset();
    // The requested name is ignored: whatever table is asked for, this one is returned.
    LanguageMgr::SetTableSource([](std::string_view) { return std::string(kTable); });
    LanguageMgr::SetSysLanguageSource([] { return std::string("en"); });
    Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, "RB");
    DiamondIconManager::ResetForTesting();
  }
};

TEST_P(TokenTextTest, TheCurrencyWordsBecomeTokens) {
  DiamondTextReplace::RefreshText();
  // The row is looked up once and read again after the second run, which relies on RefreshText
  // changing rows in place.
  const LanguageMgr::Row* row = LanguageMgr::Instance().FindRow(GetParam().key);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at(GetParam().language), GetParam().expected);
  // The output must not match the rules again: "Collect 100 token" has to come out of a second run
  // exactly as it went in.
  DiamondTextReplace::RefreshText();
  EXPECT_EQ(row->at(GetParam().language), GetParam().expected) << "a second run changes nothing";
}

// Capitals follow the word replaced, so "DIAMOND Diamond diamond" becomes "TOKEN Token token". The
// Russian "collect" text holds two currency words that take different forms: "бриллиантов" becomes
// "жетон" and "алмазов" becomes "жетонов". Both keys of the shared row are looked up, to show that
// each finds the replaced text.
INSTANTIATE_TEST_SUITE_P(
    Languages, TokenTextTest,
    ::testing::Values(TextCase{"collect", "en", "Collect 100 token"},
                      // The plural rule takes the word out of "다이아몬드가" first.
                      TextCase{"collect", "ko", "토큰가 모자라요"},
                      TextCase{"collect", "fr", "Gagnez des jetons"},
                      TextCase{"collect", "ru", "Нет жетон и жетонов"},
                      TextCase{"caps", "en", "TOKEN Token token"},
                      TextCase{"caps2", "en", "TOKEN Token token"},
                      TextCase{"caps", "ko", "토큰 100개"}, TextCase{"caps", "fr", "JETONS"},
                      TextCase{"caps", "ru", "жетон"}, TextCase{"plain", "en", "Gold"}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      return std::string(info.param.key) + "_" + info.param.language;
    });

// Runs without the fixture, which would store RB, so it repeats the resets itself. RefreshText is
// still called: the point is that it leaves the table alone for FF.
TEST(TokenTextDefaultTest, AnotherMainGameKeepsTheTexts) {
  LanguageMgr::Reset();
  Prefs::Reset();
  LanguageMgr::SetTableSource([](std::string_view) { return std::string(kTable); });
  Prefs::Store().SetString(DiamondIconManager::kSelectMainGameIdKey, "FF");
  DiamondIconManager::ResetForTesting();
  DiamondTextReplace::RefreshText();
  EXPECT_EQ(LanguageMgr::Instance().FindRow("collect")->at("en"), "Collect 100 diamonds");
}

}  // namespace
}  // namespace hd::testing
