// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace hd {

/// Nodes of an intrusive list handed out from fixed chunks and taken back onto a free list,
/// so a steady state allocates nothing and a node keeps its address while it is out. `kLink`
/// is the node's free-list pointer; the pool also uses it to park nodes that a walk in
/// progress may still reach, until the owner says no walk runs. The owner resets the node's
/// other fields. Main thread only.
template <class Node, size_t kPerChunk, Node* Node::*kLink>
class NodePool {
 public:
  /// A node from the free list (a new chunk when it is empty), its link cleared.
  Node* Acquire() {
    if (!_free) {
      _chunks.push_back(std::make_unique<Node[]>(kPerChunk));
      Node* chunk = _chunks.back().get();
      for (size_t i = 0; i < kPerChunk; ++i) {
        chunk[i].*kLink = _free;
        _free = &chunk[i];
      }
    }
    Node* node = _free;
    _free = node->*kLink;
    node->*kLink = nullptr;
    return node;
  }

  /// Back onto the free list now.
  void Release(Node* node) {
    node->*kLink = _free;
    _free = node;
  }

  /// Kept out of the free list until ReleaseParked.
  void Park(Node* node) {
    node->*kLink = _parked;
    _parked = node;
  }

  /// Every parked node through `reset`, then back onto the free list.
  template <class Reset>
  void ReleaseParked(Reset&& reset) {
    while (_parked) {
      Node* node = _parked;
      _parked = node->*kLink;
      reset(node);
      Release(node);
    }
  }

 private:
  Node* _free = nullptr;
  Node* _parked = nullptr;
  std::vector<std::unique_ptr<Node[]>> _chunks;
};

}  // namespace hd
