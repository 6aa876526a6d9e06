// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/node_pool.h"
#include "platform/event_args.h"

namespace hd {

/// Callbacks per event in registration order, indexed by owner so that an owner's callbacks
/// can be dropped together. Main thread only.
///
/// While locked (an iteration is running) `Add` and `Remove` are deferred and applied, adds
/// first then removes, in request order, when the iteration that unlocks the list ends. So an
/// owner that removes itself and registers again during one emission ends up with nothing.
/// Nested iterations share the one lock flag: the innermost one that finishes unlocks the list
/// and applies what was deferred; the outer ones carry on safely over the changed list
/// (callbacks removed meanwhile are skipped, nodes are only recycled once no iteration runs).
///
/// Callback nodes and owner entries are pooled: with a stable set of owners, registering,
/// removing and iterating allocate nothing once warmed up.
template <typename TEvent, typename TCallback>
class SLockList {
  static_assert(std::is_enum_v<TEvent> || std::is_integral_v<TEvent>);

  struct Node {
    TCallback callback{};
    Node* next = nullptr;
    Node* prev = nullptr;
    bool removed = false;
    Node* nextFree = nullptr;
  };
  struct LinkedList {
    Node* head = nullptr;
    Node* tail = nullptr;
  };

 public:
  /// Where one of an owner's callbacks sits.
  struct EventNodePair {
    TEvent _eventKey;
    Node* _node;
  };
  struct DelayAddEntry {
    ObjKey _objKey;
    TEvent _eventKey;
    TCallback _callback;
  };

  /// The callbacks of one event. Creating it locks the list; destroying it (at the end of the
  /// range-for, or when the loop is left early) unlocks it and applies deferred changes.
  class IterList {
   public:
    class Iterator {
     public:
      TCallback& operator*() const { return _node->callback; }
      Iterator& operator++() {
        _node = Skip(_node->next);
        ++_index;
        return *this;
      }
      bool operator!=(std::nullptr_t) const { return _node != nullptr; }
      bool operator==(std::nullptr_t) const { return _node == nullptr; }
      /// Position of the current callback within this iteration.
      int32_t index() const { return _index; }

     private:
      friend class IterList;
      explicit Iterator(Node* node) : _node(node) {}
      Node* _node;
      int32_t _index = 0;
    };

    IterList(const IterList&) = delete;
    IterList& operator=(const IterList&) = delete;
    ~IterList() { _owner->LeaveIteration(); }

    Iterator begin() const { return Iterator(Skip(_first)); }
    std::nullptr_t end() const { return nullptr; }

   private:
    friend class SLockList;
    IterList(SLockList* owner, Node* first) : _owner(owner), _first(first) {
      _owner->EnterIteration();
    }
    SLockList* _owner;
    Node* _first;
  };

  SLockList() = default;
  SLockList(const SLockList&) = delete;
  SLockList& operator=(const SLockList&) = delete;

  /// Appends `callback` to the event's list under `objKey` (deferred while locked). The same
  /// callback may be registered twice and is then called twice.
  void Add(ObjKey objKey, TEvent eventType, TCallback callback) {
    if (_isLock) {
      _delayAddList.push_back(DelayAddEntry{objKey, eventType, std::move(callback)});
      return;
    }
    const auto value = static_cast<int64_t>(eventType);
    if (value < 0) return;  // event enumerations are non-negative; nothing could emit it
    const auto i = static_cast<size_t>(value);
    if (_callbackLists.size() < i + 1) _callbackLists.resize(i + 1);

    Node* node = AcquireNode();
    node->callback = std::move(callback);
    LinkedList& list = _callbackLists[i];
    node->prev = list.tail;
    if (list.tail) {
      list.tail->next = node;
    } else {
      list.head = node;
    }
    list.tail = node;

    auto it = _items.find(objKey);
    if (it == _items.end()) {
      if (!_spareOwners.empty()) {
        auto entry = std::move(_spareOwners.back());
        _spareOwners.pop_back();
        entry.key() = objKey;
        entry.mapped().clear();
        it = _items.insert(std::move(entry)).position;
      } else {
        it = _items.try_emplace(objKey).first;
      }
    }
    it->second.push_back(EventNodePair{eventType, node});
  }

