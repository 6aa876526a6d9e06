// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_guide_dialog.h"

#include <algorithm>
#include <string>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/engine_time.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "redeem/redeem_presenter.h"
#include "sdk/event_track.h"
#include "ui/redeem/redeem_dialog.h"
#include "ui/redeem/redeems_init_mgr.h"

namespace hd {
namespace {

// Runs the redeem tutorial one step at a time. OnEnter collects the overlay's parts and calls
// ShowGuide, which stores the step, finds its target, listens for a click on it and arranges mask,
// finger and bubble around it. ClickToNextGuide answers that click by showing the next step or
// closing. The target usually belongs to another dialog, so it is held weakly, and Detach must
// take the click handler off before the target changes or this dialog goes away.
constexpr int32_t kHudStep = 1001;
constexpr int32_t kFinishedByClose = 2005;
constexpr int32_t kEndedByZero = 2006;

// Extra size of the hole in total, split over both sides: 50 widens it by 25 on the left and 25 on
// the right.
struct Margin {
  float w, h;
};

Margin MarginOf(int32_t id) {
  if (id == kHudStep) return {50, 50};
  if (id == 2003) return {20, 20};
  return {0, 0};
}

}  // namespace

// The target can outlive this dialog, and its click handler captures `this`, so it has to be
// removed here too.
RedeemGuideDialog::~RedeemGuideDialog() {
  Detach();
  SPlayer::listener().Remove(this);
}

void RedeemGuideDialog::InitData(const EventArgs& args) {
  _initGuideId = TryGetArgs<int32_t>(args, 0, 0);
}

void RedeemGuideDialog::ShowModelLayer() {
  SDialog::ShowModelLayer();
  // The layer would otherwise take the tap meant for the target beneath it. ClickToNextGuide makes
  // it touchable again, and ShowGuide turns it off for each further step.
  if (modalLayer() != nullptr) modalLayer()->SetTouchable(false);
}

void RedeemGuideDialog::DoShowAnimation() {
  SetAlpha(0);
  GTween::Alpha(this, 1, 0.4f, [this] { OnShowAnimationFinish(); });
}

void RedeemGuideDialog::DoHideAnimation() {
  GTween::Alpha(this, 0, 0.2f, [this] { OnCloseAnimationFinish(); });
}

void RedeemGuideDialog::OnInit() {
  SetSortingOrder(100);
  SetContentWith("Redeems", "指引页面", FixMode::Full);
}

void RedeemGuideDialog::OnEnter() {
  GComponent* content = contentPane();
  if (content == nullptr) return;
  _maskLayer = content->GetChild("maskLayer");
  if (auto* layer = _maskLayer != nullptr ? _maskLayer->As<GComponent>() : nullptr) {
    _maskSprite = layer->GetChild("maskSprite");
    // Touching the mask never advances the tutorial (_allowTouchToNextGuide stays false).
    layer->On(UIEvent::TouchEnd, this, [this] {
      if (_allowTouchToNextGuide) ClickToNextGuide(_target);
    });
  }
  _finger = content->GetChild("finger");
  _tips = content->GetChildAs<GComponent>("tips");
  // Zero has to be replaced here: _guideId starts at 0, so ShowGuide(0) would return at once as a
  // repeat.
  ShowGuide(_initGuideId == 0 ? kHudStep : _initGuideId);
  // _timer advances only through this update; without it the click interval would never run out.
  SPlayer::listener().OnUpdate(this, [this] { _timer.Update(EngineTime::unscaledDeltaTime()); });
}

void RedeemGuideDialog::OnExit() {
  Detach();
  SPlayer::RemoveAllListener(this);
}

// Steps 2001 to 2003 index the name table, so 2002 gives entry 1, "guide2", and they yield null
// while the redeem page is not open. Other ids fall through to this dialog's own pane.
GObject* RedeemGuideDialog::TargetOf(int32_t id) const {
  if (id == kHudStep) return RedeemsInitMgr::BtnRedeem();
  RedeemDialog* page = SDialogManager::instance().GetDialog<RedeemDialog>();
  GComponent* pageContent = page != nullptr ? page->contentPane() : nullptr;
  if (id >= 2001 && id <= 2003) {
    if (pageContent == nullptr) return nullptr;
    static constexpr const char* kNames[] = {"topList", "guide2", "blockClose"};
    return pageContent->GetChild(kNames[id - 2001]);
  }
  return contentPane();
}

// Showing the current step again does nothing. The step is stored before the content is checked,
// so progress is kept even if nothing can be drawn; id 0 is stored as 2006, since a stored 0 would
// start the tutorial afresh.
void RedeemGuideDialog::ShowGuide(int32_t id) {
  if (id == _guideId) return;
  Util::LogDebug("ShowGuide", "guideId:" + std::to_string(id));
  _guideId = id;
  if (Player::redeem != nullptr) Player::redeem->SetGuideId(id == 0 ? kEndedByZero : id);
  GComponent* content = contentPane();
  if (content == nullptr) return;
  if (_finger != nullptr) {
    _finger->SetVisible(true);
    _finger->SetRotation(0);
  }
  Detach();
  _target = TargetOf(id);
  if (_target != nullptr) _targetRef = _target->shared();
  if (id >= kHudStep && id <= 2003 && modalLayer() != nullptr) modalLayer()->SetTouchable(false);
  if (_target != nullptr) {
    // The separate key lets Detach remove this one handler without touching others registered on
    // the same object.
    _target->On(UIEvent::Click, &_clickKey,
                [this](EventContext& ctx) { ClickToNextGuide(ctx.sender); });
  }
  if (id == 0) {
    HideMask();
    Close();
    return;
  }
  if (id > 2000 && id <= kFinishedByClose) RedeemEventTrack::SGuide(id);
  if (_maskLayer != nullptr) _maskLayer->SetVisible(true);
  if (_tips != nullptr) _tips->SetAlpha(0);

  // The hole: the target's rectangle (a 1 × 1 point at the centre for the closing step).
  Vec2 topLeft{content->width() / 2, content->height() / 2};
  Vec2 size{1, 1};
  if (_target != nullptr && id != kFinishedByClose && _target != content) {
    // The target sits in another component with its own coordinates, so both corners go through
    // global space. Converting the far corner as well, instead of copying width and height, takes
    // differing scales into account.
    topLeft = content->GlobalToLocal(_target->LocalToGlobal({0, 0}));
    const Vec2 bottomRight =
        content->GlobalToLocal(_target->LocalToGlobal({_target->width(), _target->height()}));
    size = {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  } else if (_target == content) {
    topLeft = {content->width() / 2, content->height() / 2};
  }
  // The hole grows evenly around the centre. In step 2003 a 200 x 100 target at (300, 400) has its
  // centre at (400, 450), and the margin of 20 gives a 220 x 120 hole at (290, 390).
  const Vec2 centre{topLeft.x + size.x / 2, topLeft.y + size.y / 2};
  const Margin margin = MarginOf(id);
  const float hw = size.x + margin.w;
  const float hh = size.y + margin.h;
  PlaceMask(centre.x - hw / 2, centre.y - hh / 2, hw, hh);
  if (_maskSprite != nullptr) {
    _maskSprite->SetSize(hw, hh);
    _maskSprite->SetXY(centre.x - hw / 2, centre.y - hh / 2);
    _maskSprite->SetVisible(false);
  }
  if (_finger != nullptr) {
    // The finger's tip is the middle of its top edge: it points up at the centre.
    _finger->SetXY(centre.x - _finger->width() / 2, centre.y);
  }
  if (_tips != nullptr) {
    float tx = centre.x - _tips->width() / 2;
    // Puts the bubble's bottom edge 50 units above the target's top edge: half the height is
    // subtracted twice because y is the bubble's top.
    float ty = centre.y - 50 - size.y / 2 - _tips->height() / 2 - _tips->height() / 2;
    // The HUD's button sits high on the left: its bubble goes below it.
    if (id == kHudStep)
      ty = centre.y + hh / 2 + (_finger != nullptr ? _finger->height() * 0.6f : 0.0f);
    if (id == 2001) ty = topLeft.y + size.y + 100;
    // A bubble that would run off the right edge is centred on the page instead; the clamps to 0
    // keep it from starting off the left or top.
    if (tx + _tips->width() > content->width()) tx = (content->width() - _tips->width()) / 2;
    tx = std::max(tx, 0.0f);
    _tips->SetXY(tx, std::max(ty, 0.0f));
  }
  // The step is copied so that the delayed callback can tell whether the tutorial has moved on
  // within those 0.2 s, and then leave the new step's parts alone.
  const int32_t shown = id;
  GTween::Delay(content, 0.2f, [this, shown] {
    if (_guideId != shown) return;
    if (_maskSprite != nullptr) _maskSprite->SetVisible(true);
    if (_tips == nullptr) return;
    _tips->SetVisible(shown != 2003);
    if (Controller* c = _tips->GetController("guide")) c->SetSelectedPage(std::to_string(shown));
    GTween::Alpha(_tips, 1, 0.2f);
  });
}

// The 0.5 s lock is keyed by the sender's address, so a double tap on one target advances a single
// step while the next step's target responds immediately.
void RedeemGuideDialog::ClickToNextGuide(GObject* sender) {
  if (sender == nullptr) return;
  const std::string key = "CheckClick-" + std::to_string(reinterpret_cast<uintptr_t>(sender));
  if (_timer.HasTimer(key)) return;
  _timer.SetTimer(
      kClickInterval, [] {}, key, 1);
  if (modalLayer() != nullptr) modalLayer()->SetTouchable(true);
  HideMask();
  Detach();
  RedeemPresenter* redeem = Player::redeem;
  if (_guideId == kHudStep) {
    RedeemEventTrack::CRedeemEnter();
    // Storing 2001 before closing is what lets the redeem page continue there: its
    // CheckRedeemGuide reads this id.
    if (redeem != nullptr) redeem->SetGuideId(2001);
    Close();
  } else if (_guideId < 2003) {
    const int32_t next = _guideId + 1;
    if (redeem != nullptr) redeem->SetGuideId(next);
    ShowGuide(next);
  } else {
    if (redeem != nullptr) redeem->SetGuideId(kFinishedByClose);
    RedeemEventTrack::RedeemClose();
    Close();
  }
}

// Alpha goes back to 0 as well, so the next step's bubble fades in from nothing.
void RedeemGuideDialog::HideMask() {
  if (_finger != nullptr) _finger->SetVisible(false);
  if (_maskLayer != nullptr) _maskLayer->SetVisible(false);
  if (_tips != nullptr) {
    _tips->SetVisible(false);
    _tips->SetAlpha(0);
  }
}

// Draws the dim area as four rectangles around the hole, leaving the hole itself uncovered. On a
// 1000 x 2000 layer a 220 x 120 hole at (290, 390) gives a top bar 390 high, a bottom bar from y
// 510 that is 1490 high, and side bars 290 and 490 wide. The clamps stop a hole reaching past an
// edge from producing negative sizes.
void RedeemGuideDialog::PlaceMask(float x, float y, float w, float h) {
  auto* layer = _maskLayer != nullptr ? _maskLayer->As<GComponent>() : nullptr;
  if (layer == nullptr) return;
  const float W = layer->width();
  const float H = layer->height();
  struct Part {
    const char* name;
    float x, y, w, h;
  };
  const Part parts[] = {{"maskTop", 0, 0, W, std::max(0.0f, y)},
                        {"maskBottom", 0, y + h, W, std::max(0.0f, H - y - h)},
                        {"maskLeft", 0, y, std::max(0.0f, x), h},
                        {"maskRight", x + w, y, std::max(0.0f, W - x - w), h}};
  for (const Part& p : parts) {
    auto* g = dynamic_cast<GGraph*>(layer->GetChild(p.name));
    if (g == nullptr) continue;
    g->SetXY(p.x, p.y);
    g->SetSize(p.w, p.h);
    g->DrawRect(p.w, p.h, 0, Color::Black(0), Color::Black(150));
  }
}

void RedeemGuideDialog::Detach() {
  // The target may be gone already (its page closed first).
  if (auto target = _targetRef.lock()) target->Off(UIEvent::Click, &_clickKey);
  _targetRef.reset();
  _target = nullptr;
}

}  // namespace hd
