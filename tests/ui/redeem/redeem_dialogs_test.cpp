// SPDX-License-Identifier: MIT
// The redeem page, its items and the exchange flow, on the real HUD and UI packages.

#include <gtest/gtest.h>

#include "framework/ui_path.h"
#include "game/data/data_manager.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_text_input.h"
#include "ui/redeem/redeem_dialog.h"
#include "ui/redeem/redeem_fixture.h"
#include "ui/redeem/redeem_guide_dialog.h"
#include "ui/redeem/redeem_input_dialog.h"
#include "ui/redeem/redeem_item.h"
#include "ui/redeem/redeem_success_dialog.h"

namespace hd {
namespace {

constexpr int32_t kDiamondEntry = 1;  // built-in: 100000 diamonds for face value 100

class RedeemDialogsTest : public testing::RedeemUiFixture {
 protected:
  /// Opens the exchange page for the built-in diamond entry in FF.
  RedeemInputDialog* OpenInput() {
    // The entry is dereferenced right after this, so it must exist. EXPECT is used because gtest
    // allows ASSERT only in functions that return void.
    const auto entry = redeem->GetRedeemShowEntry(kDiamondEntry);
    EXPECT_TRUE(entry.has_value());
    auto* dialog =
        SDialogManager::instance().OpenDialog<RedeemInputDialog>(*entry, RedeemGameType::FF);
    Advance(0.5);
    return dialog;
  }
  /// Types `text` into the account field as a keyboard would, then leaves the field.
  static void Type(RedeemInputDialog& dialog, const std::string& text) {
    // Clears what an earlier call left behind. InputText names no target, so the field needs the
    // focus before it; taking the focus away afterwards ends the input as a player would.
    dialog.input()->SetText("");
    GRoot::inst()->SetFocus(dialog.input());
    GRoot::inst()->InputText(text);
    GRoot::inst()->SetFocus(nullptr);
  }
  void AffordDiamondEntry() {
    // Exactly the price of the diamond entry and nothing more, so one exchange brings the balance
    // to 0. The product is computed in 64 bits.
    reward->SetAtomDiamond(int64_t{100000} * RewardPresenter::kAtomsPerDiamond);
  }
  size_t Orders() const { return redeem->data()->cashOutRecords.size(); }
};

TEST_F(RedeemDialogsTest, TheAccountFieldTakesThreeOrMoreDigitsAndNothingElse) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The limits are tested from both sides: 2 digits are too few and 3 are enough, 32 are accepted
  // and 33 are not. A letter, a leading blank and an empty field are refused as well.
  const Case cases[] = {
      {"12", false},
      {"123", true},
      {"12a4", false},
      {" 123", false},
      {"", false},
      {std::string(32, '9'), true},
      {std::string(33, '9'), false},
  };
  for (const Case& c : cases) {
    // An accepted round spends the whole balance, so it is filled up again each time. Otherwise a
    // later round could fail for lack of diamonds and not because of its text.
    AffordDiamondEntry();
    // Orders from accepted rounds stay recorded, so each round compares with the count at its own
    // start.
    const size_t ordersBefore = Orders();
    tips.clear();
    RedeemInputDialog* dialog = OpenInput();
    ASSERT_NE(dialog, nullptr);
    Type(*dialog, c.text);
    ASSERT_TRUE(Tap(testing::InDialog("RedeemInputDialog", "m_ok"))) << c.text;
    Advance(0.5);
    if (c.accepted) {
      EXPECT_TRUE(tips.empty()) << c.text;
      EXPECT_EQ(Orders(), ordersBefore + 1) << c.text;
      bool kept = false;
      // The orders of earlier rounds are searched too. That is harmless as long as no two accepted
      // cases share a text.
      for (const auto& [key, order] : redeem->data()->cashOutRecords)
        kept = kept || order.centerText == c.text;
      EXPECT_TRUE(kept) << c.text << ": the order keeps the number as its text";
      EXPECT_NE(Dialog<RedeemSuccessDialog>(), nullptr) << c.text;
      SDialogManager::instance().CloseDialog<RedeemSuccessDialog>();
    } else {
      EXPECT_EQ(tips, std::vector<ResultCode>{ResultCode::PleaseCheckTheFormat}) << c.text;
      EXPECT_EQ(Orders(), ordersBefore) << c.text;
      ASSERT_NE(Dialog<RedeemInputDialog>(), nullptr) << c.text << ": stays open";
      EXPECT_EQ(dialog->input()->text(), c.text) << "the text is kept, never cut";
      // The refused page is still open and is closed here, so that the next round starts with a
      // fresh one.
      SDialogManager::instance().CloseDialog<RedeemInputDialog>();
    }
    Advance(0.5);
  }
}

TEST_F(RedeemDialogsTest, TheFieldShowsFocusAndWhetherItHoldsText) {
  RedeemInputDialog* dialog = OpenInput();
  const std::string box = testing::InDialog("RedeemInputDialog", "skinInput");
  // The colour has three states: gray for empty, pink while focused and white for a field that was
  // left with text in it. The status page tells focused from not focused only.
  EXPECT_EQ(Page(box, "tabColor"), "gray") << "empty and not focused";
  EXPECT_EQ(Page(box, "status"), "blur");
  GRoot::inst()->SetFocus(dialog->input());
  EXPECT_EQ(Page(box, "tabColor"), "pink");
  EXPECT_EQ(Page(box, "status"), "focus");
  GRoot::inst()->InputText("42");
  GRoot::inst()->SetFocus(nullptr);
  // White although "42" is too short to be accepted: the colour tells that there is text and not
  // that it is valid.
  EXPECT_EQ(Page(box, "tabColor"), "white");
  EXPECT_EQ(Page(box, "status"), "blur");
}

TEST_F(RedeemDialogsTest, OfflineTheConfirmShowsNetworkErrorAndTakesNothing) {
  AffordDiamondEntry();
  RedeemInputDialog* dialog = OpenInput();
  Type(*dialog, "123456");
  // The connection goes only after the page is open and filled in, so it is the confirm that has
  // to notice it.
  SdkDefaultProxy::SetNetworkOk(false);
  // Read just before the confirm, while the player can afford the entry, so that only the missing
  // network can be the reason for the refusal.
  const int64_t atoms = reward->atomDiamond();
  ASSERT_TRUE(Tap(testing::InDialog("RedeemInputDialog", "m_ok")));
  Advance(0.5);
  EXPECT_EQ(tips, std::vector<ResultCode>{ResultCode::NetworkError});
  EXPECT_NE(Dialog<RedeemInputDialog>(), nullptr) << "stays open";
  EXPECT_EQ(Dialog<RedeemSuccessDialog>(), nullptr);
  EXPECT_EQ(reward->atomDiamond(), atoms) << "nothing debited";
  EXPECT_EQ(Orders(), 0u) << "no order recorded";
}

TEST_F(RedeemDialogsTest, AnItemRefusesWhatCannotBeExchangedAndOpensTheInputOtherwise) {
  redeem->SetGuideId(2005);
  std::shared_ptr<RedeemItem> item = RedeemItem::Create(RedeemGameType::FF);
  ASSERT_TRUE(item);
  item->Init(*redeem->GetRedeemShowEntry(kDiamondEntry), RedeemGameType::FF);
  item->DoRedeem();
  EXPECT_EQ(tips, std::vector<ResultCode>{ResultCode::NotEnoughDiamond});
  EXPECT_EQ(Dialog<RedeemInputDialog>(), nullptr);
  AffordDiamondEntry();
  // The item is not initialised again between the two calls, so the different outcome comes from
  // the new balance alone.
  item->DoRedeem();
  EXPECT_NE(Dialog<RedeemInputDialog>(), nullptr);
}

TEST_F(RedeemDialogsTest, TheFaceValueFollowsTheGamesScale) {
  struct Case {
    RedeemGameType game;
    const char* addText;
  };
  // The entry has a face value of 100, and each game multiplies it by its own scale: 100 times 100
  // for FF, 100 times 45 for ML.
  const Case cases[] = {{RedeemGameType::FF, "+10000"}, {RedeemGameType::ML, "+4500"}};
  for (const Case& c : cases) {
    std::shared_ptr<RedeemItem> item = RedeemItem::Create(c.game);
    ASSERT_TRUE(item);
    item->Init(*redeem->GetRedeemShowEntry(kDiamondEntry), c.game);
    EXPECT_EQ(item->GetChild("addText")->text(), c.addText);
  }
}

TEST_F(RedeemDialogsTest, TaskEntriesHideTheCatalogueFromIndexFourAndATakenTaskGoesAway) {
  // Catalogue indices 1 to 5, the task (10 perfect shots) at index 2.
  UseRedeemList({{11, 2, 100, 100000, 1},
                 {12, 3, 50, 10, 2},
                 {13, 1, 200, 2000000, 3},
                 {14, 2, 150, 150000, 4},
                 {15, 1, 300, 3000000, 5}});
  // Works on a copy and hands it back through UpdateGameSDKData, so the change takes the same way
  // as a settings update.
  GameSdkData data = Player::gameSdkData();
  data.showAddRedeem = true;
  Player::Instance().UpdateGameSDKData(data);
  redeem->SetGuideId(2005);

  // Lists the entry ids in one game's box, in the order of its items. With shownOnly the hidden
  // items are left out; without it they count too.
  auto idsIn = [](const RedeemDialog& page, RedeemGameType game, bool shownOnly) {
    std::vector<int32_t> ids;
    for (RedeemItem* item : page.ItemsOf(game)) {
      if (!shownOnly || item->visible()) ids.push_back(item->showEntry().redeemId);
    }
    return ids;
  };
  auto* page = SDialogManager::instance().OpenDialog<RedeemDialog>();
  Advance(1.0);
  // Hidden items are included in the check below, so the ids 14 and 15, at the catalogue indices 4
  // and 5, have no item at all and are not merely invisible.
  ASSERT_EQ(page->gameList().size(), 3u);
  for (const GameShowEntry& game : page->gameList())
    EXPECT_EQ(idsIn(*page, game.type, false), (std::vector<int32_t>{11, 12, 13}))
        << RedeemGameTypeName(game.type);
  page->Close();
  Advance(1.0);

  // Enough perfect shots for the task, exchanged once: its item goes from every box.
  DataManager::instance().gameDataOption->data.historyPerfectCount = 10;
  // Id 12 is the task entry. The exchange goes straight through the presenter while no page is
  // open, so the page opened next has to find the task taken on its own.
  ASSERT_EQ(redeem->DoRedeem(12, "555"), ResultCode::Ok);
  page = SDialogManager::instance().OpenDialog<RedeemDialog>();
  Advance(1.0);
  // Only visible items are asked for this time, so it does not matter whether the taken task is
  // hidden or was never built.
  for (const GameShowEntry& game : page->gameList())
    EXPECT_EQ(idsIn(*page, game.type, true), (std::vector<int32_t>{11, 13}))
        << RedeemGameTypeName(game.type);
}

TEST_F(RedeemDialogsTest, ThePageStartsItsTutorialStepsOnlyWhileTheyAreDue) {
  struct Case {
    int32_t guideId;
    int32_t shownStep;  // 0: no tutorial
  };
  // A fresh player, 0, begins at step 2001, and a player who stopped at 2002 is shown that step
  // again. From 2005 on no step is due, which is why the other tests set 2005 to keep the tutorial
  // out of their way.
  const Case cases[] = {{0, 2001}, {2002, 2002}, {2005, 0}, {2006, 0}};
  for (const Case& c : cases) {
    redeem->SetGuideId(c.guideId);
    auto* page = SDialogManager::instance().OpenDialog<RedeemDialog>();
    Advance(0.1);
    GObject* close = page->contentPane()->GetChild("blockClose");
    // Checked 0.1 s after opening, before the tutorial is looked for: while a step is due, the
    // page must not be closed under it.
    EXPECT_EQ(close->touchable(), c.shownStep == 0) << c.guideId;
    Advance(1.0);
    auto* guide = Dialog<RedeemGuideDialog>();
    if (c.shownStep == 0) {
      EXPECT_EQ(guide, nullptr) << c.guideId;
    } else {
      ASSERT_NE(guide, nullptr) << c.guideId;
      EXPECT_EQ(guide->guideId(), c.shownStep);
      guide->Close();
    }
    Advance(1.0);
    EXPECT_TRUE(close->touchable()) << c.guideId << ": free again 0.75 s after the tutorial opened";
    page->Close();
    Advance(1.0);
  }
}

TEST_F(RedeemDialogsTest, TheMiddleTabIsTheMainGameAndATabShowsItsBox) {
  redeem->SetGuideId(2005);
  // The stored choice is set before the page opens, because the page takes its first tab from it.
  redeem->SubmitSelection(static_cast<int32_t>(RedeemGameType::ML));
  auto* page = SDialogManager::instance().OpenDialog<RedeemDialog>();
  Advance(0.5);
  const std::string content = testing::InDialog("RedeemDialog", "");
  EXPECT_EQ(page->selectedRedeemGameId(), RedeemGameType::ML);
  EXPECT_EQ(Page(content, "tabGame"), "ML");
  // "#0" addresses the first child of the tab list, which belongs to the first entry of
  // gameList().
  ASSERT_TRUE(Tap(testing::InDialog("RedeemDialog", "topList.#0")));
  const RedeemGameType left = page->gameList()[0].type;
  EXPECT_EQ(page->selectedRedeemGameId(), left);
  EXPECT_EQ(Page(content, "tabGame"), RedeemGameTypeName(left));
  EXPECT_TRUE(UiPath::IsShown(
      At(testing::InDialog("RedeemDialog", "listBox-" + RedeemGameTypeName(left)))));
  // ML is in the middle, so the left tab is another game, and the box shown before must make room
  // for the new one.
  EXPECT_FALSE(UiPath::IsShown(At(testing::InDialog("RedeemDialog", "listBox-ML"))));
}

TEST_F(RedeemDialogsTest, AnExchangeRedrawsTheItemsAndOpensTheSuccessPage) {
  redeem->SetGuideId(2005);
  AffordDiamondEntry();
  auto* page = SDialogManager::instance().OpenDialog<RedeemDialog>();
  Advance(1.0);
  const RedeemGameType main = page->selectedRedeemGameId();
  // The pointer is kept across the exchange. The last check reads the same item again, so the page
  // has to redraw its items in place.
  RedeemItem* item = page->ItemsOf(main).front();
  ASSERT_EQ(item->showEntry().redeemId, kDiamondEntry);
  // The balance equals the price exactly, so the progress is full and the tap below may open the
  // input page.
  EXPECT_DOUBLE_EQ(item->showEntry().progress, 1.0);
  // The path leads to the button of the first item in the main game's box, the same item as the
  // one held above.
  ASSERT_TRUE(Tap(testing::InDialog("RedeemDialog",
                                    "listBox-" + RedeemGameTypeName(main) + ".list.#0.btnRedeem")));
  auto* input = Dialog<RedeemInputDialog>();
  ASSERT_NE(input, nullptr);
  Type(*input, "98765");
  ASSERT_TRUE(Tap(testing::InDialog("RedeemInputDialog", "m_ok")));
  Advance(0.5);
  EXPECT_NE(Dialog<RedeemSuccessDialog>(), nullptr);
  EXPECT_EQ(reward->atomDiamond(), 0);
  // The balance was the exact price and is now 0, so 0 of 100000 diamonds gives a progress of 0.
  EXPECT_DOUBLE_EQ(item->showEntry().progress, 0.0) << "redrawn after the exchange";
}

}  // namespace
}  // namespace hd
