#pragma once

#include <cstdint>

#include "framework/s_dialog.h"

namespace hd {

/// The shooting tutorial (content "GuideUI" of package "Guide", full screen, faded in, no dark
/// layer of its own): four pages on controller "c1", turned by taps on "bg" at most every
/// 0.5 s; the fourth turn closes it. "Skip" (shown when argument 0 is true, as from the
/// settings' how-to-play) closes at once. Closing records the tutorial as done and grants the
/// new-player ball gift if it is still pending (once per HUD). Main thread only.
class GuideDialog final : public SDialog {
 public:
  static constexpr int32_t kPageCount = 4;
  /// The shortest time between two page turns (unscaled seconds).
  static constexpr double kTurnInterval = 0.5;
  /// Drop balls paid by a perfect, a good and a miss, as the pages tell them.
  static constexpr int32_t kPerfectBalls = 5;
  static constexpr int32_t kGoodBalls = 3;
  static constexpr int32_t kMissBalls = 1;

  bool useContentAnimation() const override { return true; }
  void ShowModelLayer() override {}
  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void OnClose() override;
  void InitTouchListener() override;

  int32_t index() const { return _index; }

 private:
  void ShowPage(int32_t index);
  void OnTapBg();

  bool _showSkip = false;
  int32_t _index = 0;
  double _lastTime = 0;
};

}  // namespace hd
