// SPDX-License-Identifier: MIT
#include "ui/skinchip/skin_chip_screens.h"

#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "gameplay/bot_dialog_answers.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "ui/main_ui.h"
#include "ui/skinchip/skin_chip_lucky_star.h"
#include "ui/skinchip/skin_chip_reward_dialog.h"

namespace hd {
namespace {

template <typename T>
void AddDialog(ScreenRegistry& registry) {
  registry.Add(SDialogManager::TypeName<T>(),
               [](const EventArgs& args) { SDialogManager::instance().OpenDialogWith<T>(args); });
}

void AddBotAnswers() {
  BotDialogAnswers& answers = BotDialogAnswers::instance();
  // Only one of the two claim buttons shows; "noThanks" only on a video-gated reward.
  answers.Set("SkinChipRewardDialog",
              {{"m_btnFree", {}},
               {"m_btnVideo",
                [] {
                  return GameAdDelegateHelper::instance()
                             .GetValidAdCountResult(&AdPointId::VIDEO_MORE_SKIN)
                             .validAdCount > 0;
                }},
               {"noThanks", {}}});
  // A star on screen is clicked as soon as it can be touched.
  answers.SetVisit("skin chips: lucky star",
                   {[]() -> GObject* { return SkinChipLuckyStar::CurrentStar; }, 1});
}

}  // namespace

void AddSkinChipScreens(ScreenRegistry& registry) {
  AddDialog<SkinChipRewardDialog>(registry);
  registry.Add("LuckyStarEnterMain", [](const EventArgs&) {
    if (MainUI::Instance != nullptr) SkinChipLuckyStar::EnterMainScene(MainUI::Instance->ui());
  });
  AddBotAnswers();
}

}  // namespace hd
