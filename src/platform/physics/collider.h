// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

/// Surface response of a collider. Bullet combines two surfaces by multiplying frictions and
/// restitutions.
struct PhysicMaterial {
  float friction = 0.5f;
  float restitution = 0.0f;
  float rollingFriction = 0.0f;
};

enum class ColliderShape { Sphere, Box, Cylinder, Ring };

/// A collision volume on a game object, simulated by the physics world. Without a Rigidbody
/// on the same object it is static; a static collider whose object moves (the basket and its
/// hoop) is switched to kinematic on its first move, so balls feel its motion.
///
/// A trigger (isTrigger) pushes nothing; it reports OnTriggerEnter once per arrival, from exact
/// shape contact (not bounding boxes). Changing the shape, the centre, the trigger flag or the
/// surface takes effect at the next physics step. Sizes are in local units and are scaled by
/// the object's lossy scale (spheres, cylinders and rings by its largest component).
class Collider : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  virtual ColliderShape shapeType() const = 0;

  bool isTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  /// Offset of the volume from the object's origin, in local units. Ignored (with a warning)
  /// on a Rigidbody's own collider: bodies rotate about their object's origin.
  Vec3 center() const { return _center; }
  void SetCenter(Vec3 center);
  const PhysicMaterial& material() const { return _material; }
  void SetMaterial(const PhysicMaterial& material);

  /// Bumped by every change the physics world must rebuild for.
  uint32_t revision() const { return _revision; }
  /// Counts such changes on every collider.
  static uint64_t changes() { return s_changes; }

 protected:
  void Touch() {
    ++_revision;
    ++s_changes;
  }

 private:
  friend class PhysicsWorld;
  bool _isTrigger = false;
  Vec3 _center;
  PhysicMaterial _material;
  uint32_t _revision = 1;
  uint32_t _slot = UINT32_MAX;
  static inline uint64_t s_changes = 0;
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}
  ColliderShape shapeType() const override { return ColliderShape::Sphere; }
  float radius() const { return _radius; }
  void SetRadius(float radius);

 private:
  float _radius;
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vec3 size = {1, 1, 1}) : _size(size) {}
  ColliderShape shapeType() const override { return ColliderShape::Box; }
  /// Full edge lengths (not half extents).
  Vec3 size() const { return _size; }
  void SetSize(Vec3 size);

 private:
  Vec3 _size;
};

/// A cylinder along one local axis (0 = x, 1 = y, 2 = z): pegs across the drop board.
class CylinderCollider final : public Collider {
 public:
  CylinderCollider(float radius = 0.5f, float height = 1.0f, int axis = 1)
      : _radius(radius), _height(height), _axis(axis < 0 || axis > 2 ? 1 : axis) {}
  ColliderShape shapeType() const override { return ColliderShape::Cylinder; }
  float radius() const { return _radius; }
  float height() const { return _height; }
  int axis() const { return _axis; }
  void SetDimensions(float radius, float height, int axis);

 private:
  float _radius, _height;
  int _axis;
};

/// A torus in the local x-z plane (a hoop's rim), built from `segments` capsules around a
/// circle of `radius` with tube radius `tubeRadius`.
class RingCollider final : public Collider {
 public:
  RingCollider(float radius = 1.0f, float tubeRadius = 0.1f, int segments = 16)
      : _radius(radius), _tubeRadius(tubeRadius), _segments(segments < 3 ? 3 : segments) {}
  ColliderShape shapeType() const override { return ColliderShape::Ring; }
  float radius() const { return _radius; }
  float tubeRadius() const { return _tubeRadius; }
  int segments() const { return _segments; }
  void SetDimensions(float radius, float tubeRadius, int segments);

 private:
  float _radius, _tubeRadius;
  int _segments;
};

/// One report of two solid colliders starting to touch, as seen by the receiving object.
/// Valid during the OnCollisionEnter call only; keep `otherId` to refer to the other later.
struct Collision {
  const Collider* collider = nullptr;  // the other object's collider
  GameObject* gameObject = nullptr;    // the other object
  ObjectId otherId;
  /// A contact point in world space, and the contact normal pointing from the other object
  /// toward the receiver.
  Vec3 point;
  Vec3 normal;
  /// Receiver's velocity minus the other's at the start of the step that made them touch
  /// (the impact speed; after the step the solver has already stopped them).
  Vec3 relativeVelocity;

  std::string_view name() const { return gameObject->name(); }
  std::string_view layer() const { return gameObject->layer(); }
};

}  // namespace hd
