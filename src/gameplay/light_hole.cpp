// SPDX-License-Identifier: MIT
#include "gameplay/light_hole.h"

#include <algorithm>
#include <string>

#include "framework/s_player.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "platform/engine_time.h"
#include "platform/scene/render_state.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {

// Collects lit holes in _lights until seven distinct ones make a full row, then clears the list,
// flashes the row and reports it to the game presenter. _lastTime holds the end of the refusal
// period that follows. Fever only changes what is displayed and leaves _lights alone, which is how
// RecoverHoles can rebuild the earlier picture from it.
void LightHole::Awake() {
  s_instance = this;
  _holeFireAnt = gameObject()->GetComponent<Animator>();
  for (int32_t i = 0; i < kHoleCount; ++i)
    _holes[i] = gameObject()->FindChild("Light_" + std::to_string(i));
  _lights.reserve(kHoleCount);
  _tmp.reserve(kHoleCount);
  // Starts in the past so the first light is accepted: at time 0 this is -10, and LightAHole
  // refuses only while _lastTime is at or after the current time.
  _lastTime = EngineTime::time() - 2 * kCdTime;
}

void LightHole::Start() {
  if (_holeFireAnt != nullptr) _holeFireAnt->enabled = false;
}

void LightHole::OnDestroy() {
  SPlayer::timer().RemoveTimer(kFlashTimerKey);
  // Clears the pointer only if it is still ours, so a newer instance stays registered.
  if (s_instance == this) s_instance = nullptr;
}

void LightHole::SetLight(int32_t index, bool on) {
  if (index >= 0 && index < kHoleCount && _holes[index] != nullptr) _holes[index]->SetActive(on);
}

bool LightHole::IsLit(int32_t index) const {
  return index >= 0 && index < kHoleCount && _holes[index] != nullptr &&
         _holes[index]->activeSelf();
}

int32_t LightHole::GetEmptyHole() {
  _tmp.clear();
  for (int32_t i = 0; i < kHoleCount; ++i) {
    if (std::find(_lights.begin(), _lights.end(), i) == _lights.end()) _tmp.push_back(i);
  }
  if (_tmp.empty()) return -1;
  ExtendTools::Disorder(_tmp);
  return _tmp.front();
}

int32_t LightHole::LightAHole(int32_t index) {
  ExtendTools::PlaySound("火焰点亮");
  if (_lastTime >= EngineTime::time() || _isfever) return -1;
  if (index < 0) {
    index = GetEmptyHole();
    if (index == -1) return -1;
  }
  if (index >= kHoleCount) return -1;
  // A hole that is already lit is not added again, so the size counts distinct holes.
  if (std::find(_lights.begin(), _lights.end(), index) == _lights.end()) _lights.push_back(index);
  SetLight(index, true);
  if (_lights.size() > 6) {
    AllLight();
  } else if (_holeFireAnt != nullptr && _holeFireAnt->enabled) {
    _holeFireAnt->enabled = false;
  }
  return index;
}

void LightHole::AllLight() {
  _lights.clear();
  _lastTime = EngineTime::time() + kCdTime;
  if (_holeFireAnt != nullptr) {
    _holeFireAnt->enabled = true;
    _holeFireAnt->Play("twinkle");
  }
  // The flash ends after 4.9 s, just before lights are accepted again at 5 s, so switching
  // everything off cannot wipe out a newly collected light. The callback looks the instance up
  // again because it holds no pointer to this object.
  SPlayer::timer().SetTimer(
      kCdTime - 0.1f,
      [] {
        LightHole* self = Instance();
        if (self == nullptr) return;
        if (self->_holeFireAnt != nullptr) self->_holeFireAnt->enabled = false;
        for (int32_t i = 0; i < kHoleCount; ++i)
          self->SetLight(i, false);
      },
      kFlashTimerKey, 1);
  if (Player::game != nullptr) {
    Player::game->FullLight();
    GameStatisticsHelper::instance().SlotShow(Player::game->spinToday(), 1);
  }
  GameTagHelper::instance().LoadVideo();
}

void LightHole::FeverHoles() {
  _isfever = true;
  if (_holeFireAnt != nullptr) _holeFireAnt->enabled = false;
  // A pending flash timer would otherwise switch the lights off in the middle of fever.
  SPlayer::timer().RemoveTimer(kFlashTimerKey);
  for (int32_t i = 0; i < kHoleCount; ++i)
    SetLight(i, true);
  GameUiPorts::hud().ShowFeverEffect(true);
}

void LightHole::RecoverHoles() {
  for (int32_t i = 0; i < kHoleCount; ++i)
    SetLight(i, std::find(_lights.begin(), _lights.end(), i) != _lights.end());
  GameUiPorts::hud().ShowFeverEffect(false);
  _isfever = false;
}

}  // namespace hd
