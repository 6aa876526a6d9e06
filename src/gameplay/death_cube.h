// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/game_object.h"

namespace hd {

/// A box around the play area that catches whatever leaves it. Game balls end there as
/// their own clean-up says (back to their pool, out of the scene's lists, a thrown ball still
/// pays its miss); anything else is destroyed.
class DeathCube : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(const Collider& other) override;

 private:
  static void Catch(GameObject* object);
};

}  // namespace hd