  /// Drops every callback of `objKey` (deferred while locked).
  void Remove(ObjKey objKey) {
    if (_isLock) {
      _delayRemoveList.push_back(objKey);
      return;
    }
    auto it = _items.find(objKey);
    if (it == _items.end()) return;
    for (const EventNodePair& pair : it->second) {
      Unlink(_callbackLists[static_cast<size_t>(pair._eventKey)], pair._node);
    }
    _spareOwners.push_back(_items.extract(it));
  }

  /// The callbacks of `eventType`; an event never registered gives an empty list.
  IterList operator[](TEvent eventType) {
    const auto value = static_cast<int64_t>(eventType);
    Node* first = nullptr;
    if (value >= 0 && static_cast<size_t>(value) < _callbackLists.size()) {
      first = _callbackLists[static_cast<size_t>(value)].head;
    }
    return IterList(this, first);
  }

  void Begin() { _isLock = true; }
  void End() {
    _isLock = false;
    CheckAddAndRemove();
  }
  /// When unlocked: applies deferred registrations, then deferred owner removals, in order.
  void CheckAddAndRemove() {
    if (_isLock) return;
    if (!_delayAddList.empty()) {
      for (DelayAddEntry& entry : _delayAddList) {
        Add(entry._objKey, entry._eventKey, std::move(entry._callback));
      }
      _delayAddList.clear();
    }
    if (!_delayRemoveList.empty()) {
      for (ObjKey objKey : _delayRemoveList)
        Remove(objKey);
      _delayRemoveList.clear();
    }
  }

  bool IsLocked() const { return _isLock; }
  bool HasOwner(ObjKey objKey) const { return _items.count(objKey) != 0; }
  /// Live callbacks registered for `eventType` (walks the list; for tests and diagnostics).
  int32_t CountOf(TEvent eventType) const {
    const auto value = static_cast<int64_t>(eventType);
    if (value < 0 || static_cast<size_t>(value) >= _callbackLists.size()) return 0;
    int32_t n = 0;
    for (Node* node = _callbackLists[static_cast<size_t>(value)].head; node; node = node->next) {
      ++n;
    }
    return n;
  }

 private:
  static Node* Skip(Node* node) {
    while (node && node->removed)
      node = node->next;
    return node;
  }

  Node* AcquireNode() {
    Node* node = _nodes.Acquire();
    node->next = nullptr;
    node->prev = nullptr;
    node->removed = false;
    return node;
  }

  // An unlinked node keeps its `next` so an iteration standing on it can move on; it is
  // recycled (and its callback destroyed) only when no iteration can reach it any more.
  void Unlink(LinkedList& list, Node* node) {
    if (node->prev) {
      node->prev->next = node->next;
    } else {
      list.head = node->next;
    }
    if (node->next) {
      node->next->prev = node->prev;
    } else {
      list.tail = node->prev;
    }
    node->removed = true;
    if (_iterationDepth > 0) {
      _nodes.Park(node);
    } else {
      Reset(node);
      _nodes.Release(node);
    }
  }

  static void Reset(Node* node) {
    node->callback = TCallback{};
    node->next = nullptr;
    node->prev = nullptr;
  }

  void EnterIteration() {
    ++_iterationDepth;
    Begin();
  }
  void LeaveIteration() {
    --_iterationDepth;
    End();
    if (_iterationDepth == 0) _nodes.ReleaseParked(&SLockList::Reset);
  }

  std::vector<LinkedList> _callbackLists;
  std::unordered_map<ObjKey, std::vector<EventNodePair>> _items;
  std::vector<DelayAddEntry> _delayAddList;
  std::vector<ObjKey> _delayRemoveList;
  bool _isLock = false;

  int32_t _iterationDepth = 0;
  NodePool<Node, 32, &Node::nextFree> _nodes;
  std::vector<typename std::unordered_map<ObjKey, std::vector<EventNodePair>>::node_type>
      _spareOwners;
};

}  // namespace hd
