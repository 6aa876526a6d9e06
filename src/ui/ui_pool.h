#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace hd {

/// Idle effect objects of one kind, kept for reuse under a key ("UI/FlyNum"): a throw can
/// start a dozen flying numbers, and rebuilding their views each time would allocate on every
/// hole hit. T needs `bool _pooled` (true while idle). Main thread only.
template <typename T>
class UIPool {
 public:
  explicit UIPool(std::string_view key) : _key(key) {}
  std::string_view key() const { return _key; }

  /// An idle object, or a new one when none is idle.
  T* Spawn() {
    T* obj = nullptr;
    if (_idle.empty()) {
      _all.push_back(std::make_unique<T>());
      obj = _all.back().get();
    } else {
      obj = _idle.back();
      _idle.pop_back();
    }
    obj->_pooled = false;
    return obj;
  }
  /// Keeps `obj` for the next Spawn; a second return of the same object is ignored.
  void UnSpawn(T* obj) {
    if (obj == nullptr || obj->_pooled) return;
    obj->_pooled = true;
    _idle.push_back(obj);
  }
  /// Destroys every object, idle or in use (tests: nothing may still refer to them).
  void Clear() {
    _idle.clear();
    _all.clear();
  }
  size_t idleCount() const { return _idle.size(); }
  size_t totalCount() const { return _all.size(); }

 private:
  std::string_view _key;
  std::vector<std::unique_ptr<T>> _all;
  std::vector<T*> _idle;
};

}  // namespace hd
