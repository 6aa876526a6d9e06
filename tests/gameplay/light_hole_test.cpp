// SPDX-License-Identifier: MIT
#include "gameplay/light_hole.h"

#include <gtest/gtest.h>

#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/scene_manager_x.h"
#include "platform/scene/render_state.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

class LightHoleTest : public testing::ShootingFixture {};

// Seven different holes make a row. Lighting one again returns its index but adds nothing, so the
// loop needs the other five to reach six before the final light.
TEST_F(LightHoleTest, TheSeventhDistinctLightEarnsASpinAndPausesLighting) {
  EXPECT_EQ(lights->LightAHole(2), 2);
  EXPECT_EQ(lights->LightAHole(2), 2) << "a lit hole still answers";
  EXPECT_EQ(lights->Lights().size(), 1u) << "but the count does not grow";
  for (int i : {0, 1, 3, 4, 5})
    lights->LightAHole(i);
  EXPECT_TRUE(lights->IsLit(5));
  // The seventh light may start its spin at once, which moves it from the earned count to the
  // running state. Adding the two gives a sum that grows by one either way.
  const int32_t spins = game().BanditTimes() + static_cast<int32_t>(game().isSpinning());
  EXPECT_EQ(lights->LightAHole(6), 6);
  EXPECT_TRUE(lights->Lights().empty());
  EXPECT_TRUE(lights->holeFireAnt()->enabled);
  EXPECT_EQ(game().BanditTimes() + static_cast<int32_t>(game().isSpinning()), spins + 1);
  EXPECT_EQ(lights->LightAHole(3), -1) << "refused during the flash pause";
  // By 4.95 s the effect is off and the holes are dark again; 5.15 s after the seventh light the
  // holes accept lights.
  Seconds(4.95);
  EXPECT_FALSE(lights->holeFireAnt()->enabled);
  EXPECT_FALSE(lights->IsLit(0));
  Seconds(0.2);
  EXPECT_EQ(lights->LightAHole(3), 3);
}

TEST_F(LightHoleTest, ANegativeIndexLightsARandomUnlitHole) {
  // Leaves only hole 3 dark, so the random choice has a single possible result.
  for (int i : {0, 1, 2, 4, 5, 6})
    lights->LightAHole(i);
  EXPECT_EQ(lights->GetEmptyHole(), 3);
  EXPECT_EQ(lights->LightAHole(-1), 3) << "the seventh light, which also ends the row";
  EXPECT_TRUE(lights->Lights().empty());
}

TEST_F(LightHoleTest, FeverLightsEveryHoleAndRestoresThoseLitBefore) {
  lights->LightAHole(1);
  lights->LightAHole(4);
  scene->LightFeverHoles();
  for (int i = 0; i < LightHole::kHoleCount; ++i)
    EXPECT_TRUE(lights->IsLit(i)) << i;
  // Hole 2 wasn't lit before fever, and lighting it is still refused while fever has all holes on.
  EXPECT_EQ(lights->LightAHole(2), -1);
  scene->RestoreHoles();
  for (int i = 0; i < LightHole::kHoleCount; ++i)
    EXPECT_EQ(lights->IsLit(i), i == 1 || i == 4) << i;
}

TEST(ExtendToolsTest, DisorderKeepsTheElements) {
  std::vector<int> list = {1, 2, 3, 4, 5, 6, 7};
  ExtendTools::Disorder(list);
  // The order after shuffling is random, so the test sorts a copy and checks only that no element
  // was lost or repeated.
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  std::vector<int> one = {9};
  EXPECT_EQ(ExtendTools::Disorder(one), (std::vector<int>{9}));
}

class SceneManagerTest : public testing::ShootingFixture {};

TEST(SceneManagerCamera, FieldOfViewFollowsTheScreenRatio) {
  // 16:9 gives 60 degrees whichever side comes first; a longer screen widens the view.
  EXPECT_FLOAT_EQ(SceneManagerX::FieldOfViewFor(1920, 1080), 60.0f);
  EXPECT_FLOAT_EQ(SceneManagerX::FieldOfViewFor(1080, 1920), 60.0f);
  EXPECT_NEAR(SceneManagerX::FieldOfViewFor(2166.6667f, 1000), 69.83f, 0.02f);
}

TEST_F(SceneManagerTest, EnlargeKeepsTheLongerTimeAndPauseStopsTheClock) {
  GameObject* ring = scene->basket()->m_circle();
  scene->EnlargeBasket(10);
  Seconds(6);
  scene->EnlargeBasket(10);  // 4 s left: back to 10
  EXPECT_NEAR(scene->enlargeTime(), 10, 0.02);
  scene->EnlargeBasket(5);  // less than what remains: kept
  EXPECT_NEAR(scene->enlargeTime(), 10, 0.02);
  EXPECT_FLOAT_EQ(ring->transform().scale.x, 0.9f);
  scene->Pause();
  // Twice the remaining 10 s, so a clock that ran during the pause would have ended the effect.
  Seconds(20);
  EXPECT_NEAR(scene->enlargeTime(), 10, 0.02) << "not spent while paused";
  scene->Resume();
  Seconds(10.1);
  EXPECT_FALSE(scene->isEnlarge());
  EXPECT_FLOAT_EQ(ring->transform().scale.x, 0.8f);
}

TEST_F(SceneManagerTest, HiddenBlocksComeBackButTheClearedBaffleStaysHidden) {
  // Starts the clear prop's cooldown, which decides how long the baffle stays away. The blocks
  // return after about 2 s on their own, and the baffle only once the cooldown has ended.
  game().CDBaffle();
  scene->HideBaffle();
  scene->HideAllBlock();
  EXPECT_FALSE(scene->blockRoot()->activeSelf());
  Seconds(2.1);
  EXPECT_TRUE(scene->blockRoot()->activeSelf());
  EXPECT_FALSE(scene->baffle()->activeSelf()) << "the clear prop still runs";
  Seconds(61);
  EXPECT_TRUE(scene->baffle()->activeSelf());
}

TEST_F(SceneManagerTest, TheFeverCountdownShowsWholeSeconds) {
  // Ten calls more than the 30 needed; the surplus must not start fever a second time.
  for (int i = 0; i < 40; ++i)
    game().AddFeverCnt();
  ASSERT_TRUE(game().IsFeverTime());
  EXPECT_EQ(scene->feverCalls(), 1);
  // Seven frames of 1/60 s are about 0.117 s, enough for one tick of 0.1 s but not two. The text
  // drops the fraction, so 59.9 shows as 59s.
  Frames(7);  // one 0.1 s tick: 59.9 left
  EXPECT_EQ(scene->banditTimeText(), "59s");
  EXPECT_TRUE(scene->banditSkin()->activeSelf());
  EXPECT_TRUE(lights->isFever());
}

TEST_F(SceneManagerTest, AMysteryPickIsATypeOfTheTableWithAnItem) {
  // The built-in table has weights; a pick always returns one of its types.
  const int32_t type = scene->GetMysteryTarget();
  EXPECT_GE(type, 1);
  EXPECT_GE(scene->GetItem(type), 1);
  EXPECT_EQ(scene->GetItem(-5), 0);
}

}  // namespace
}  // namespace hd
