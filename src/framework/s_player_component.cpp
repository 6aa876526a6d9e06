// SPDX-License-Identifier: MIT
#include "framework/s_player_component.h"

#include "framework/s_player.h"

namespace hd {

void SPlayerComponent::Update() {
  if (_player != nullptr) _player->Update();
}

void SPlayerComponent::OnApplicationPause(bool paused) {
  // Going to the background needs nothing: records are saved as they change.
  if (!paused && _player != nullptr) _player->OnEnterForeground();
}

}  // namespace hd
