/*
 * Binds each test button to a direct change of the player's presenters or of the advert helper,
 * then reports the outcome through Status. The handlers look up the presenters at the moment of
 * the tap and do nothing when the one they need is null, so the panel can open before a game
 * exists.
 */
#include "ui/dialogs/test_panel.h"

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "game/config/game_core_config.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "platform/log.h"
#include "sdk/game_tag_helper.h"

namespace hd {

void TestPanel::OnInit() {
  SetContentWith("Main", "TestPanel", FixMode::Center);
}

// Writes the same text to the panel and to the log, so a result can still be read after the panel
// closes.
void TestPanel::Status(const std::string& text) {
  names()["status"].SetText(text);
  log::Info("TestPanel: " + text);
}

void TestPanel::InitTouchListener() {
  AddButtonClick("bg.exit", [this] { Close(); });
  AddButtonClick("addBalls", [this] {
    if (Player::game == nullptr) return;
    Player::game->AddBasketBall(JsonMeta::instance().coreConfig->adRewardBasketball);
    // Reads the count back after adding, so the line shows the stored total and not the amount
    // added.
    Status("balls " + std::to_string(Player::game->BasketBallCnt()));
  });
  AddButtonClick("clearBalls", [this] {
    if (Player::game == nullptr) return;
    Player::game->SetBasketBallCnt(0);
    Status("balls 0");
  });
  AddButtonClick("addGold", [this] {
    if (Player::reward == nullptr) return;
    Player::reward->SetGold(Player::reward->gold() + kGold);
    Status("gold " + std::to_string(Player::reward->gold()));
  });
  AddButtonClick("clearGold", [this] {
    if (Player::reward == nullptr) return;
    Player::reward->SetGold(0);
    Status("gold 0");
  });
  AddButtonClick("addDiamond", [this] {
    if (Player::reward == nullptr) return;
    Player::reward->SetDiamond(Player::reward->diamond() + kDiamonds);
    Status("diamonds " + std::to_string(Player::reward->diamond()));
  });
  AddButtonClick("clearDiamond", [this] {
    if (Player::reward == nullptr) return;
    Player::reward->SetAtomDiamond(0);
    Status("diamonds 0");
  });
  AddButtonClick("fever", [this] {
    GamePresenter* game = Player::game;
    if (game == nullptr || game->IsFeverTime()) return;
    // Sets the counter one short of the threshold and lets AddFeverCnt supply the last step, so
    // the fever starts through the counting call. With crazyNeedCount at 10, the counter is set to
    // 9 first.
    game->SetFeverCnt(JsonMeta::instance().coreConfig->crazyNeedCount - 1);
    game->AddFeverCnt();
    // Reaching the count does not guarantee a fever, so the state is asked again; the panel closes
    // only if one started.
    Status(game->IsFeverTime() ? "fever" : "fever is off at this gold ratio");
    if (game->IsFeverTime()) Close();
  });
  AddButtonClick("skipAds", [this] {
    GameTagHelper& helper = GameTagHelper::instance();
    // The flag lives in the shared helper, not in the panel, so the choice outlasts this dialog
    // until it is toggled again.
    helper.SkipVideoAd = !helper.SkipVideoAd;
    Status(helper.SkipVideoAd ? "adverts skipped" : "adverts shown");
  });
  AddButtonClick("weights", [this] {
    if (Player::calc == nullptr) return;
    Status(Player::calc->slotWeightLogString());
  });
}

}  // namespace hd
