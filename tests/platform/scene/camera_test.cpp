// SPDX-License-Identifier: MIT
#include "platform/scene/camera.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

namespace hd {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    GameObject* o = Scene::Instance().CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    camera->fieldOfView = 90;  // tan 45° = 1 keeps the expected values round
    camera->SetScreenSize(1000, 2000);
  }
  void TearDown() override { Scene::Instance().Clear(); }
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsKnownPointsWithYUpOnScreenAndYDownForTheUi) {
  struct Case {
    Vec3 world;
    Vec3 screen;  // x, y from the bottom, depth
    float uiY;
  };
  // Aspect 0.5: at depth 10 the view is 10 wide each side vertically, 5 horizontally.
  const Case cases[] = {
      {{0, 0, -10}, {500, 1000, 10}, 1000},      // centre
      {{5, 0, -10}, {1000, 1000, 10}, 1000},     // right edge
      {{0, 10, -10}, {500, 2000, 10}, 0},        // top edge: UI y 0
      {{-2.5f, -5, -10}, {250, 500, 10}, 1500},  // lower left quarter
      {{0, 20, -40}, {500, 1500, 40}, 500},      // farther away
  };
  for (const Case& c : cases) {
    Vec3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    EXPECT_NEAR(camera->WorldToUIPoint(c.world).y, c.uiY, 1e-2f);
    Vec3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    EXPECT_NEAR(back.z, c.world.z, 1e-3f);
  }
}

TEST_F(CameraTest, FollowsItsObjectsPoseAndGivesRaysThroughPixels) {
  GameObject* o = camera->gameObject();
  o->SetLocalPosition({100, 0, 0});
  o->SetLocalRotation(AngleAxis(90, {0, 1, 0}));  // now looks along −x
  Vec3 s = camera->WorldToScreenPoint({90, 0, 0});
  EXPECT_NEAR(s.x, 500, 1e-2f);
  EXPECT_NEAR(s.y, 1000, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  EXPECT_LT(camera->WorldToScreenPoint({110, 0, 0}).z, 0) << "behind the camera";

  Ray ray = camera->ScreenPointToRay({500, 1000});
  EXPECT_NEAR(ray.direction.x, -1, 1e-4f);
  // The matrices agree with the projection: clip.xy / clip.w is the normalised point.
  Mat4 pv = camera->ProjectionMatrix() * camera->ViewMatrix();
  Vec3 p{90, 5, -2.5f};
  float clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] = pv.at(r, 0) * p.x + pv.at(r, 1) * p.y + pv.at(r, 2) * p.z + pv.at(r, 3);
  Vec3 screen = camera->WorldToScreenPoint(p);
  EXPECT_NEAR((clip[0] / clip[3] + 1) * 0.5f * 1000, screen.x, 1e-2f);
  EXPECT_NEAR((clip[1] / clip[3] + 1) * 0.5f * 2000, screen.y, 1e-2f);
}

TEST_F(CameraTest, MainPrefersTheMarkedActiveCamera) {
  GameObject* other = Scene::Instance().CreateObject("UI Camera");
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera) << "first active camera when none is marked";
  second->isMain = true;
  EXPECT_EQ(Camera::main(), second);
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
  Scene::Instance().Clear();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hd
