// SPDX-License-Identifier: MIT
#pragma once

#include "gameplay/falling_ball.h"

namespace hd {

/// A mystery ball: lights the hole it falls into and pays one random bag item.
class MysteryBall final : public FallingBall {
 public:
  void Drop(Vec3 pos);

 protected:
  void OnHole(int32_t index) override;
  void Release() override;
  void CountLost() override;
};

}  // namespace hd
