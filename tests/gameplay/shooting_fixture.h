// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "economy/reward_presenter.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/basket.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/light_hole.h"
#include "gameplay/main_scene.h"
#include "gameplay/play_stats.h"
#include "gameplay/scene_manager_x.h"
#include "platform/assets.h"
#include "platform/engine_random.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene_files/resources.h"
#include "platform/simulation_switch.h"
#include "support/game_fixture.h"

namespace hd::testing {

/// A fresh root (GameFixture) with the shooting scene loaded and wired, stepped in 1/60 s
/// frames like the game. The scene's own fever, hole and enlarge handlers replace the
/// fixture's recording scene once loaded.
class ShootingFixture : public GameFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GameFixture::SetUp();
    EngineRandom::Seed(1234);
    // UnloadScene keeps the root's persistent object (its per-frame pump drives the timers).
    Scene::Instance().UnloadScene();
    PhysicsWorld::ResetInstance();
    ObjectPool::Instance().Clear();
    Resources::ClearCache();
    Assets::ResetRoot();
    SimulationSwitch::physicsEnabled = true;
    PlayStats::Reset();
    LoadResult result = MainScene::Load();
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.problems, 0);
    shooter = BasketManager::Instance();
    scene = SceneManagerX::Instance();
    lights = LightHole::Instance();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(lights, nullptr);
    Frames(1);  // Start runs: the basket reads its speed, the first waiting ball appears
  }

  void TearDown() override {
    bot.End();
    Scene::Instance().UnloadScene();
    ObjectPool::Instance().Clear();
    PhysicsWorld::ResetInstance();
    GameFixture::TearDown();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      driver.Step(kFrame);
      if (botRunning) bot.Tick();
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  /// A returning player with `balls` in stock.
  void GiveBalls(int32_t balls) {
    game().ClearGiftBasketBall();
    game().SetBasketBallCnt(balls);
  }
  /// Sets the diamond balance so that the diamond ratio is `ratio`.
  static void SetDiamondRatio(double ratio) {
    const auto diamonds = static_cast<int64_t>(
        ratio * static_cast<double>(RewardPresenter::redeemDiamondTarget()) / 10000.0 + 0.5);
    Player::reward->SetAtomDiamond(diamonds * RewardPresenter::kAtomsPerDiamond);
  }
  void StartBot(AutoplayOptions options) {
    bot.Begin(options);
    botRunning = true;
  }

  BasketManager* shooter = nullptr;
  SceneManagerX* scene = nullptr;
  LightHole* lights = nullptr;
  AutoplayBot bot;
  bool botRunning = false;
};

}  // namespace hd::testing
