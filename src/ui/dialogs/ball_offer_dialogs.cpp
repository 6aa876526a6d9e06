/*
 * Supplies the texts and payout of the ball offer and runs the countdown to the new day. The
 * offer's texts and its payout read the amount through one helper, so the number shown is the
 * number given. The countdown refreshes on entry and then on a keyed timer, which both OnClose and
 * OnExit remove, and it closes itself shortly before the new day.
 */
#include "ui/dialogs/ball_offer_dialogs.h"

#include <cstdio>

#include "framework/s_date_manager.h"
#include "framework/s_player.h"
#include "game/config/game_core_config.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "sdk/ad_point_id.h"
#include "ui/main_ui.h"

namespace hd {
namespace {

int32_t RewardBalls() {
  // Without a core config the offer shows and gives 0 balls.
  const auto& config = JsonMeta::instance().coreConfig;
  return config != nullptr ? config->adRewardBasketball : 0;
}

}  // namespace

// -- TipNoBallBuyDialog ------------------------------------------------------------------------

TipNoBallBuyDialog::TipNoBallBuyDialog()
    : OfferDialog({.item = "TipNoBallBuy",
                   .point = &AdPointId::VIDEO_GET_BALL,
                   .controller = "c1",
                   .pages = {"", "", "Play", "All", "Dollar"},
                   .closePath = "Bg.exit",
                   .closeInterval = 0,
                   .payInterval = 0}) {}

void TipNoBallBuyDialog::FillTexts(int32_t) {
  const std::string balls = std::to_string(RewardBalls());
  SetCount("Cnt", balls);
  SetCount("msg", balls);
}

void TipNoBallBuyDialog::Grant() {
  if (Player::game != nullptr) Player::game->AddBasketBall(RewardBalls());
  if (MainUI::Instance != nullptr) MainUI::Instance->AddBasketBall();
}

// -- TipNoBallCntDialog ------------------------------------------------------------------------

std::string TipNoBallCntDialog::Clock(int64_t seconds) {
  // Clamping keeps minus signs out of the fields. 3725 gives 01:02:05, and even the largest int64
  // needs only 16 digits for its hours, so 32 bytes are enough.
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void TipNoBallCntDialog::OnInit() {
  SetContentWith("Main", "TipNoBallCnt", FixMode::Center);
}

void TipNoBallCntDialog::OnEnter() {
  Refresh();
  // Refresh may already have closed the dialog when two seconds or less are left. Starting the
  // timer then would leave it calling into a closed dialog.
  if (isOpen())
    SPlayer::timer().SetTimer(
        1, [this] { Refresh(); }, kTimerKey);
}

void TipNoBallCntDialog::Refresh() {
  const int64_t left = SDateManager::instance().countdownNewDay();
  names()["Cnt"].SetText(Clock(left));
  if (left <= 2) Close();
}

void TipNoBallCntDialog::OnClose() {
  SPlayer::timer().RemoveTimer(kTimerKey);
}

void TipNoBallCntDialog::OnExit() {
  SPlayer::timer().RemoveTimer(kTimerKey);
  ExtendTools::PlaySound(OfferDialog::kClickSound);
}

void TipNoBallCntDialog::InitTouchListener() {
  AddButtonClick("Bg.exit", [this] { Close(); });
  AddButtonClick("Got", [this] { Close(); });
}

}  // namespace hd
