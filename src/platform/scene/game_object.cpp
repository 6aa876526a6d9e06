// SPDX-License-Identifier: MIT
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/math3d.h"

namespace hd {
namespace {

// Bits of `_memoValid`, one for each kept world value: with all three kept it is 7, and a plain
// move clears bit 1 and leaves 6.
constexpr uint8_t kMemoPosition = 1, kMemoRotation = 2, kMemoScale = 4;

// Compares exactly, with no tolerance, so a shortcut taken on it skips only turns that change
// nothing.
bool IsIdentity(const Quat& q) {
  return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

}  // namespace

// Children are not destroyed with their parent: they become roots and keep their local transforms.
GameObject::~GameObject() {
  for (auto& c : _components)
    c->OnDestroy();
  // Components go before the links: their OnDestroy may still look at the hierarchy.
  _components.clear();
  if (_parent) std::erase(_parent->_children, this);
  // The queue is static and holds raw pointers, so a queued object has to leave it before its
  // memory goes.
  if (_poseQueued) std::erase(s_poseChanges, this);
  // One new stamp serves all the orphaned subtrees. Without it a grandchild would keep returning
  // world values worked out through this object.
  const uint64_t orphaned = ++s_poseClock;
  for (GameObject* child : _children) {
    child->_parent = nullptr;
    child->StampSubtree(orphaned, true);  // their local transforms are now world poses
  }
  // Makes every cached activeInHierarchy() recompute; a child that was inactive only because of
  // this parent may now be active.
  ++s_hierarchyVersion;
}

void GameObject::MarkPoseChanged(bool turnedOrScaled) {
  StampSubtree(++s_poseClock, turnedOrScaled);
}

// Pushes the stamp down to every descendant, so a later read compares its own stamps instead of
// walking up. A change costs time in proportion to the subtree. A plain move leaves `_turnStamp`
// alone, which is what lets kept rotations and scales survive it.
void GameObject::StampSubtree(uint64_t stamp, bool turnedOrScaled) {
  _poseStamp = stamp;
  if (turnedOrScaled) _turnStamp = stamp;
  // The flag limits an object to one queue entry however often it moves before ClearPoseChanges.
  if (_poseWatched && !_poseQueued) {
    _poseQueued = true;
    s_poseChanges.push_back(this);
  }
  for (GameObject* child : _children)
    child->StampSubtree(stamp, turnedOrScaled);
}

// The flags are reset along with the queue: an object whose flag stayed set would not be queued
// again.
void GameObject::ClearPoseChanges() {
  for (GameObject* o : s_poseChanges)
    o->_poseQueued = false;
  s_poseChanges.clear();
}

void GameObject::SetLocalPosition(Vec3 position) {
  // Writing the value already held gives no new stamp, so watchers and kept world values are not
  // disturbed.
  if (position == _transform.position) return;
  _transform.position = position;
  MarkPoseChanged(false);  // world rotations and scales below stay what they were
}

void GameObject::SetLocalRotation(Quat rotation) {
  if (rotation == _transform.rotation) return;
  _transform.rotation = rotation;
  MarkPoseChanged();
}

void GameObject::SetLocalScale(Vec3 scale) {
  if (scale == _transform.scale) return;
  _transform.scale = scale;
  MarkPoseChanged();
}

// Unlike the single setters this does not compare first, so even an equal transform gives a new
// stamp.
void GameObject::SetLocalTransform(const Transform& transform) {
  _transform = transform;
  MarkPoseChanged();
}

// The owner link and the list entry are in place before Awake runs, so Awake can use gameObject()
// and find its own component through GetComponent. Awake runs at once, even on an inactive object.
void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component* raw = component.get();
  _components.push_back(std::move(component));
  ++Component::s_hookLayoutVersion;
  raw->Awake();
}

bool GameObject::activeInHierarchy() const {
  // Cached until any object's active flag or parent changes: the per-frame walks ask for
  // every component, and pooled objects sit deep and idle most frames.
  if (_activeCacheVersion == s_hierarchyVersion) return _activeCache;
  bool active = true;
  for (const GameObject* o = this; o; o = o->_parent) {
    if (!o->_active) {
      active = false;
      break;
    }
  }
  _activeCache = active;
  _activeCacheVersion = s_hierarchyVersion;
  return active;
}

void GameObject::SetActive(bool active) {
  if (_active == active) return;
  _active = active;
  // Turning off and on again adds 2, so the epoch shows the round trip although `_active` reads
  // the same.
  ++_activationEpoch;
  ++s_hierarchyVersion;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->_parent)
    o = o->_parent;
  return o;
}

