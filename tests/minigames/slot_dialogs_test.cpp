// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/reward_presenter.h"
#include "economy/slot_win_type.h"
#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "framework/ui_path.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/play_stats.h"
#include "gameplay/scene_manager_x.h"
#include "minigames/bandit_prize_dialog.h"
#include "minigames/slot_machine_view.h"
#include "minigames/tip_fever_reward_dialog.h"
#include "minigames/tip_slot_dialog.h"
#include "platform/ui/controller.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "support/log_capture.h"
#include "ui/scene_dialogs.h"
#include "ui/ui_fixture.h"

namespace hd {
namespace {

/// The shipped scene, HUD and screens, on 1/60 s frames.
class MinigameTest : public testing::UiFixture {
 protected:
  // A failed ASSERT in here makes GoogleTest skip the test body, so the tests can rely on the
  // tutorial being closed.
  void SetUp() override {
    UiFixture::SetUp();
    EnterMainScene();
    // A new player closes the tutorial first (its close grants the welcome balls).
    ASSERT_TRUE(TapThroughTutorial());
    Advance(3.0, kFrame);
  }
  static constexpr float kFrame = 1.0f / 60.0f;
  static GamePresenter& game() { return *Player::game; }
  static SDialog* Top() { return UiPath::TopOpenDialog(); }
  static std::string TopName() { return Top() != nullptr ? Top()->typeName() : "none"; }
  /// A tap on the top dialog's content child at `path` (false when the touch did not reach it).
  static bool Tap(const std::string& path) {
    // With no dialog open, obj stays null and the tap reports false instead of dereferencing a
    // missing content pane.
    SDialog* top = Top();
    GObject* obj = top != nullptr ? UiPath::Find(top->contentPane(), path) : nullptr;
    return obj != nullptr && GRoot::inst()->Click(obj);
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test that does not scan the rest.
      return line.rfind(prefix, 0) == 0;
    }));
  }
};

// The spin is left to the view: the test only advances frames, and the finish has to arrive
// between 3 and 6 seconds after the start. The waiting ball counts are then saved, so that a
// repeated finish can be shown to change neither them nor the number of notifications.
TEST_F(MinigameTest, ASpinEndsThroughTheViewAndIsPaidOnce) {
  ASSERT_NE(SlotMachineView::Instance(), nullptr);
  int finishes = 0;
  game().listener.OnSpinFinish(this, [&] { ++finishes; });
  game().SetBanditTimes(1);
  game().CheckStartSpin();
  ASSERT_TRUE(game().isSpinning());
  Advance(3.0, kFrame);
  EXPECT_TRUE(SlotMachineView::Instance()->world().isPlaying()) << "the reels are still going";
  Advance(3.0, kFrame);
  ASSERT_EQ(finishes, 1) << "the reels ended the spin";
  EXPECT_FALSE(game().isSpinning());
  const int32_t gold = game().waitSlotGoldBall();
  const int32_t blue = game().waitSlotBlueBall();
  SlotMachineView::Instance()->OnReelsFinished();  // a second end for the same spin
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(game().waitSlotGoldBall(), gold) << "not paid twice";
  EXPECT_EQ(game().waitSlotBlueBall(), blue);
  EXPECT_EQ(PlayStats::Current().spinsFinished, 1);
  // The callback holds a reference to the local counter, so it has to be removed before that
  // counter goes out of scope.
  game().listener.Remove(this);
}

