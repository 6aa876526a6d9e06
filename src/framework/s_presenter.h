// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/util.h"

namespace hd {

/// A plain logic object for one area of the game. Registered with the root once at start-up
/// and from then on called only by the root, in registration order. Holds no scene or UI
/// objects; UI observes it through its `listener` registry. Main thread only.
class SPresenter {
 public:
  virtual ~SPresenter() = default;

  /// Every frame while all presenters are ready; `dt` is the scaled frame delta.
  virtual void Update(float /*dt*/) {}
  /// Once per second of accumulated frame time.
  virtual void OnSecondTick() {}
  /// Bind to the persisted record and set up. Called once, before any presenter's OnEnter.
  virtual void OnInit() = 0;
  /// A new local day began (also on the very first run).
  virtual void OnNewDay() {}
  /// The app was away for more than 10 seconds.
  virtual void OnOfflineTimeTick(int64_t /*offlineTime*/) {}
  /// Called once after every presenter's OnInit.
  virtual void OnEnter() {}
  /// Called once when the main game scene is shown.
  virtual void EnterMainScene() {}

  /// The presenter's class name, the tag of its log lines.
  virtual std::string_view logTag() const = 0;

  template <typename... Ts>
  std::string ToLogMessage(const Ts&... values) const {
    return Util::ToLogMessage(logTag(), values...);
  }
  /// Callers test Util::IsLog first when building the values is not free.
  template <typename... Ts>
  void LogDebug(const Ts&... values) const {
    Util::LogDebug(logTag(), values...);
  }
};

}  // namespace hd
