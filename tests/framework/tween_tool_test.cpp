// SPDX-License-Identifier: MIT
#include "framework/tween_tool.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/tw.h"
#include "platform/ui/g_component.h"

namespace hd {
namespace {

class Stage : public GComponent {
 public:
  Stage() { SetOnStage(true); }
};

// A root with a panel holding the icon, a bar holding the target and a top layer, each at an
// offset, so a wrong coordinate space shows.
class IconFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root->SetSize(540, 960);
    panel = static_cast<GComponent*>(root->AddChild(std::make_shared<GComponent>()));
    panel->SetXY(100, 400);
    bar = static_cast<GComponent*>(root->AddChild(std::make_shared<GComponent>()));
    bar->SetXY(20, 30);
    layer = static_cast<GComponent*>(root->AddChild(std::make_shared<GComponent>()));
    layer->SetXY(5, 5);
    icon = panel->AddChild(std::make_shared<GObject>());
    icon->SetSize(40, 40);
    icon->SetXY(10, 20);  // centre in root coordinates: (130, 440)
    target = bar->AddChild(std::make_shared<GObject>());
    target->SetSize(60, 20);
    target->SetXY(200, 0);  // centre in root coordinates: (250, 40)
    TweenTool::SetTopLayerProvider([this] { return layer; });
  }
  void TearDown() override {
    TweenTool::SetTopLayerProvider({});
    tw::Reset();
    tween::TweenManager::Default().KillAll();
  }
  static void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) {
      tween::TweenManager::Default().Update(0.01f);
    }
  }

  std::shared_ptr<Stage> root = std::make_shared<Stage>();
  GComponent* panel = nullptr;
  GComponent* bar = nullptr;
  GComponent* layer = nullptr;
  GObject* icon = nullptr;
  GObject* target = nullptr;
};

TEST_F(IconFlightTest, IconJumpsIntoTheTopLayerAndLandsOnTheTarget) {
  std::weak_ptr<GObject> alive = icon->shared();
  icon->SetVisible(false);
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, target, 0.8f, [&] { ++finished; });
  EXPECT_EQ(icon->parent(), layer);
  EXPECT_TRUE(icon->visible());
  EXPECT_TRUE(icon->pivotAsAnchor());
  EXPECT_FLOAT_EQ(icon->x(), 125);  // (130, 440) in the layer at (5, 5)
  EXPECT_FLOAT_EQ(icon->y(), 435);

  Run(0.3f);
  EXPECT_NEAR(icon->scaleX(), 0.8f, 1e-4);
  Run(0.02f + 0.4f);  // swollen at the top of the jump
  EXPECT_NEAR(icon->scaleX(), 0.8f * 1.5f, 1e-4);
  Run(0.21f);  // the path ends 0.92 s after the start
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(icon->x(), 245, 1e-3);  // (250, 40) in the layer
  EXPECT_NEAR(icon->y(), 35, 1e-3);
  EXPECT_FALSE(alive.expired());
  Run(0.25f);  // 1.18 s: faded out, popped and destroyed
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(tw::targetCount(), 0);
}

TEST_F(IconFlightTest, LeavingTheStageOnTheWaySkipsTheFinish) {
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, target, 1, [&] { ++finished; });
  Run(0.5f);
  root->RemoveChild(layer);  // the layer goes, with the icon in it
  Run(2);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tw::targetCount(), 0);
}

}  // namespace
}  // namespace hd
