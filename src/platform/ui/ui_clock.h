// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

namespace hd {

/// Something advanced by the UI clock (transitions, movie clips).
class UITicker {
 public:
  virtual ~UITicker() = default;
  virtual void Tick(float dt) = 0;
};

/// The clock of UI animations. It runs on unscaled time and keeps running while the game is
/// paused by a dialog; GRoot::Update advances it once per frame. Tickers may register or
/// unregister themselves (and others) while being ticked. Main thread only.
class UIClock {
 public:
  static void Add(UITicker* ticker);
  static void Remove(UITicker* ticker);
  static bool Contains(const UITicker* ticker);
  static void Update(float dt);
  /// Number of registered tickers.
  static size_t Count();
  /// Drops every ticker (tests, shutdown).
  static void Clear();

 private:
  // Never destroyed: UI objects held by other statics unregister during exit, in no fixed order.
  static std::vector<UITicker*>& Tickers();
  static inline int s_updating = 0;
  static inline bool s_dirty = false;
};

}  // namespace hd
