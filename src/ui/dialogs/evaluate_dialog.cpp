/*
 * Walks the player from a row of stars to one of two follow-up pages. Entering the dialog reports
 * the show and resets and wires the stars; the first tap fixes the rating and picks the page,
 * whose button opens the store or the e-mail route and then closes. The trigger kept by InitData
 * goes into the statistics calls, so it has to be set before OnEnter. The flag set by the first
 * tap also decides what the exit button reports.
 */
#include "ui/dialogs/evaluate_dialog.h"

#include <string>

#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "platform/ui/controller.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {
namespace {

// Ignores a null component or a missing controller, so callers can pass lookup results straight
// in.
void Select(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

GComponent* StarAt(GComponent* list, int32_t i) {
  if (list == nullptr) return nullptr;
  GObject* star = list->GetChild("node" + std::to_string(i));
  return star != nullptr ? star->As<GComponent>() : nullptr;
}

}  // namespace

void EvaluateDialog::InitData(const EventArgs& args) {
  _enterType = TryGetArgs<int32_t>(args, 0, 0);
}

void EvaluateDialog::OnInit() {
  SetContentWith("evaluate", "评分引导界面", FixMode::Center);
  GObject* list = names()["starList"].asObject();
  m_star_node = list != nullptr ? list->As<GComponent>() : nullptr;
}

void EvaluateDialog::OnEnter() {
  GameStatisticsHelper::instance().RateShow(_enterType);
  for (int32_t i = 0; i < kStarCount; ++i) {
    GComponent* star = StarAt(m_star_node, i);
    if (star == nullptr) continue;
    Select(star, "c1", "off");
    // Removes this dialog's earlier handlers first, so that entering again does not leave two
    // OnStar calls on one tap.
    star->OffAll(this);
    star->OnClick(this, [this, i] { OnStar(i); });
  }
}

void EvaluateDialog::OnStar(int32_t index) {
  // Only the first tap counts; the flag is set before any other work, so a rating is reported once
  // per dialog.
  if (m_hasClickStar) return;
  m_hasClickStar = true;
  if (m_star_node != nullptr) {
    if (GObject* hand = m_star_node->GetChild("hand")) hand->SetVisible(false);
  }
  if (Player::game != nullptr) Player::game->SetFinishEvaluate();
  // Index 3 gives a rating of 4: node0 to node3 turn on, node4 stays off, and the feedback page
  // shows because 4 is not kStarCount.
  _rateStartCount = index + 1;
  GameStatisticsHelper::instance().RateRate(_enterType, _rateStartCount);
  for (int32_t i = 0; i < kStarCount; ++i) {
    GComponent* star = StarAt(m_star_node, i);
    if (star == nullptr) continue;
    if (i <= index) Select(star, "c1", "on");
    star->SetTouchable(false);
  }
  Select(m_star_node, "showFinger", "no");
  Select(contentPane(), "state", _rateStartCount == kStarCount ? "jumpGp" : "feedback");
}

void EvaluateDialog::InitTouchListener() {
  AddButtonClick("goGpBtn", [this] {
    if (Player::game != nullptr) Player::game->SetFinishEvaluate();
    GameStatisticsHelper::instance().RateEvaluation(_enterType);
    GameTagHelper::instance().Jump2GpMark();
    Close();
  });
  AddButtonClick("feedbackBtn", [this] {
    GameStatisticsHelper::instance().RateFeedback(_enterType);
    GameTagHelper::instance().Jump2Email();
    Close();
  });
  AddButtonClick("node.exit", [this] {
    // The second argument is 1 when a star was tapped before closing and 2 when none was.
    GameStatisticsHelper::instance().RateClose(_enterType, m_hasClickStar ? 1 : 2);
    Close();
  });
}

}  // namespace hd
