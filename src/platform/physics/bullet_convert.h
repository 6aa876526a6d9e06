// SPDX-License-Identifier: MIT
#pragma once

// Conversions between our plain math types and Bullet's. Only for platform/physics sources.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math.h"

namespace hd {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace hd
