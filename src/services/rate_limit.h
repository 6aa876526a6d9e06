// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hd {

/// The play window of one rate-limited key (a sound or a vibration).
struct LimitItem {
  float passTime = 0;  ///< seconds into the current window
  int32_t count = 0;   ///< plays in the current window
  float duration = 0;  ///< window length, seconds
  int32_t limit = 0;   ///< plays allowed at once
};

/// Per-key rate limits: a key plays at most `limit` times at once, and one more each time a
/// window of `duration` seconds passes. Main thread only.
class RateLimiter {
 public:
  /// Asks to play `key` now. A known key takes the request's duration and limit and plays
  /// when its count is below the limit; a new key always plays. True when it may play.
  bool Request(std::string_view key, float duration, int32_t limit);
  /// Once per frame: every window grows by `dt`; a full window ends, releasing one play.
  void Advance(float dt);

  const LimitItem* Find(std::string_view key) const;
  size_t size() const { return _items.size(); }
  void Clear() { _items.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, LimitItem, Hash, std::equal_to<>> _items;
};

using LimitSoundItem = LimitItem;
using LimitVibrateItem = LimitItem;

}  // namespace hd
