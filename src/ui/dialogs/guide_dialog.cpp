/*
 * Pages through the tutorial on a timed tap and does its end-of-tutorial work in OnClose, which
 * both the last tap and the skip button reach through Close. The page index and the time gate are
 * the only state that moves between taps.
 */
#include "ui/dialogs/guide_dialog.h"

#include <string>

#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "platform/engine_time.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_text_field.h"
#include "sdk/game_statistics_helper.h"
#include "ui/main_ui.h"

namespace hd {

void GuideDialog::InitData(const EventArgs& args) {
  _showSkip = TryGetArgs<bool>(args, 0, false);
}

void GuideDialog::OnInit() {
  SetContentWith("Guide", "GuideUI", FixMode::Full);
}

void GuideDialog::OnEnter() {
  names()["Skip"].SetVisible(_showSkip);
  const std::pair<const char*, int32_t> counts[] = {
      {"PrefectTxt", kPerfectBalls}, {"GoodTxt", kGoodBalls}, {"MissTxt", kMissBalls}};
  for (const auto& [path, count] : counts) {
    if (GObject* obj = names()[path].asObject()) {
      if (auto* text = obj->As<GTextField>())
        text->SetVar("count", std::to_string(count)).FlushVars();
    }
  }
  ShowPage(_index);
  // _lastTime holds the earliest moment the next tap is accepted, not the last tap. Opened at
  // 10.0, the dialog ignores taps before 10.5; a tap at 10.6 moves the gate to 11.1.
  _lastTime = EngineTime::unscaledTime() + kTurnInterval;
}

void GuideDialog::ShowPage(int32_t index) {
  if (GComponent* content = contentPane()) {
    if (Controller* c = content->GetController("c1")) c->SetSelectedIndex(index);
  }
  GameStatisticsHelper::instance().SGuide(index);
}

void GuideDialog::OnTapBg() {
  const double now = EngineTime::unscaledTime();
  if (now < _lastTime) return;
  _lastTime = now + kTurnInterval;
  // Indices 0 to 3 are pages. The fourth accepted tap makes the index 4, which closes the dialog
  // without selecting or reporting a page.
  ++_index;
  if (_index < kPageCount) {
    ShowPage(_index);
  } else {
    Close();
  }
}

void GuideDialog::OnClose() {
  if (Player::game != nullptr) Player::game->FinishGuide();
  if (MainUI::Instance != nullptr) MainUI::Instance->AddNewPlayerBall();
}

void GuideDialog::InitTouchListener() {
  AddButtonClick("bg", [this] { OnTapBg(); });
  AddButtonClick("Skip", [this] { Close(); });
}

}  // namespace hd
