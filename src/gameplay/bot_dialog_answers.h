// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class GObject;

/// One button the autoplay may tap in a dialog: a dotted path below the dialog's content
/// (`#N` picks the N-th child) and an optional condition read from the game's state.
struct BotChoice {
  std::string path;
  /// Empty: always wanted. Read-only: it decides, the tap does the work.
  std::function<bool()> when;
  /// Set: the object to tap instead of `path`, for an overlay that points at something
  /// outside its own content (a tutorial's target). It must still be reachable by a touch.
  std::function<GObject*()> target = {};
  /// Not empty: the object is a text input, and the choice is to type this text into it
  /// (focused, as a player's keyboard would) while it shows anything else.
  std::string typeText = {};
};

/// A HUD button the autoplay taps now and then while no dialog is open: at most once per
/// `everySeconds` of unscaled time, when `when` holds (empty: always) and the button is
/// shown and reachable.
struct BotVisit {
  std::function<GObject*()> button;
  double everySeconds = 0;
  std::function<bool()> when = {};
};

/// How the autoplay answers dialogs, by dialog class name: the buttons in order of preference.
/// The bot taps the first one that is shown and reachable by a touch and whose condition
/// holds; a disabled or still-hidden button is simply not chosen yet, so "decline" waits
/// until the player could decline. The room that builds a dialog adds its answer next to
/// its screens (its `Add...Screens` function). Main thread only.
class BotDialogAnswers {
 public:
  static BotDialogAnswers& instance();

  /// Sets (or replaces) the answer to `dialogClass`.
  void Set(std::string dialogClass, std::vector<BotChoice> choices);
  /// The answer to `dialogClass`, or null.
  const std::vector<BotChoice>* Find(std::string_view dialogClass) const;
  /// Sets (or replaces) the visit called `name`.
  void SetVisit(std::string name, BotVisit visit);
  const std::map<std::string, BotVisit, std::less<>>& visits() const { return _visits; }

 private:
  BotDialogAnswers();
  std::map<std::string, std::vector<BotChoice>, std::less<>> _answers;
  std::map<std::string, BotVisit, std::less<>> _visits;
};

}  // namespace hd