// Each case sets the waiting counts as a finished spin would leave them, opens the prize and
// follows it through three stages: shown, closed with its balls handed over, and waiting counts
// back at zero. The case without balls takes the same path but must not request an interstitial.
TEST_F(MinigameTest, TheBanditPrizePaysItsBallsAndReleasesTheGate) {
  struct Case {
    SlotWinType win;
    int32_t gold;
    int32_t blue;
  };
  const Case cases[] = {
      {SlotWinType::GoldX50, 50, 0}, {SlotWinType::BlueX10, 0, 10}, {SlotWinType::Lucky777, 0, 0}};
  Util::IsLog = true;  // the interstitial request logs its ball count
  for (const Case& c : cases) {
    const auto id = static_cast<int32_t>(c.win);
    game().SetWaitSlotGoldBall(c.gold);
    game().SetWaitSlotBlueBall(c.blue);
    BasketManager* shooter = BasketManager::Instance();
    // Adding spawned and queued balls makes the sum independent of how far the shooter has got: a
    // ball leaving the queue lowers one term and raises the other.
    auto ballsOutOrQueued = [shooter] {
      return PlayStats::Current().dropBallsSpawned + shooter->GetWaitingCoinBall() +
             shooter->GetWaitingDollarBall();
    };
    const int64_t spawned = PlayStats::Current().dropBallsSpawned;
    const int64_t before = ballsOutOrQueued();
    // Created anew for each case, so the request count below covers this prize alone.
    testing::LogCapture capture;
    SceneDialogs::instance().OpenBanditPrize(id);
    ASSERT_EQ(TopName(), "BanditPrizeDialog") << id;
    auto* dialog = SDialogManager::instance().GetDialog<BanditPrizeDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->winType(), id);
    // The two advances bracket the closing time: at 0.9 s the dialog must still be up, and at 1.05
    // s it must be gone.
    Advance(0.9, kFrame);
    EXPECT_EQ(TopName(), "BanditPrizeDialog") << "the prize shows for a second";
    EXPECT_EQ(PlayStats::Current().dropBallsSpawned, spawned);
    Advance(0.15, kFrame);
    EXPECT_NE(TopName(), "BanditPrizeDialog") << "it closes itself";
    // At most one of the two counts is nonzero in each case, so the maximum is also the total: 50,
    // 10 and 0.
    const int n = std::max(c.gold, c.blue);
    int requests = 0;
    for (const auto& line : capture.lines)
      requests += line.text.find("ShowFullCloseSlotReward") != std::string::npos;
    EXPECT_EQ(requests, n > 0 ? 1 : 0) << "the slot interstitial is asked for after a ball prize";
    EXPECT_EQ(ballsOutOrQueued() - before, c.gold + c.blue) << "the prize balls are out or queued";
    if (n > 0) {
      EXPECT_EQ(game().waitSlotGoldBall() + game().waitSlotBlueBall(), n) << "gate held";
      // The hold lasts about 10 ms per ball, plus a 0.05 s margin: 0.55 s for 50 balls and 0.15 s
      // for 10.
      Advance(n * 0.01 + 0.05, kFrame);
    } else {
      Advance(0.05, kFrame);
    }
    EXPECT_EQ(game().waitSlotGoldBall(), 0) << id;
    EXPECT_EQ(game().waitSlotBlueBall(), 0) << id;
    Advance(15.0, kFrame);
    // At least: a prize ball through the lit middle hole may earn and pay another spin.
    EXPECT_GE(PlayStats::Current().dropBallsSpawned - spawned, c.gold + c.blue) << id;
    // Spins earned by the prize balls are dropped here so that they do not carry over into the
    // next case.
    game().SetBanditTimes(0);
  }
  Util::IsLog = false;
}

TEST_F(MinigameTest, TheSpinAgainOfferWaitsTwoSecondsBeforeItCanBeDeclined) {
  ScreenRegistry::instance().Open("TipSlotDialog");
  ASSERT_EQ(TopName(), "TipSlotDialog");
  Advance(1.0, kFrame);
  EXPECT_FALSE(Tap("thanksBtn")) << "disabled for 2 s";
  Advance(1.0, kFrame);
  EXPECT_EQ(TopName(), "TipSlotDialog");
  // Another ad point's reward changes nothing.
  Player::ad->listener.EmitEvent(AdPresenter::EventType::OnVideoAdReward,
                                 {&AdPointId::VIDEO_CLEAR});
  EXPECT_EQ(TopName(), "TipSlotDialog");
  // Together with the two earlier seconds this makes 2.5 s, clear of the limit, so the same tap
  // that failed at 1 s must now succeed.
  Advance(0.5, kFrame);
  EXPECT_TRUE(Tap("thanksBtn"));
  Advance(1.0, kFrame);
  EXPECT_EQ(TopName(), "none");
}

