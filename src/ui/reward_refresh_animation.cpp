// SPDX-License-Identifier: MIT
#include "ui/reward_refresh_animation.h"

#include "framework/saturating.h"

#include <cmath>
#include <memory>

#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "framework/s_top_ui_layer.h"
#include "framework/s_ui_extend.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/engine_time.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "services/s_audio_manager.h"
#include "services/s_vibration_manager.h"

namespace hd {

namespace {

// Each counter has one entry that presenter events change and Update turns into text. A plain
// balance event snaps the entry to the new balance. A number roll or an icon burst first raises
// the entry's flyCount, which blocks the snap, and each arrival then lowers it through
// OnFlyAnimationFinish, which starts a roll towards the balance read at that moment. All delays
// run on the private timer, so they advance only while Update is called.
constexpr float kPi = 3.14159265f;
// Clip frame on which an icon freezes when it reaches its target, capped to the clip's last frame.
constexpr int32_t kArrivalFrame = 14;

void ShortVibrate() {
  if (SVibrationManager* v = SVibrationManager::instance()) v->ShortVibrate();
}
void VibrateLimit(std::string_view key, float duration, int32_t limit) {
  if (SVibrationManager* v = SVibrationManager::instance())
    v->ShortVibrateLimit(key, duration, limit);
}
void SoundLimit(std::string_view name, float duration, int32_t limit) {
  if (SAudioManager* a = SAudioManager::instance()) a->PlayUISoundLimit(name, duration, limit);
}
void Sound(std::string_view name) {
  if (SAudioManager* a = SAudioManager::instance()) a->PlayUISound(name);
}

}  // namespace

// Both entries start at the current balance, so the first text appears without a roll. Without a
// presenter the counters start at 0 and no currency events are subscribed.
RewardRefreshAnimation::RewardRefreshAnimation(GTextField* goldText, GTextField* diamondText,
                                               GObject* goldIcon, GObject* diamondIcon)
    : _texts{goldText, diamondText}, _icons{goldIcon, diamondIcon} {
  // Only the diamond entry may step in whole units in RollValue; gold takes every integer in
  // between.
  _entries[Index(AnimationType::Diamond)].isUpdateValueWith10000 = true;
  for (AnimationType type : {AnimationType::Gold, AnimationType::Diamond}) {
    AnimationEntry& e = _entries[Index(type)];
    e.curValue = Balance(type);
    e.targetValue = e.curValue;
    SetText(type);
  }
  if (RewardPresenter* reward = Player::reward) {
    auto& l = reward->listener;
    l.OnGoldUpdate(this, [this] { OnBalanceChanged(AnimationType::Gold); });
    l.OnDiamondChanged(this, [this] { OnBalanceChanged(AnimationType::Diamond); });
    l.OnGoldNumberRoll(this, [this] { ShowNumberRoll(AnimationType::Gold); });
    l.OnDiamondNumberRoll(this, [this] { ShowNumberRoll(AnimationType::Diamond); });
    l.OnShowGoldFlyEffect(this, [this] { ShowFlyEffect(AnimationType::Gold); });
    l.OnShowDiamondFlyEffect(this, [this] { ShowFlyEffect(AnimationType::Diamond); });
  }
  SPlayer::listener().OnUpdate(this, [this] { Update(EngineTime::deltaTime()); });
}

// The subscriptions and timer callbacks capture this, so all of them must be gone before the
// members are destroyed.
RewardRefreshAnimation::~RewardRefreshAnimation() {
  if (Player::reward != nullptr) Player::reward->listener.Remove(this);
  SPlayer::listener().Remove(this);
  _timer.Clear();
  if (_flyLayer) _flyLayer->Dispose();
}

// Gold comes in plain units and diamonds in atoms, and every field of an entry keeps its type's
// unit.
int64_t RewardRefreshAnimation::Balance(AnimationType type) {
  RewardPresenter* reward = Player::reward;
  if (reward == nullptr) return 0;
  return type == AnimationType::Gold ? reward->gold() : reward->atomDiamond();
}

std::string RewardRefreshAnimation::Format(AnimationType type, int64_t value) {
  return type == AnimationType::Gold ? Util::ToThousandsString(value)
                                     : RewardPresenter::ToAtomDiamondString(value);
}

void RewardRefreshAnimation::SetText(AnimationType type) {
  if (GTextField* text = _texts[Index(type)])
    text->SetText(Format(type, _entries[Index(type)].curValue));
}

// With nothing in flight this also cancels a roll that is still running. The text is not written
// here: isValueChange makes the next Update write it.
void RewardRefreshAnimation::OnBalanceChanged(AnimationType type) {
  AnimationEntry& e = _entries[Index(type)];
  if (e.flyCount > 0) return;
  e.running = false;
  e.curValue = Balance(type);
  e.targetValue = e.curValue;
  e.isValueChange = true;
}

// Takes two holds on the counter: the arrival at 0.1 s releases one and the second timer the other
// at 0.3 s, so balance events in between don't snap it. If the balance event comes before this
// call, the counter has already snapped and the arrival finds nothing to roll.
void RewardRefreshAnimation::ShowNumberRoll(AnimationType type) {
  AnimationEntry& e = _entries[Index(type)];
  e.flyCount += 2;
  _timer.SetTimer(
      0.1f, [this, type] { OnFlyAnimationFinish(type); }, std::nullopt, 1);
  _timer.SetTimer(
      0.3f,
      [this, type] {
        AnimationEntry& entry = _entries[Index(type)];
        if (entry.flyCount > 0) --entry.flyCount;
      },
      std::nullopt, 1);
}

// Each arrival restarts the roll from the value now shown. Rolling 100 to 200, a second arrival
// after 0.25 s finds 150 shown and rolls the remaining 50 over a fresh 0.5 s.
void RewardRefreshAnimation::OnFlyAnimationFinish(AnimationType type) {
  VibrateLimit("show_fly_ani_finish", 0.05f, 1);
  SoundLimit("reward_gold_fly_tick", 0.05f, 1);
  AnimationEntry& e = _entries[Index(type)];
  const int64_t balance = Balance(type);
  if (balance != e.curValue) {
    e.startValue = e.curValue;
    e.targetValue = balance;
    e.deltaValue = SaturatingSub(balance, e.curValue);
    e.passTime = 0;
    e.duration = kRollSeconds;
    e.running = true;
  }
  if (e.flyCount > 0) --e.flyCount;
}

int64_t RewardRefreshAnimation::RollValue(const AnimationEntry& e) {
  // Ends exactly on the target whatever the rounding below, and keeps a zero duration from
  // reaching the division.
  if (e.passTime >= e.duration) return e.targetValue;
  const double t = e.passTime / e.duration;
  constexpr int64_t kAtoms = RewardPresenter::kAtomsPerDiamond;
  if (e.isUpdateValueWith10000 && e.targetValue % kAtoms == 0) {
    // Whole diamonds on the way to a whole target: the counter never shows a fraction.
    const int64_t start = e.startValue / kAtoms;
    // Start and delta are cut to whole diamonds separately. From 2 to 6 diamonds at t = 0.3, the
    // delta 4 gives 1.2, cut to 1, so 3 diamonds are shown.
    const int64_t delta = e.deltaValue / kAtoms;
    return (start + static_cast<int64_t>(static_cast<double>(delta) * t)) * kAtoms;
  }
  return e.startValue + static_cast<int64_t>(static_cast<double>(e.deltaValue) * t);
}

void RewardRefreshAnimation::Update(float dt) {
  // The timer runs before the rolls, so a roll started by a timer callback already advances in
  // this frame.
  _timer.Update(dt);
  bool anyChange = false;
  for (AnimationType type : {AnimationType::Gold, AnimationType::Diamond}) {
    AnimationEntry& e = _entries[Index(type)];
    if (e.running) {
      e.passTime += dt;
      const int64_t value = RollValue(e);
      // Cleared only after RollValue has run, so the last frame still delivers the target value.
      if (e.passTime >= e.duration) e.running = false;
      if (value != e.curValue) {
        e.curValue = value;
        e.isValueChange = true;
      }
    }
    if (!e.isValueChange) continue;
    e.isValueChange = false;
    anyChange = true;
    SetText(type);
  }
  // The mirror receives both texts even when one counter changed, and nothing in frames without a
  // change.
  if (anyChange && redeemMirror.copyTexts) {
    redeemMirror.copyTexts(Format(AnimationType::Gold, _entries[0].curValue),
                           Format(AnimationType::Diamond, _entries[1].curValue));
  }
}

void RewardRefreshAnimation::ShowFlyEffect(AnimationType type) {
  ShortVibrate();
  _timer.SetTimer(
      0.1f, [] { Sound("reward_gold_show"); }, std::nullopt, 1);
  // All twenty holds are taken before the first icon launches, so a balance event during the
  // stagger can't snap the counter.
  _entries[Index(type)].flyCount += kFlyIcons;
  for (int32_t i = 0; i < kFlyIcons; ++i) {
    // Launches are 0.01 s apart: icon 0 after 0.05 s, icon 19 after 0.24 s.
    _timer.SetTimer(
        static_cast<float>(i) * 0.01f + 0.05f, [this, type, i] { LaunchIcon(type, i); },
        std::nullopt, 1);
  }
}

void RewardRefreshAnimation::LaunchIcon(AnimationType type, int32_t i) {
  const char* typeName = type == AnimationType::Gold ? "Gold" : "Diamond";
  VibrateLimit(std::string("show_fly_ani_") + typeName, 0.3f, 1);
  GComponent* top = STopUILayer::instance().layer();
  // The layer is created on first use and rebuilt when the top layer is no longer its parent.
  if (top != nullptr && (!_flyLayer || _flyLayer->parent() != top)) {
    if (_flyLayer) _flyLayer->Dispose();
    _flyLayer = std::make_shared<GComponent>();
    _flyLayer->SetName("RewardFly");
    _flyLayer->SetSize(top->width(), top->height());
    _flyLayer->AddRelation(top, RelationType::Size);
    _flyLayer->SetTouchable(false);
    top->AddChild(_flyLayer);
  }
  GComponent* layer = _flyLayer.get();
  GObject* target = redeemMirror.targetIcon ? redeemMirror.targetIcon(type) : nullptr;
  if (target == nullptr) target = _icons[Index(type)];
  const std::string url = type == AnimationType::Gold
                              ? std::string("ui://Common/金币旋转")
                              : DiamondIconManager::GetUrlItem("ui://Common/美元旋转");
  const PackageItem* item = UIPackage::FindItemByURL(url);
  if (layer == nullptr || target == nullptr || item == nullptr || item->width <= 0) {
    // Nothing to show: the arrival still rolls the counter.
    OnFlyAnimationFinish(type);
    return;
  }
  auto icon = std::make_shared<GLoader>();
  // Keeps the item's aspect ratio at a width of 128: a 64 by 96 item becomes 128 by 192. The width
  // check above protects this division.
  icon->SetSize(128, 128 * item->height / item->width);
  icon->SetFill(LoaderFill::ScaleFree);
  icon->SetURL(url);
  icon->SetPivot(0.5f, 0.5f, true);
  icon->SetTouchable(false);
  const Vec2 start{layer->width() / 2, layer->height() / 2};
  icon->SetXY(start);
  layer->AddChild(icon);

  const float angle = 20.0f * static_cast<float>(RandomUtil::Range(0, 19)) * kPi / 180.0f;
  const int32_t r1 = RandomUtil::Range(8, 26), r2 = RandomUtil::Range(8, 26);
  const int32_t dx = RandomUtil::Range(-10, 11), dy = RandomUtil::Range(-2, 5);
  // The scatter is an ellipse, wider than high: a radius of 10 reaches 100 units sideways but 60
  // vertically, before the small random offset.
  const Vec2 scatter{
      start.x + std::cos(angle) * static_cast<float>(r1) * 10 + static_cast<float>(dx),
      start.y + std::sin(angle) * static_cast<float>(r2) * 6 + static_cast<float>(dy)};
  // Computed once at launch, so an icon doesn't follow a target that moves during its flight.
  const Vec2 end = SUIExtend::ConvertToTargetXY(target, layer, 0.5f, 0.5f);
  // Later icons also scatter longer, 0.3 s for icon 0 and 0.49 s for icon 19, which spreads the
  // arrivals from about 1.15 s to 1.53 s after the burst starts.
  const float scatterTime = static_cast<float>(i) * 0.01f + 0.1f + 0.2f;
  GLoader* raw = icon.get();
  tw::RunTween(raw,
               tw::Sequence({
                   tw::MoveTo(scatterTime, scatter, tw::Ease::OutQuart),
                   tw::MoveTo(0.8f, end, tw::Ease::OutQuart),
                   tw::Callback([this, raw, type] {
                     if (auto* clip = raw->content() ? raw->content()->As<GMovieClip>() : nullptr) {
                       clip->SetPlaying(false);
                       // A clip of 10 frames stops on frame 9 instead of 14.
                       clip->SetFrame(std::min(kArrivalFrame, clip->frameCount() - 1));
                     }
                     OnFlyAnimationFinish(type);
                     // Fade, growth and removal run side by side; the removal waits 0.3 s so that
                     // both others can finish.
                     tw::RunTween(raw, tw::AlphaTo(0.2f, 0));
                     tw::RunTween(raw, tw::ScaleTo(0.3f, 2));
                     tw::RunTween(raw, tw::RemoveSelf(0.3f));
                   }),
               }));
}

}  // namespace hd
