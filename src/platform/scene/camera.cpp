// SPDX-License-Identifier: MIT
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hd {
namespace {

// The list is created on first use, so it is ready whichever camera awakes first. The pointers do
// not own the cameras.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::Awake() {
  Cameras().push_back(this);
}

void Camera::OnDestroy() {
  // Without this, main() would read a destroyed camera.
  std::erase(Cameras(), this);
}

// Prefers an active camera marked isMain, else the first active one in Awake order, else null.
Camera* Camera::main() {
  Camera* fallback = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->enabled || !c->gameObject()->activeInHierarchy()) continue;
    if (c->isMain) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

void Camera::SetScreenSize(float width, float height) {
  // Sizes of at least 1 keep the divisions by width and height in the screen-to-world methods
  // valid.
  _width = std::max(width, 1.0f);
  _height = std::max(height, 1.0f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const GameObject* o = gameObject();
  // The camera looks along its local -z, so depth is positive in front and negative behind.
  Vec3 local = Rotate(Conjugate(o->worldRotation()), world - o->worldPosition());
  float depth = -local.z;
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A point on the camera plane has no projection; keep it finite and far off-screen.
  float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  float ndcX = local.x / (d * tanHalf * aspect());
  float ndcY = local.y / (d * tanHalf);
  return {(ndcX + 1) * 0.5f * _width, (ndcY + 1) * 0.5f * _height, depth};
}

Vec3 Camera::WorldToUIPoint(Vec3 world) const {
  Vec3 s = WorldToScreenPoint(world);
  // Screen y grows upwards and UI y downwards: at height 720, y 700 becomes 20.
  return {s.x, _height - s.y, s.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / _width * 2 - 1;
  float ndcY = screen.y / _height * 2 - 1;
  // Reverses WorldToScreenPoint, with screen.z as the distance along the view axis.
  Vec3 local{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, -screen.z};
  const GameObject* o = gameObject();
  return o->worldPosition() + Rotate(o->worldRotation(), local);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / _width * 2 - 1;
  float ndcY = screen.y / _height * 2 - 1;
  const GameObject* o = gameObject();
  Vec3 dir = Rotate(o->worldRotation(), {ndcX * tanHalf * aspect(), ndcY * tanHalf, -1});
  return {o->worldPosition(), Normalized(dir)};
}

Mat4 Camera::ViewMatrix() const {
  const GameObject* o = gameObject();
  Quat inv = Conjugate(o->worldRotation());
  // Inverts the placement by turning the negated position back; the object's scale is left out.
  Vec3 t = Rotate(inv, o->worldPosition() * -1.0f);
  return TrsMatrix(t, inv, {1, 1, 1});
}

Mat4 Camera::ProjectionMatrix() const {
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float n = nearClip, fa = farClip;
  Mat4 p;
  p.m.fill(0);
  p.at(0, 0) = f / aspect();
  p.at(1, 1) = f;
  // These two terms map the near plane to -1 and the far plane to 1 after division by w, which is
  // -z.
  p.at(2, 2) = (fa + n) / (n - fa);
  p.at(2, 3) = 2 * fa * n / (n - fa);
  p.at(3, 2) = -1;
  return p;
}

}  // namespace hd