// Does nothing when the parent is unchanged or when the new parent is this object or one of its
// descendants.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (GameObject* p = parent; p; p = p->_parent) {
    if (p == this) return;  // would make a cycle
  }
  // Read before the link changes, because these values are worked out through the old parent.
  Vec3 position = worldPosition();
  Quat rotation = worldRotation();
  Vec3 scale = lossyScale();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  ++s_hierarchyVersion;
  if (_parent) _parent->_children.push_back(this);
  if (worldPositionStays) {
    // Has to follow the relinking, since it converts the world pose through the new `_parent`.
    SetWorldPose(position, rotation);
    Vec3 parentScale = _parent ? _parent->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. Where the parent's scale
    // is 0 the world value is kept as the local one.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    _transform.scale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                        safeDiv(scale.z, parentScale.z)};
  }
  MarkPoseChanged();  // a new parent moves the world pose even when the local one stays
}

// Each segment is matched against direct children only, and the first match is taken without going
// back to try a sibling of the same name. Empty segments are skipped, so "A//B" equals "A/B"; an
// empty path gives nullptr.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const GameObject* next = nullptr;
    for (const GameObject* child : current->_children) {
      if (child->_name == segment) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

// Drops outdated bits and adopts the current stamps, so a caller that gets false must compute the
// value and set its bit.
bool GameObject::MemoHas(uint8_t bit) const {
  // The position follows every pose change; rotation and scale only turns and scalings.
  if (_memoStamp != _poseStamp) {
    _memoStamp = _poseStamp;
    _memoValid &= static_cast<uint8_t>(~kMemoPosition);
  }
  if (_memoTurnStamp != _turnStamp) {
    _memoTurnStamp = _turnStamp;
    _memoValid &= kMemoPosition;
  }
  return (_memoValid & bit) != 0;
}

// A root's local position is its world position, so roots bypass the memo.
Vec3 GameObject::worldPosition() const {
  if (!_parent) return _transform.position;
  if (!MemoHas(kMemoPosition)) {
    _memoPosition = _parent->TransformPoint(_transform.position);
    _memoValid |= kMemoPosition;
  }
  return _memoPosition;
}

void GameObject::SetWorldPosition(Vec3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quat GameObject::worldRotation() const {
  if (!_parent) return _transform.rotation;
  if (!MemoHas(kMemoRotation)) {
    const Quat parentRotation = _parent->worldRotation();
    _memoRotation =
        IsIdentity(_transform.rotation) ? parentRotation : parentRotation * _transform.rotation;
    _memoValid |= kMemoRotation;
  }
  return _memoRotation;
}

// Solves parent * local = world for local. With the parent turned 90° about z and 90° about z
// requested, local becomes the identity.
void GameObject::SetWorldRotation(Quat rotation) {
  SetLocalRotation(_parent ? NormalizedQuat(Conjugate(_parent->worldRotation()) * rotation)
                           : rotation);
}

void GameObject::SetWorldPose(Vec3 position, Quat rotation) {
  Vec3 localPosition = position;
  Quat localRotation = rotation;
  if (_parent) {
    localPosition = _parent->InverseTransformPoint(position);
    localRotation = NormalizedQuat(Conjugate(_parent->worldRotation()) * rotation);
  }
  if (localPosition == _transform.position && localRotation == _transform.rotation) return;
  // A pure move passes false here, so rotations and scales kept in the subtree stay valid.
  const bool turned = !(localRotation == _transform.rotation);
  _transform.position = localPosition;
  _transform.rotation = localRotation;
  MarkPoseChanged(turned);
}

Vec3 GameObject::lossyScale() const {
  if (!_parent) return _transform.scale;
  if (!MemoHas(kMemoScale)) {
    _memoScale = Scale(_parent->lossyScale(), _transform.scale);
    _memoValid |= kMemoScale;
  }
  return _memoScale;
}

// Scales, turns, moves, then hands the result to the parent. With scale 2, a 90° turn about z and
// position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vec3 GameObject::TransformPoint(Vec3 local) const {
  // Most objects are not turned, and turning by the identity would only cost time.
  const Vec3 scaled = Scale(_transform.scale, local);
  Vec3 inParent = _transform.position +
                  (IsIdentity(_transform.rotation) ? scaled : Rotate(_transform.rotation, scaled));
  return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost ancestor first: (5, 2, 0) in that example goes back
// to (1, 0, 0). The conjugate is the inverse only for a unit quaternion. An axis with scale 0
// yields 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
  Vec3 unrotated = Rotate(Conjugate(_transform.rotation), inParent - _transform.position);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, _transform.scale.x), safeDiv(unrotated.y, _transform.scale.y),
          safeDiv(unrotated.z, _transform.scale.z)};
}

}  // namespace hd
