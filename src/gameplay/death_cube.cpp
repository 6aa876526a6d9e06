// SPDX-License-Identifier: MIT
#include "gameplay/death_cube.h"

#include "gameplay/basket_ball.h"
#include "gameplay/falling_ball.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace hd {

void DeathCube::Catch(GameObject* object) {
  if (object == nullptr) return;
  // Destroying a pooled ball would leave it in the scene's tracking lists and the dollar-ball
  // list for good; it ends through its own clean-up instead.
  if (auto* ball = object->GetComponent<BasketBall>()) {
    ball->Lost();
  } else if (auto* falling = object->GetComponent<FallingBall>()) {
    falling->Lost();
  } else if (!object->persistent()) {
    Scene::Instance().Destroy(object);
  }
}

void DeathCube::OnCollisionEnter(const Collision& collision) {
  Catch(collision.gameObject);
}

void DeathCube::OnTriggerEnter(const Collider& other) {
  Catch(other.gameObject());
}

}  // namespace hd
