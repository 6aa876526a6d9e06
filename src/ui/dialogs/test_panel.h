#pragma once

#include <string>

#include "framework/s_dialog.h"

namespace hd {

/// The testers' shortcuts (content "TestPanel" of package "Main", centred), opened by the HUD's
/// "testBtn", which only `--test-mode` shows: add or clear balls, gold and diamonds, start a
/// fever, skip adverts (their rewards arrive at once), and print the current weights (to the
/// log and the panel's "status" line). A UI script reaches every button ("click
/// dialog:addBalls"), so other screens can be checked from a known state. Main thread only.
class TestPanel final : public SDialog {
 public:
  static constexpr int32_t kGold = 100000;
  static constexpr int32_t kDiamonds = 100;

  void OnInit() override;
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void Status(const std::string& text);
};

}  // namespace hd
