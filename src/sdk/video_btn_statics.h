// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace hd {

/// Owned by a dialog with a video button, so the button's first display and first press are
/// each reported once (until ResetAll), however often the dialog refreshes it.
class VideoBtnStatics {
 public:
  /// Runs `action` and returns true the first time only.
  bool CheckShowStatics(const std::function<void()>& action) { return RunOnce(showed, action); }
  bool CheckClickStatics(const std::function<void()>& action) { return RunOnce(clicked, action); }
  void ResetAll() { showed = clicked = false; }

  bool showed = false;
  bool clicked = false;

 private:
  static bool RunOnce(bool& done, const std::function<void()>& action) {
    if (done) return false;
    done = true;
    if (action) action();
    return true;
  }
};

}  // namespace hd
