// SPDX-License-Identifier: MIT
#include "platform/scene/render_state.h"

#include <algorithm>

#include "platform/engine_time.h"

namespace hd {

MaterialLibrary& MaterialLibrary::Instance() {
  static MaterialLibrary library;
  return library;
}

void MaterialLibrary::Define(Material material) {
  // The name is copied first because the move below takes it out of `material`. Defining a known
  // name again replaces its entry.
  std::string name = material.name;
  _materials[name] = std::move(material);
}

const Material* MaterialLibrary::Find(std::string_view name) const {
  auto it = _materials.find(name);
  return it == _materials.end() ? nullptr : &it->second;
}

bool MeshRenderer::SetMaterialByName(std::string_view name) {
  const Material* found = MaterialLibrary::Instance().Find(name);
  if (!found) return false;
  material = *found;
  return true;
}

void ParticleEffect::Start() {
  // The count check keeps an effect that was already played before its Start from being started a
  // second time.
  if (playOnAwake && _playCount == 0) Play();
}

void ParticleEffect::Update() {
  if (!_playing || _paused) return;
  _time += EngineTime::deltaTime();
  if (_time >= duration) {
    // Subtracting keeps the overshoot: with duration 1, a time of 1.25 becomes 0.25. A duration of
    // 0 must not enter the loop, which would never end.
    if (loop && duration > 0) {
      while (_time >= duration)
        _time -= duration;
    } else {
      _playing = false;
      _time = 0;
    }
  }
}

// On a paused effect this only lifts the pause, keeping the time and the play count.
void ParticleEffect::Play() {
  if (_paused) {
    _paused = false;
    return;
  }
  if (_playing) return;
  _playing = true;
  _time = 0;
  ++_playCount;
}

void ParticleEffect::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
}

// Stop clears both flags, so Play passes its two early returns.
void ParticleEffect::Restart() {
  Stop();
  Play();
}

void Animator::Update() {
  _time += EngineTime::deltaTime();
}

bool Animator::Play(std::string_view state) {
  if (std::find(states.begin(), states.end(), state) == states.end()) return false;
  _state = std::string(state);
  _time = 0;
  return true;
}

}  // namespace hd
