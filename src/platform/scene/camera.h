// SPDX-License-Identifier: MIT
#pragma once

#include "platform/math.h"
#include "platform/math3d.h"
#include "platform/scene/game_object.h"

namespace hd {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

/// A perspective camera. It looks along its object's local −z with local +y up, so with no
/// rotation it looks down the world's −z axis, toward the board.
///
/// Screen points are in pixels. WorldToScreenPoint follows the engine: origin bottom-left,
/// y up, z = distance in front of the camera (negative behind it). The UI counts y from the
/// top: WorldToUIPoint gives that directly (same x, y = screenHeight − y).
class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClip = 1.0f;
  float farClip = 5000.0f;
  /// The camera whose view the game shows (the scene's "Main Camera").
  bool isMain = false;

  void Awake() override;
  void OnDestroy() override;

  /// The first active camera marked isMain, else the first active camera, else nullptr.
  static Camera* main();

  void SetScreenSize(float width, float height);
  float screenWidth() const { return _width; }
  float screenHeight() const { return _height; }
  float aspect() const { return _height > 0 ? _width / _height : 1.0f; }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToUIPoint(Vec3 world) const;
  /// Inverse of WorldToScreenPoint: (x, y, distance in front) back to the world.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  /// World → view, and view → clip (OpenGL conventions, depth −1..1), for the renderer.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

 private:
  float _width = 1080;
  float _height = 1920;
};

}  // namespace hd
