#pragma once

#include <cstdint>

#include "framework/s_dialog.h"

namespace hd {

/// The rating prompt (content "评分引导界面" of package "evaluate", centred). Argument 0 says
/// what opened it (1 the first mystery item, 2 the first fever reward). Five stars
/// ("starList.node0".."node4"): the first tap on star i completes the prompt, lights stars
/// 0..i and shows "jumpGp" (five stars: rate on the store, "goGpBtn") or "feedback" (fewer:
/// "feedbackBtn"). Closing ("node.exit") without a star leaves the prompt open for the other
/// trigger. Main thread only.
class EvaluateDialog final : public SDialog {
 public:
  static constexpr int32_t kStarCount = 5;

  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

  bool hasClickStar() const { return m_hasClickStar; }
  int32_t rateStarCount() const { return _rateStartCount; }

 private:
  void OnStar(int32_t index);

  int32_t _enterType = 0;
  GComponent* m_star_node = nullptr;
  bool m_hasClickStar = false;
  int32_t _rateStartCount = 0;
};

}  // namespace hd
