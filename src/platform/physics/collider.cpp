// SPDX-License-Identifier: MIT
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"

namespace hd {

void Collider::Awake() {
  PhysicsWorld::Instance().Register(this);
}

void Collider::OnDestroy() {
  // Uses Current rather than Instance and does nothing when there is no world.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value must not reach Touch, which would mark the collider as changed.
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  Touch();
}

void Collider::SetCenter(Vec3 center) {
  if (_center == center) return;
  _center = center;
  Touch();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
  // There is no equality check here, so even an identical material counts as a change.
  _material = material;
  Touch();
}

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  Touch();
}

void BoxCollider::SetSize(Vec3 size) {
  _size = size;
  Touch();
}

void CylinderCollider::SetDimensions(float radius, float height, int axis) {
  _radius = radius;
  _height = height;
  // An axis outside 0..2 becomes 1 (y), as in the constructor.
  _axis = axis < 0 || axis > 2 ? 1 : axis;
  Touch();
}

void RingCollider::SetDimensions(float radius, float tubeRadius, int segments) {
  _radius = radius;
  _tubeRadius = tubeRadius;
  // Fewer than 3 segments cannot enclose a hole, so 2 becomes 3.
  _segments = segments < 3 ? 3 : segments;
  Touch();
}

}  // namespace hd