TEST_F(MinigameTest, TheReelsLieOnTheMachineAndItsLoopFollowsTheScene) {
  SlotMachineView* view = SlotMachineView::Instance();
  ASSERT_NE(view, nullptr);
  GComponent* panel = view->view();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent(), GRoot::inst());
  // Children with a lower index are drawn first, so the panel has to come before the HUD in the
  // root's list.
  EXPECT_LT(GRoot::inst()->GetChildIndex(panel), GRoot::inst()->GetChildIndex(hud()->ui()))
      << "under the HUD";
  // The machine is centred in the scene: so is its face on the stage.
  const float width = panel->width() * panel->scaleX();
  EXPECT_GT(width, 60);
  EXPECT_LT(width, GRoot::inst()->width());
  // The width is multiplied by the scale because x and the root's width are in root units, while
  // the panel's own width is unscaled.
  EXPECT_NEAR(panel->x() + width / 2, GRoot::inst()->width() / 2, 2);

  const int64_t idle = view->loopPlays();
  Advance(1.0, kFrame);
  EXPECT_EQ(view->loopPlays(), idle) << "silent while the machine rests";
  game().SetBanditTimes(1);
  game().CheckStartSpin();
  Advance(2.0, kFrame);
  const int64_t spinning = view->loopPlays();
  // Two seconds hold two full periods of 0.8 s, so at least two plays are due wherever the first
  // one falls.
  EXPECT_GE(spinning - idle, 2) << "replayed every 0.8 s while the reels run";
  // The reels are still running during this second, so an unchanged count shows that muting stops
  // the replays, not the end of the spin.
  SceneManagerX::Instance()->banditAudio().mute = true;  // sound switched off
  Advance(1.0, kFrame);
  EXPECT_EQ(view->loopPlays(), spinning);
  SceneManagerX::Instance()->banditAudio().mute = false;
  Advance(5.0, kFrame);
  EXPECT_FALSE(SceneManagerX::Instance()->banditAudio().playing) << "stops with the reels";
}

TEST_F(MinigameTest, TheMachineShowsTheFeverTotalsWhileFeverRuns) {
  GComponent* skin =
      dynamic_cast<GComponent*>(SlotMachineView::Instance()->view()->GetChild("skin"));
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->visible());
  // The threshold comes from the loaded configuration, so the test still reaches fever when that
  // number is tuned.
  for (int i = 0; i < JsonMeta::instance().coreConfig->crazyNeedCount; ++i)
    game().AddFeverCnt();
  ASSERT_TRUE(game().IsFeverTime());
  game().SetFeverCoin(1234);
  Advance(0.3, kFrame);
  EXPECT_TRUE(skin->visible());
  EXPECT_EQ(skin->GetChild("Coin")->text(), "1234");
  EXPECT_EQ(skin->GetChild("Dollar")->text(),
            RewardPresenter::ToAtomDiamondString(game().FeverDiamond()));
  // The cast drops the fraction, so 12.7 seconds left would read as "12s". The time is read after
  // the advance, to match what the panel last showed.
  EXPECT_EQ(skin->GetChild("Cnt")->text(),
            std::to_string(static_cast<int>(game().FeverTime())) + "s");
}

class FeverRewardTest : public MinigameTest {
 protected:
  // Sets the fever totals before the dialog opens and records the balances first, so that later
  // differences measure the payout alone. The half second spent here counts towards the dialog's
  // own delays.
  void Open(int64_t coin, int64_t atoms) {
    game().SetFeverCoin(coin);
    game().SetFeverDiamond(atoms);
    goldBefore = Player::reward->gold();
    atomsBefore = Player::reward->atomDiamond();
    ScreenRegistry::instance().Open("TipFeverRewardDialog");
    ASSERT_EQ(TopName(), "TipFeverRewardDialog");
    dialog = SDialogManager::instance().GetDialog<TipFeverRewardDialog>();
    Advance(0.5, kFrame);
  }
  std::string Page() const {
    // A missing dialog or controller yields "?", which fails a page comparison instead of crashing
    // the test.
    Controller* c1 = Top() != nullptr ? Top()->contentPane()->GetController("c1") : nullptr;
    return c1 != nullptr ? c1->selectedPage() : "?";
  }
  static int32_t FreeLeft() {
    return GameAdDelegateHelper::instance()
        .GetValidAdCountResult(&AdPointId::VIDEO_FEVER_DOUBLE)
        .validFreeCount;
  }
  int64_t goldBefore = 0;
  int64_t atomsBefore = 0;
  TipFeverRewardDialog* dialog = nullptr;
};

