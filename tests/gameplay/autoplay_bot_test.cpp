// SPDX-License-Identifier: MIT
#include "gameplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include "framework/screen_registry.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

class AutoplayBotTest : public testing::ShootingFixture {
 protected:
  void SetUp() override {
    ShootingFixture::SetUp();
    // With an offer screen the bot taps the shoot area to ask for it (instead of standing in).
    _offer = ScreenRegistry::instance().Remove(kOffer);
    ScreenRegistry::instance().Add(kOffer, [](const EventArgs&) {});
  }
  void TearDown() override {
    ScreenRegistry::instance().Remove(kOffer);
    if (_offer) ScreenRegistry::instance().Add(kOffer, _offer);
    ShootingFixture::TearDown();
  }
  static constexpr const char* kOffer = "TipNoBallBuyDialog";

 private:
  ScreenRegistry::Opener _offer;
};

// Out of balls with today's videos used up, nothing can give a ball before the day clock's
// next second: the bot tries once per second, not once per frame, and still throws a refilled
// ball as soon as it is there.
TEST_F(AutoplayBotTest, WithoutBallsOrOfferItTriesOncePerSecondAndThrowsTheRefill) {
  GiveBalls(0);
  Player::ad->AddCount(&AdPointId::VIDEO_GET_BALL, AdPresenter::UsedType::AD, 1000);
  ASSERT_LE(GameAdDelegateHelper::instance()
                .GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL)
                .validAdCount,
            0);
  game().SetBasketBallSpaceTime(4);
  int emptyTries = 0;
  bot.SetShooter([&emptyTries] {
    if (Player::game->BasketBallCnt() < 1) ++emptyTries;
    BasketManager::Shoot(false);
  });
  StartBot({std::nullopt, 0});
  const int64_t throws0 = PlayStats::Current().throws;
  Seconds(10);
  EXPECT_GE(emptyTries, 5) << "it keeps checking";
  EXPECT_LE(emptyTries, 11) << "about once per second over 10 s, not 600 times";
  EXPECT_GE(PlayStats::Current().throws - throws0, 2) << "refilled balls are thrown";
  EXPECT_EQ(bot.videoRefills(), 0);
}

}  // namespace
}  // namespace hd
