// SPDX-License-Identifier: MIT
#include "gameplay/main_scene.h"

#include "gameplay/basket.h"
#include "gameplay/basket_ball.h"
#include "gameplay/basket_manager.h"
#include "gameplay/death_cube.h"
#include "gameplay/light_hole.h"
#include "gameplay/mystery_ball.h"
#include "gameplay/pool_maneger.h"
#include "gameplay/scene_manager_x.h"
#include "gameplay/small.h"
#include "platform/log.h"
#include "platform/scene/scene.h"

namespace hd {

namespace {

// Loads the main scene, attaches a behaviour to each named object and then fills the ball pools. A
// failed load returns before any wiring, while a missing object is logged and skipped, so the
// other behaviours are still attached. A component already on an object is reused instead of
// doubled.
template <typename T>
T* AttachTo(std::string_view path) {
  GameObject* object = Scene::Instance().FindPath(path);
  if (object == nullptr) {
    log::Error("MainScene: no object " + std::string(path));
    return nullptr;
  }
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

}  // namespace

LoadResult MainScene::Load() {
  LoadResult result = SceneLoader::LoadScene("main");
  if (!result.ok) return result;
  // Basket goes on before SceneManagerX, whose Start looks the component up and keeps the pointer.
  AttachTo<Basket>("Basket");
  AttachTo<LightHole>("LightHole");
  AttachTo<SceneManagerX>("SceneManager");
  AttachTo<BasketManager>("BasketManager");
  // A scene without this object simply gets no catch cubes, and no error is logged.
  if (GameObject* cubes = Scene::Instance().FindPath("DeathCubes")) {
    for (GameObject* cube : cubes->children()) {
      if (cube->GetComponent<DeathCube>() == nullptr) cube->AddComponent<DeathCube>();
    }
  }
  PoolManeger::SetPool(PoolManeger::kBasketBall);
  ObjectPool::Instance().Prewarm(PoolManeger::kBasketBall, kPrewarmThrown);
  ObjectPool::Instance().Prewarm(PoolManeger::kSmall, kPrewarmSmall);
  ObjectPool::Instance().Prewarm(PoolManeger::kMysteryBall, kPrewarmMystery);
  return result;
}

}  // namespace hd
