// SPDX-License-Identifier: MIT
#include "ui/skinchip/skin_chip_lucky_star.h"

#include <cmath>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/engine_time.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"
#include "sdk/ad_point_id.h"
#include "sdk/event_track.h"
#include "skinchip/skin_chip_presenter.h"
#include "ui/skinchip/skin_chip_reward_dialog.h"

namespace hd {
namespace {

// The schedule is a loop of keyed timers on one static STimer. EnterMainScene waits until the game
// runs and then counts seconds until CheckShow may create a star. Build lays out its path and
// OnShow starts the tweens that move it, end its life and recheck permission. A missed star, or
// the closing of a clicked star's reward dialog, leads to CheckAgainShow, which counts towards the
// next one. The parent is held weakly throughout, so the schedule doesn't keep a closed scene
// alive.
constexpr const char* kEnterKey = "SkinChipLuckyStarEnterMain";
constexpr const char* kStartKey = "StartShow";
constexpr const char* kAgainKey = "AgainShow";
constexpr const char* kTag = "SkinChipLuckyStar";

/// Owner key of the schedule's per-frame subscription.
int s_updateOwner = 0;

int32_t SdkInterval() {
  return Player::gameSdkData().showSkinStarInterval;
}

// Includes the null checks, so once AllowShow has returned true, callers may use Player::skinChip
// directly.
bool ChipsOff() {
  return Player::skinChip == nullptr || Player::skinChip->data() == nullptr ||
         Player::skinChip->isSkinChipOff();
}

void LogSchedule(const char* what, int32_t counter) {
  if (Player::skinChip == nullptr) return;
  Util::LogDebug(kTag, what, counter, " ShowCount:", Player::skinChip->starShowDaily(),
                 " ab:", SdkInterval(), " progress:", Player::skinChip->minSkinChipProgress());
}

float Distance(Vec2 a, Vec2 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

SkinChipLuckyStar* SkinChipLuckyStar::CurrentStar = nullptr;
int32_t SkinChipLuckyStar::StartShowInterval = 60;
int32_t SkinChipLuckyStar::AgainShowInterval = 60;

STimer& SkinChipLuckyStar::timer() {
  static STimer t;
  return t;
}

void SkinChipLuckyStar::ResetForTesting() {
  SPlayer::listener().Remove(&s_updateOwner);
  timer().Clear();
  if (CurrentStar != nullptr) {
    tw::StopAllTween(CurrentStar);
    CurrentStar->RemoveFromParent();
  }
  CurrentStar = nullptr;
  StartShowInterval = 60;
  AgainShowInterval = 60;
}

bool SkinChipLuckyStar::AllowShow() {
  // Only 0 switches the stars off. A negative interval allows them but never replaces
  // AgainShowInterval, which takes positive values only.
  return Player::isShowRealMoney() && SdkInterval() != 0 && !ChipsOff();
}

bool SkinChipLuckyStar::AllowAppear() {
  // AllowShow must stay first, because it guards the skinChip access at the end. With 19 stars
  // counted today one more may appear; with 20 none.
  return AllowShow() && CurrentStar == nullptr && Player::skinChip->starShowDaily() < kDailyLimit;
}

void SkinChipLuckyStar::EnterMainScene(GComponent* parent) {
  if (parent == nullptr) return;
  std::weak_ptr<GObject> weakParent = parent->weak_from_this();
  // Dropping the old subscription first keeps a repeated entry from advancing the timers twice per
  // frame.
  SPlayer::listener().Remove(&s_updateOwner);
  SPlayer::listener().OnUpdate(&s_updateOwner,
                               [] { timer().Update(EngineTime::unscaledDeltaTime()); });
  timer().SetTimer(
      kCheckEvery,
      [weakParent] {
        // Polled every 0.3 s; the first check that finds the game running removes this timer and
        // starts the count of seconds.
        if (!SPlayer::isRunning()) return;
        timer().RemoveTimer(kEnterKey);
        auto counter = std::make_shared<int32_t>(0);
        timer().SetTimer(
            1.0f,
            [weakParent, counter] {
              ++*counter;
              if (*counter % 3 == 0) LogSchedule("StartShow:", *counter);
              auto p = std::dynamic_pointer_cast<GComponent>(weakParent.lock());
              if (p == nullptr || p->isDisposed()) {
                timer().RemoveTimer(kStartKey);
                return;
              }
              // A refused star is tried again every second, since the count stays past the
              // interval and CheckShow removes this timer only once a star may appear.
              if (*counter >= StartShowInterval) CheckShow(p.get());
            },
            kStartKey);
      },
      kEnterKey);
}

void SkinChipLuckyStar::CheckShow(GComponent* parent) {
  if (parent == nullptr || parent->isDisposed() || !AllowAppear()) return;
  // Both waits end here, so the start and the repeat schedule can't each bring a star.
  timer().RemoveTimer(kStartKey);
  timer().RemoveTimer(kAgainKey);
  GObjectPtr obj = UIPackage::CreateObjectFromURL(kUrl, [] {
    return std::static_pointer_cast<GObject>(std::make_shared<SkinChipLuckyStar>());
  });
  auto star = std::dynamic_pointer_cast<SkinChipLuckyStar>(obj);
  if (star == nullptr) {
    Util::LogDebug(kTag, "no star component ", kUrl);
    return;
  }
  parent->AddChild(star);
  // A plain pointer that doesn't own the star: the parent's child list keeps it alive, and
  // Disappear clears the pointer.
  CurrentStar = star.get();
  Player::skinChip->SetStarShowDaily(Player::skinChip->starShowDaily() + 1);
  star->Build(parent);
}

void SkinChipLuckyStar::Build(GComponent* parent) {
  _parent = parent->weak_from_this();
  SetPivot(0.5f, 0.5f, true);
  const float W = parent->width();
  const float H = parent->height();
  const float w = width();
  const float h = height();
  // The outer points stay half the star's size inside the edges. For a 1000 by 2000 parent and a
  // 100 by 100 star, the path starts at (50, 500), goes on to (950, 1400) and then to (500, 1950).
  _flyPointList = {Vec2{w / 2, 0.25f * H}, Vec2{W - w / 2, 0.7f * H},  Vec2{W / 2, H - h / 2},
                   Vec2{w / 2, 0.7f * H},  Vec2{W - w / 2, 0.25f * H}, Vec2{W / 2, h / 2}};
  _flyTime[0] = 0;
  // Entry i is the time of the leg that ends at point i. In the example above, the first leg is
  // about 1273 units long and takes about 4.2 s.
  for (size_t i = 1; i < _flyPointList.size(); ++i)
    _flyTime[i] = Distance(_flyPointList[i - 1], _flyPointList[i]) / kSpeed;
  OnShow();
}

float SkinChipLuckyStar::flyDuration() const {
  float total = 0;
  for (float t : _flyTime)
    total += t;
  return total;
}

tw::TWAction SkinChipLuckyStar::Bounce() {
  return tw::Callback([this] {
    if (!_allowCollide) return;
    // Started as a tween of its own, so the path moves on during the 0.5 s wobble, which ends at
    // normal scale.
    tw::RunTweenX(
        this, tw::Sequence({tw::ScaleTo(0.1f, 0.93f, 1.08f, 1), tw::ScaleTo(0.1f, 1.06f, 0.95f, 1),
                            tw::ScaleTo(0.1f, 0.96f, 1.04f, 1), tw::ScaleTo(0.1f, 1.02f, 0.98f, 1),
                            tw::ScaleTo(0.1f, 1, 1, 1)}));
  });
}

void SkinChipLuckyStar::OnShow() {
  SetPosition(_flyPointList[0].x, _flyPointList[0].y);
  SetAlpha(0);
  SetTouchable(false);
  tw::RunTweenX(this, tw::AlphaTo(0.3f, 1));
  tw::RunTweenX(this,
                tw::Sequence({tw::Delay(0.5f), tw::Callback([this] { SetTouchable(true); })}));

  std::vector<tw::TWAction> lap;
  // Runs one past the last index so that the modulo brings the lap back to point 0. That closing
  // leg has no entry in _flyTime and is timed here.
  for (size_t i = 1; i <= _flyPointList.size(); ++i) {
    const size_t to = i % _flyPointList.size();
    const float time =
        to == 0 ? Distance(_flyPointList.back(), _flyPointList[0]) / kSpeed : _flyTime[i];
    lap.push_back(tw::MoveTo(time, _flyPointList[to]));
    lap.push_back(Bounce());
  }
  tween::Tween path =
      tw::RunTweenX(this, tw::Sequence(std::move(lap)).SetLoop(tween::kInfiniteLoops));
  // Moves the path ahead by a random share of the lap, so stars don't all begin at the first
  // point: a share of 0.5 of a 12 s lap starts 6 s along.
  path.Update(flyDuration() * RandomUtil::value());

  tw::RunTweenX(this,
                tw::Sequence({tw::Delay(kLifeSeconds), tw::Callback([this] { Disappear(0); })}));
  OnClick(this, [this] { OnClickStar(); });
  CheckAllowedLater();
  SkinChipEventTrack::SkinStarShow();
}

void SkinChipLuckyStar::CheckAllowedLater() {
  // Re-armed after each check rather than looped, so a stopped star stops checking.
  tw::RunTweenX(this, tw::Sequence({tw::Delay(kCheckEvery), tw::Callback([this] {
                                      if (_isDisappear) return;
                                      if (!AllowShow()) {
                                        Disappear(0);
                                      } else {
                                        CheckAllowedLater();
                                      }
                                    })}));
}

void SkinChipLuckyStar::OnClickStar() {
  if (_isDisappear) return;
  // Copied because the dialog's close callback needs the parent long after the star has faded out
  // and been removed.
  std::weak_ptr<GObject> parent = _parent;
  Disappear(1);
  if (!AllowShow()) return;
  SkinChipPresenter* chips = Player::skinChip;
  chips->SetStarClick(chips->starClick() + 1);
  SkinChipRewardInfo info;
  info.gameType = GameOutType::NO;
  // The click was counted just above, so the first one reads 1 and is free, and the second reads 2
  // and is not.
  info.isFree = chips->starClick() < 2;
  const AdPointId* point = &AdPointId::VIDEO_MORE_SKIN_BUBBLE;
  auto* dialog = SDialogManager::instance().OpenDialogWith<SkinChipRewardDialog>({info, point});
  if (dialog != nullptr) {
    dialog->onClickRewardButton = [](int32_t way) {
      if (way == 0 || way == 1) SkinChipEventTrack::CSkinStarUi(way);
    };
    // Close callbacks run while the dialog still exists.
    dialog->AddOnClose([dialog, parent] {
      // A reward way still at -1 on closing means that none was chosen, which is tracked as 2.
      if (dialog->rewardWay() == -1) SkinChipEventTrack::CSkinStarUi(2);
      CheckAgainShow(parent);
    });
  } else {
    // With no dialog there is no close callback, so the wait for the next star starts right away.
    CheckAgainShow(parent);
  }
  SkinChipEventTrack::SkinStarUiShow();
}

void SkinChipLuckyStar::Disappear(int32_t way) {
  // A click and the end of the star's life can both lead here; only the first call takes effect.
  if (_isDisappear) return;
  _isDisappear = true;
  SetTouchable(false);
  if (CurrentStar == this) CurrentStar = nullptr;
  // Must come before the fade starts, or it would stop that too. It also ends the path, the
  // lifetime and the permission check.
  tw::StopAllTween(this);
  // The tweens hold the star through the parent only: keep it alive until it is removed.
  GObjectPtr self = shared();
  tw::RunTween(this, tw::Sequence({tw::AlphaTo(0.15f, 0),
                                   tw::Callback([self] { self->RemoveFromParent(); })}));
  if (way == 1) {
    SkinChipEventTrack::CSkinStar();
  } else {
    SkinChipEventTrack::SkinStarMiss();
    // Only a missed star starts the next wait here; after a click, OnClickStar leaves that to the
    // dialog's closing.
    CheckAgainShow(_parent);
  }
}

void SkinChipLuckyStar::CheckAgainShow(std::weak_ptr<GObject> parent) {
  if (SdkInterval() > 0) AgainShowInterval = SdkInterval();
  auto counter = std::make_shared<int32_t>(0);
  timer().SetTimer(
      1.0f,
      [parent, counter] {
        // Read again every second, so a changed interval applies to a wait already under way: at
        // 30 s, a change from 60 to 20 ends it on the next tick.
        if (SdkInterval() > 0) AgainShowInterval = SdkInterval();
        ++*counter;
        if (*counter % 3 == 0) LogSchedule("AgainShow:", *counter);
        // The timer keeps running while a star isn't allowed, so the next one comes at the first
        // tick that permits it.
        if (*counter < AgainShowInterval || !AllowAppear()) return;
        timer().RemoveTimer(kAgainKey);
        auto p = std::dynamic_pointer_cast<GComponent>(parent.lock());
        if (p == nullptr || p->isDisposed()) return;
        // Creation is handed to a tween on the parent, and CheckShow tests the conditions again
        // because they may have changed by then.
        tw::RunTween(p.get(), tw::Callback([parent] {
                       auto q = std::dynamic_pointer_cast<GComponent>(parent.lock());
                       if (q != nullptr) CheckShow(q.get());
                     }));
      },
      kAgainKey);
}

}  // namespace hd
