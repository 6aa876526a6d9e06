#pragma once

#include <memory>

namespace hd {
class GTextField;
}

namespace hd::app {

/// What the back key (Esc, a controller's B) does in the window: the top-most dialog closes;
/// with no dialog to close, a first press asks with a line at the bottom of the screen ("Press
/// Esc again to quit") and a second press within kConfirmSeconds quits. Main thread only.
class BackKey {
 public:
  static constexpr double kConfirmSeconds = 3.0;

  BackKey();
  ~BackKey();
  BackKey(const BackKey&) = delete;
  BackKey& operator=(const BackKey&) = delete;

  /// The key was pressed at `now` (seconds on any steady clock). True: quit now.
  bool Press(double now);
  /// Takes the question away once its time is up.
  void Update(double now);
  bool asking() const { return _askedAt >= 0; }

 private:
  void ShowPrompt(bool show);

  double _askedAt = -1;
  std::shared_ptr<GTextField> _prompt;
};

}  // namespace hd::app
