// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hd {

/// What the game presenter asks of the 3D scene when fever starts and ends. The scene manager
/// implements it and installs itself through GameScenePorts while the main scene exists.
class IFeverScene {
 public:
  virtual ~IFeverScene() = default;
  /// Fever starts: the scene enters its fever presentation and drops the fever balls.
  virtual void FeverTime() = 0;
  /// Lights the fever holes.
  virtual void LightFeverHoles() = 0;
  /// Fever ended: the holes go back to normal.
  virtual void RestoreHoles() = 0;
  virtual void PauseBanditSound() = 0;
  /// Switches the background music to the clip named `clip` (under "Sound/").
  virtual void PlayMusic(std::string_view clip) = 0;
};

/// The shooting controller's enlarge effect.
class IShootScene {
 public:
  virtual ~IShootScene() = default;
  virtual void Enlarge(bool on) = 0;
};

/// Where the game presenter finds the scene side. Every slot starts empty, and an empty slot
/// makes the call a no-op, so the presenter runs headless and before the scene exists. The
/// implementer installs itself when created and clears the slot (Set...(nullptr)) when
/// destroyed; the presenter never owns them. Main thread only.
class GameScenePorts {
 public:
  static IFeverScene* fever() { return s_fever; }
  static IShootScene* shoot() { return s_shoot; }
  static void SetFever(IFeverScene* scene) { s_fever = scene; }
  static void SetShoot(IShootScene* scene) { s_shoot = scene; }

 private:
  static inline IFeverScene* s_fever = nullptr;
  static inline IShootScene* s_shoot = nullptr;
};

}  // namespace hd
