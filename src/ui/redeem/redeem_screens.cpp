// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_screens.h"

#include <string>
#include <vector>

#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "game/player.h"
#include "gameplay/bot_dialog_answers.h"
#include "ui/main_ui.h"
#include "ui/redeem/redeem_dialog.h"
#include "ui/redeem/redeem_guide_dialog.h"
#include "ui/redeem/redeem_guide_reward_dialog.h"
#include "ui/redeem/redeem_input_dialog.h"
#include "ui/redeem/redeem_item.h"
#include "ui/redeem/redeem_select_game_dialog.h"
#include "ui/redeem/redeem_success_dialog.h"
#include "ui/redeem/redeems_init_mgr.h"

namespace hd {
namespace {

/// The most items a game's box holds that the autoplay looks at.
constexpr int kBotItemsPerBox = 8;
/// The autoplay looks at the redeem page this often, seconds of play.
constexpr double kBotLookEverySeconds = 600;

template <typename T>
void AddDialog(ScreenRegistry& registry) {
  registry.Add(SDialogManager::TypeName<T>(),
               [](const EventArgs& args) { SDialogManager::instance().OpenDialogWith<T>(args); });
}

bool Allowed(int32_t redeemId) {
  return Player::redeem != nullptr && Player::redeem->AllowDoRedeem(redeemId) == ResultCode::Ok;
}

/// Some catalogue entry can be exchanged now.
bool AnyAffordable() {
  if (Player::redeem == nullptr) return false;
  for (const RedeemShowEntry& entry : Player::redeem->GetRedeemShowList()) {
    if (Allowed(entry.redeemId)) return true;
  }
  return false;
}

/// The redeem tutorial is finished (or never shown), so the page may be visited freely.
bool GuideDone() {
  const int32_t g = Player::redeem != nullptr ? Player::redeem->guideId() : 0;
  return g > 2004;
}

void AddBotAnswers() {
  BotDialogAnswers& answers = BotDialogAnswers::instance();
  // The redeem page: exchange the first affordable item of the shown box, else close.
  std::vector<BotChoice> page;
  for (RedeemGameType game : RedeemPresenter::AllRedeemGameTypes) {
    for (int i = 0; i < kBotItemsPerBox; ++i) {
      const std::string path =
          "listBox-" + RedeemGameTypeName(game) + ".list.#" + std::to_string(i) + ".btnRedeem";
      page.push_back({path, [game, i] {
                        // Not while the page's tutorial is due: it opens over the page.
                        RedeemDialog* dialog = RedeemDialog::instance;
                        if (dialog == nullptr || !GuideDone()) return false;
                        const std::vector<RedeemItem*> items = dialog->ItemsOf(game);
                        return i < static_cast<int>(items.size()) &&
                               Allowed(items[static_cast<size_t>(i)]->showEntry().redeemId);
                      }});
    }
  }
  page.push_back({"blockClose", GuideDone});
  answers.Set("RedeemDialog", std::move(page));

  auto inputEntryAllowed = [] {
    auto* dialog = SDialogManager::instance().GetDialog<RedeemInputDialog>();
    return dialog != nullptr && Allowed(dialog->showEntry().redeemId);
  };
  answers.Set("RedeemInputDialog", {{"skinInput.input", {}, {}, kBotAccountNumber},
                                    {"m_ok", inputEntryAllowed},
                                    {"m_btnClose", {}}});
  answers.Set("RedeemSuccessDialog", {{"m_ok", {}}});
  answers.Set("RedeemInfoDialog", {{"m_btnClose", {}}});
  answers.Set("RedeemGuideRewardDialog", {{"btnClaim", {}}});
  // The choice: the main game, then one more, then confirm.
  auto choice = [] { return SDialogManager::instance().GetDialog<RedeemSelectGameDialog>(); };
  answers.Set("RedeemSelectGameDialog",
              {{"tabBox.tab_FF",
                [choice] {
                  auto* d = choice();
                  return d != nullptr && d->isSelectFirst() && d->firstSelectGame() == 0;
                }},
               {"tabBox.tab_RB",
                [choice] {
                  auto* d = choice();
                  return d != nullptr && !d->isSelectFirst() && d->selectGameCount() == 0;
                }},
               {"btnSubmit", {}}});
  // The tutorial: tap what it points at.
  answers.Set("RedeemGuideDialog",
              {{"", {}, [] {
                  auto* guide = SDialogManager::instance().GetDialog<RedeemGuideDialog>();
                  return guide != nullptr ? guide->currentTarget() : nullptr;
                }}});
  auto hudButton = [] { return RedeemsInitMgr::BtnRedeem(); };
  answers.SetVisit("redeem: exchange",
                   {hudButton, 5, [] { return GuideDone() && AnyAffordable(); }});
  answers.SetVisit("redeem: look", {hudButton, kBotLookEverySeconds, GuideDone});
}

}  // namespace

void AddRedeemScreens(ScreenRegistry& registry) {
  AddDialog<RedeemDialog>(registry);
  AddDialog<RedeemInputDialog>(registry);
  AddDialog<RedeemSuccessDialog>(registry);
  AddDialog<RedeemInfoDialog>(registry);
  AddDialog<RedeemSelectGameDialog>(registry);
  AddDialog<RedeemGuideRewardDialog>(registry);
  AddDialog<RedeemGuideDialog>(registry);
  registry.Add("RedeemsInitMgr", [](const EventArgs&) {
    if (MainUI::Instance != nullptr) RedeemsInitMgr::InitRedeemButton(*MainUI::Instance);
  });
  AddBotAnswers();
}

}  // namespace hd
