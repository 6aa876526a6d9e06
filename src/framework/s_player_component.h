// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene/game_object.h"

namespace hd {

class SPlayer;

/// The per-frame pump on the persistent "[GPlayer]" object: calls the root's Update every frame
/// and tells it when the app returns to the foreground.
class SPlayerComponent : public Component {
 public:
  explicit SPlayerComponent(SPlayer* player) : _player(player) {}

  void Update() override;
  void OnApplicationPause(bool paused) override;

  SPlayer* _player = nullptr;
};

}  // namespace hd
