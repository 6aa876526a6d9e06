// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

/// Linear RGBA, 0..1. Not the UI's 8-bit `Color`: both live in namespace hd, and two classes of
/// one name in one library would break the one-definition rule.
struct LinearColor {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const LinearColor&) const = default;
};

/// The look of a surface as plain data; the renderer reads it, game code swaps it.
struct Material {
  std::string name;
  LinearColor color;
  std::string texture;  // texture resource name, empty for plain colour
  /// Surface detail the renderer paints: "seams", "planks", "target", "hole", "reels" or
  /// "strings" (a cylinder drawn as knotted strings); empty for none.
  std::string pattern;
  LinearColor emission{0, 0, 0, 1};
  bool operator==(const Material&) const = default;
};

/// Named materials from the scene's and templates' "materials" blocks. Main thread only.
class MaterialLibrary {
 public:
  static MaterialLibrary& Instance();
  void Define(Material material);
  /// nullptr when the name is unknown.
  const Material* Find(std::string_view name) const;
  void Clear() { _materials.clear(); }

 private:
  std::map<std::string, Material, std::less<>> _materials;
};

enum class MeshKind { None, Sphere, Box, Cylinder, Ring, Quad };

/// Something to draw: a unit mesh scaled by `size` and the object's transform, in a material.
/// The material is the object's own copy (changing it changes this object only).
class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Sphere;
  Vec3 size{1, 1, 1};
  Material material;
  bool visible = true;

  /// Copies a library material; false (and unchanged) when the name is unknown.
  bool SetMaterialByName(std::string_view name);
};

/// Playback state of a particle effect; the renderer draws it from this state later.
/// Time advances with the scaled frame time while the object is active.
class ParticleEffect : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  LinearColor color;

  void Start() override;
  void Update() override;

  /// Starts playing from the beginning unless already playing (as the engine does).
  void Play();
  /// Stops and rewinds.
  void Stop();
  /// Stop then Play: always from the beginning.
  void Restart();
  void Pause() { _paused = true; }
  bool isPlaying() const { return _playing && !_paused; }
  bool isPaused() const { return _paused; }
  float time() const { return _time; }
  /// Times Play started the effect from the beginning (tests, renderer bursts).
  int playCount() const { return _playCount; }

 private:
  bool _playing = false;
  bool _paused = false;
  float _time = 0;
  int _playCount = 0;
};

/// A state machine stand-in: the current named state and its time. Disabled = frozen.
class Animator : public Component {
 public:
  std::vector<std::string> states;
  void Update() override;
  /// False when the state is unknown (nothing changes).
  bool Play(std::string_view state);
  const std::string& currentState() const { return _state; }
  float stateTime() const { return _time; }

 private:
  std::string _state;
  float _time = 0;
};

}  // namespace hd
