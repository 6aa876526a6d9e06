// SPDX-License-Identifier: MIT
#pragma once

// Vector, quaternion and matrix operations on the plain types of platform/math.h, for the
// scene's transforms, the camera and the physics hand-off. Kept apart from math.h so the
// basic types stay a tiny header.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math.h"

namespace hd {

inline constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

inline constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 Normalized(Vec3 v) {
  float len = v.Length();
  return len > 1e-12f ? v * (1.0f / len) : Vec3{};
}
inline constexpr float MaxAbsComponent(Vec3 v) {
  float ax = v.x < 0 ? -v.x : v.x, ay = v.y < 0 ? -v.y : v.y, az = v.z < 0 ? -v.z : v.z;
  return std::max(ax, std::max(ay, az));
}

inline constexpr Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// Inverse of a unit quaternion.
inline constexpr Quat Conjugate(Quat q) {
  return {-q.x, -q.y, -q.z, q.w};
}
inline Quat NormalizedQuat(Quat q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-12f) return {};
  float inv = 1.0f / len;
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}
inline constexpr Vec3 Rotate(Quat q, Vec3 v) {
  // v' = v + 2w(u × v) + 2u × (u × v), u = (x, y, z)
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}
inline Quat AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = Normalized(axis);
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}
/// Euler angles in degrees applied z first, then x, then y (the engine's convention, so
/// orientations written as (90, 90, 0) in the scene data keep their meaning).
inline Quat FromEuler(Vec3 degrees) {
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
         AngleAxis(degrees.z, {0, 0, 1});
}

/// Column-major 4×4 matrix (OpenGL layout): m[column * 4 + row].
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += a.at(row, k) * b.at(k, col);
      r.at(row, col) = sum;
    }
  }
  return r;
}

/// Translation × rotation × scale.
inline Mat4 TrsMatrix(Vec3 t, Quat q, Vec3 s) {
  Vec3 cx = Rotate(q, {s.x, 0, 0}), cy = Rotate(q, {0, s.y, 0}), cz = Rotate(q, {0, 0, s.z});
  Mat4 r;
  r.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  return r;
}

}  // namespace hd
