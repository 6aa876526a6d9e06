// SPDX-License-Identifier: MIT
#include "ui/scene_probe.h"

#include "gameplay/basket_ball.h"
#include "gameplay/basket_manager.h"
#include "platform/scene/render_state.h"

namespace hd::testing {

// Looks up scene facts by name for UI tests: the material on the waiting ball, and whether the
// material library holds a given material. A missing manager, ball or renderer gives the text "<no
// waiting ball>", so a test comparing names needs no null checks.
std::string WaitingBallMaterial() {
  BasketManager* shooter = BasketManager::Instance();
  BasketBall* ball = shooter != nullptr ? shooter->waitingBall() : nullptr;
  auto* renderer = ball != nullptr ? ball->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  return renderer != nullptr ? renderer->material.name : "<no waiting ball>";
}

bool MaterialExists(const std::string& name) {
  return MaterialLibrary::Instance().Find(name) != nullptr;
}

}  // namespace hd::testing
