#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// One button the autoplay may tap in a dialog: a dotted path below the dialog's content
/// (`#N` picks the N-th child) and an optional condition read from the game's state.
struct BotChoice {
  std::string path;
  /// Empty: always wanted. Read-only: it decides, the tap does the work.
  std::function<bool()> when;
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

 private:
  BotDialogAnswers() = default;
  std::map<std::string, std::vector<BotChoice>, std::less<>> _answers;
};

}  // namespace hd
