#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/result_code.h"
#include "platform/ui/g_button.h"

namespace hd {

/// A toast: a short notice ("No more today. Come back tomorrow!") that pops up at 40 % of the
/// screen's height on the top UI layer, drifts up and fades out after 1.5 s. It never takes a
/// touch. Toasts that arrive in quick succession stack: when a third arrives while two are
/// still listed, the newer of those two is dropped at once, so the screen never holds more
/// than two fresh notices and the oldest stays readable. The look is the package item
/// "ui://Common/新通用提示". Main thread only.
class BigTips : public GLabel {
 public:
  static constexpr std::string_view UI_URL = "ui://Common/新通用提示";
  /// Seconds a toast counts as fresh (listed), and until it starts to fade out.
  static constexpr float kListedSeconds = 1.0f;
  static constexpr float kFadeOutAfter = 1.5f;
  static constexpr float kFadeOutSeconds = 0.2f;

  /// Shows `msg`; nothing when the toast item is missing from the packages.
  static void ShowTips(std::string_view msg);
  /// Shows the text whose key is the code's member name ("TodayUsedUp").
  static void ShowTips(ResultCode code);
  /// Toasts on screen that count as fresh, oldest first (tests).
  static const std::vector<std::weak_ptr<BigTips>>& listed() { return List(); }

 private:
  static std::vector<std::weak_ptr<BigTips>>& List();
  void HandleAddedToStage();
  /// Takes this toast off the list (once).
  void Unlist();

  bool _isCostCount = false;
};

}  // namespace hd