TEST_F(FeverRewardTest, AFreeUsePaysTheTotalsOnceMoreAndLaterTapsAreIgnored) {
  const int32_t free = FreeLeft();
  ASSERT_GT(free, 0) << "a fresh day has a free use";
  Open(1200, 35000);
  EXPECT_EQ(Page(), "Free");
  const std::string coinText = Top()->contentPane()->GetChild("Coin")->text();
  EXPECT_EQ(coinText, "+" + Util::ToKMBTUnitString(1200));
  EXPECT_EQ(Top()->contentPane()->GetChild("Dollar")->text(),
            "+" + RewardPresenter::ToAtomDiamondString(35000));
  EXPECT_FALSE(Top()->contentPane()->GetChild("multipleText1")->visible()) << "x2 shows later";
  ASSERT_TRUE(Tap("FreeBtn"));
  EXPECT_EQ(FreeLeft(), free - 1) << "one free use counted";
  EXPECT_TRUE(dialog->payoutStarted());
  // Without this wait the next taps could be swallowed by the click interval, and the test would
  // not show that the started payout is what makes the dialog ignore them.
  Advance(1.1, kFrame);  // past the click interval
  Tap("FreeBtn");
  Tap("PlayBtn");
  Tap("thanksBtn");
  EXPECT_EQ(PlayStats::Current().feverRewardsDoubled, 1);
  EXPECT_EQ(Count("Load2ShowRewardAd"), 0) << "no advert after the payout began";
  Advance(1.0, kFrame);
  EXPECT_EQ(TopName(), "none") << "closed 2 s after the payout began";
  Advance(3.0, kFrame);
  // The credit is checked only after three more seconds, so a second payment arriving late would
  // be noticed too.
  EXPECT_EQ(Player::reward->gold() - goldBefore, 1200) << "credited once";
  EXPECT_EQ(Player::reward->atomDiamond() - atomsBefore, 35000);
  EXPECT_EQ(FreeLeft(), free - 1);
}

TEST_F(FeverRewardTest, DecliningWaitsForTheButtonAndShowsTheInterstitialOrTheRatingPrompt) {
  struct Case {
    bool rating;
    int evaluateOpens;
  };
  int evaluates = 0;
  // A recording stand-in for the rating prompt; the real screen comes back at the end.
  auto realEvaluate = ScreenRegistry::instance().Remove("EvaluateDialog");
  ScreenRegistry::instance().Add("EvaluateDialog", [&](const EventArgs& args) {
    ++evaluates;
    EXPECT_EQ(std::any_cast<int32_t>(args.at(0)), 2);
  });
  for (const Case c : {Case{false, 0}, Case{true, 1}, Case{true, 0}}) {
    // The prompt is for the first fever reward only: the third case finds it marked.
    Player::gameSdkData().openRate = c.rating;
    evaluates = 0;
    Open(10, 0);
    EXPECT_FALSE(Tap("thanksBtn")) << "not before 2 s";
    Advance(1.0, kFrame);
    EXPECT_EQ(TopName(), "TipFeverRewardDialog");
    // Open has already used 0.5 s, so the dialog is 1.5 s old at the check above and 2.3 s old at
    // the tap that must succeed.
    Advance(0.8, kFrame);
    ASSERT_TRUE(Tap("thanksBtn"));
    Advance(0.4, kFrame);
    EXPECT_EQ(evaluates, 0) << "the prompt waits half a second";
    // The two waits put the checks at 0.4 s and 0.6 s after the tap, on either side of the
    // prompt's half second.
    Advance(0.2, kFrame);
    EXPECT_EQ(evaluates, c.evaluateOpens) << c.rating;
    EXPECT_EQ(Player::reward->gold(), goldBefore) << "declining pays nothing more";
    Advance(1.0, kFrame);
  }
  // The recording handler refers to local variables of this test, so it must leave the registry
  // before they go away.
  ScreenRegistry::instance().Remove("EvaluateDialog");
  if (realEvaluate) ScreenRegistry::instance().Add("EvaluateDialog", std::move(realEvaluate));
}

TEST_F(FeverRewardTest, TotalsOfZeroStillRunTheWholeFlight) {
  Open(0, 0);
  // Either button starts the payout; which one is offered depends on whether a free use is left,
  // so the page decides.
  ASSERT_TRUE(Tap(Page() == "Free" ? "FreeBtn" : "PlayBtn"));
  Advance(0.7, kFrame);
  bool flying = false;
  for (const auto& child : GRoot::inst()->children())
    flying = flying || child->name() == "DialogModalLayer";
  EXPECT_TRUE(flying) << "the flight's dimming layer is up";
  Advance(3.0, kFrame);
  EXPECT_EQ(TopName(), "none");
  EXPECT_EQ(Player::reward->gold(), goldBefore);
  // The payout is counted even though it adds nothing to the balance.
  EXPECT_EQ(PlayStats::Current().feverRewardsDoubled, 1);
}

}  // namespace
}  // namespace hd
