// SPDX-License-Identifier: MIT
#include "minigames/minigame_screens.h"

#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "gameplay/bot_dialog_answers.h"
#include "minigames/bandit_prize_dialog.h"
#include "minigames/tip_fever_dialog.h"
#include "minigames/tip_fever_reward_dialog.h"
#include "minigames/tip_slot_dialog.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"

namespace hd {
namespace {

// Fills two tables keyed by dialog name: the screen registry, whose openers Dialog builds for each
// dialog type, and the bot's answers, which list the buttons of a dialog with an optional
// condition for each.
template <typename T>
ScreenRegistry::Opener Dialog() {
  return [](const EventArgs& args) { SDialogManager::instance().OpenDialogWith<T>(args); };
}

/// A player watches the advert when one is offered today.
std::function<bool()> AdvertAvailable(const AdPointId* point) {
  // Captures the pointer and not a count, so each call asks afresh how many adverts are left. The
  // point must outlive the stored function, which holds for the AdPointId members passed below.
  return [point] {
    return GameAdDelegateHelper::instance().GetValidAdCountResult(point).validAdCount > 0;
  };
}

}  // namespace

void AddMinigameScreens(ScreenRegistry& registry) {
  registry.Add("BanditPrizeDialog", Dialog<BanditPrizeDialog>());
  registry.Add("TipSlotDialog", Dialog<TipSlotDialog>());
  registry.Add("TipFeverDialog", Dialog<TipFeverDialog>());
  registry.Add("TipFeverRewardDialog", Dialog<TipFeverRewardDialog>());

  BotDialogAnswers& answers = BotDialogAnswers::instance();
  // It pays and closes by itself.
  answers.Set("BanditPrizeDialog", {});
  // PlayBtn carries the advert condition, while the empty braces leave thanksBtn without one.
  answers.Set("TipSlotDialog",
              {{"PlayBtn", AdvertAvailable(&AdPointId::VIDEO_SLOT_AGAIN)}, {"thanksBtn", {}}});
  answers.Set("TipFeverDialog", {{"Bg.exit", {}}});
  // "FreeBtn" shows only on the free page.
  answers.Set("TipFeverRewardDialog", {{"FreeBtn", {}},
                                       {"PlayBtn", AdvertAvailable(&AdPointId::VIDEO_FEVER_DOUBLE)},
                                       {"thanksBtn", {}}});
}

}  // namespace hd
