// SPDX-License-Identifier: MIT
#include "services/rate_limit.h"

namespace hd {

bool RateLimiter::Request(std::string_view key, float duration, int32_t limit) {
  if (auto it = _items.find(key); it != _items.end()) {
    LimitItem& item = it->second;
    item.duration = duration;
    item.limit = limit;
    if (item.count >= item.limit) return false;
    ++item.count;
    return true;
  }
  // A new key is stored with a count of 1 and no look at `limit`, so even a limit of 0 lets its
  // first play through.
  _items.emplace(std::string(key), LimitItem{0, 1, duration, limit});
  return true;
}

void RateLimiter::Advance(float dt) {
  for (auto& [key, item] : _items) {
    item.passTime += dt;
    // With duration 0.5, a dt of 1.2 still releases one play: passTime restarts at 0 and the
    // excess is dropped.
    if (item.passTime >= item.duration) {
      item.passTime = 0;
      if (item.count > 0) --item.count;
    }
  }
}

const LimitItem* RateLimiter::Find(std::string_view key) const {
  auto it = _items.find(key);
  return it == _items.end() ? nullptr : &it->second;
}

}  // namespace hd
