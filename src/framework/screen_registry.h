// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_args.h"

namespace hd {

/// The game's screens by name: each dialog (or start-up routine) the HUD and the scene may
/// open is registered under its class name ("BanditPrizeDialog") by the room that builds it:
/// each screen room has one `Add...Screens(ScreenRegistry&)` function, and the root's wiring
/// calls them all at start-up (`src/root/screens.cpp`). Opening a name nobody registered
/// logs one warning per name and does nothing: the caller keeps the game going on its own
/// (see SceneDialogs). Main thread only.
class ScreenRegistry {
 public:
  using Opener = std::function<void(const EventArgs& args)>;

  /// The registry every room fills (created on first use, also during static start-up).
  static ScreenRegistry& instance();

  /// Registers (or replaces) the opener of `name`.
  void Add(std::string name, Opener opener);
  /// Forgets `name` and returns its opener (empty when there was none), so a test can put it
  /// back with Add.
  Opener Remove(std::string_view name);
  bool Has(std::string_view name) const;
  /// Opens `name` with `args`; false (with one warning per name) when it is not registered.
  bool Open(std::string_view name, const EventArgs& args = NoArgs());
  /// Every registered name, sorted.
  std::vector<std::string> names() const;

 private:
  ScreenRegistry() = default;

  std::map<std::string, Opener, std::less<>> _openers;
  std::set<std::string, std::less<>> _warned;
};

}  // namespace hd
