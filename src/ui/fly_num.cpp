/*
 * Runs a pay-out's flight from a hole to a balance counter. FlyNum::Fly books the amount with the
 * reward presenter, then raises and fades the label; Launch spawns a coin or dollar icon that
 * flies on from the label's place. Label and icon each go back to their own pool through Return.
 * The tween callbacks hold raw pointers, so both must stay alive until then.
 */
#include "ui/fly_num.h"

#include <string>

#include "economy/reward_presenter.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/log.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {

namespace {

// A missing item, or one that is not a component, gives an empty view, so callers need no null
// checks and timing and pooling run on as usual.
std::shared_ptr<GComponent> MakeView(std::string_view url) {
  GObjectPtr obj = UIPackage::CreateObjectFromURL(url);
  auto view = std::dynamic_pointer_cast<GComponent>(obj);
  if (!view) {
    log::Error("FlyNum: no component " + std::string(url) + "; the flight is not shown");
    view = std::make_shared<GComponent>();
  }
  view->SetTouchable(false);
  return view;
}

}  // namespace

// -- FlyCoin / FlyDollar ----------------------------------------------------------------------

FlyIcon::FlyIcon(bool isDollar)
    : _isDollar(isDollar), _view(MakeView(isDollar ? "ui://Main/FlyDollar" : "ui://Main/FlyCoin")) {
  // The dollar icon follows the region's currency look.
  if (_isDollar) DiamondIconManager::Register(_view.get());
}

FlyIcon::~FlyIcon() {
  if (_view) _view->RemoveFromParent();
}

UIPool<FlyCoin>& FlyCoin::pool() {
  static UIPool<FlyCoin> p("UI/FlyCoin");
  return p;
}

UIPool<FlyDollar>& FlyDollar::pool() {
  static UIPool<FlyDollar> p("UI/FlyDollar");
  return p;
}

void FlyIcon::Fly(GComponent* parent, Vec2 startPos, Vec2 endPos, int64_t value) {
  _value = value;
  _endPos = endPos;
  if (parent == nullptr) {
    Return();
    return;
  }
  parent->AddChild(_view);
  _view->SetXY(startPos);
  _view->SetAlpha(1);
  _view->SetScale(1);
  if (_isDollar) {
    tw::RunTween(_view.get(), tw::Sequence({tw::Delay(kWait), tw::MoveTo(flyTime, endPos),
                                            tw::Callback([this] { Return(); })}));
  } else {
    tw::RunTween(_view.get(), tw::Sequence({tw::Delay(kWait), tw::MoveTo(flyTime, endPos)}));
    // The coin arrives at 0.3 + 1.0 = 1.3 s but returns at 0.3 + 1.3 = 1.6 s, so it rests on the
    // counter for 0.3 s.
    tw::RunTween(_view.get(), tw::Callback(kWait + kCoinReturnAfterMove, [this] { Return(); }));
  }
}

void FlyIcon::Return() {
  _view->RemoveFromParent();
  // The flag picks the cast, so it must match the real type: FlyDollar passes true and FlyCoin
  // false.
  if (_isDollar) {
    FlyDollar::pool().UnSpawn(static_cast<FlyDollar*>(this));
  } else {
    FlyCoin::pool().UnSpawn(static_cast<FlyCoin*>(this));
  }
}

// -- FlyNum -----------------------------------------------------------------------------------

FlyNum::FlyNum() : _view(MakeView("ui://Main/FlyNum")) {}

FlyNum::~FlyNum() {
  if (_view) _view->RemoveFromParent();
}

UIPool<FlyNum>& FlyNum::pool() {
  static UIPool<FlyNum> p(kPoolKey);
  return p;
}

void FlyNum::ResetPoolsForTests() {
  pool().Clear();
  FlyCoin::pool().Clear();
  FlyDollar::pool().Clear();
}

std::string FlyNum::ValueText(int32_t value, bool isDollar) {
  std::string text = "+";
  // 25000 atoms become 2.5 and show as "+2.500".
  text += isDollar ? Util::NumberToString(static_cast<double>(value) * 0.0001, 3)
                   : std::to_string(value);
  return text;
}

void FlyNum::Fly(GComponent* parent, Vec2 pos, Vec2 mid, Vec2 end, int32_t amount, bool dollar) {
  value = amount;
  isDollar = dollar;
  midPos = mid;
  endPos = end;
  // The pay-out itself: counted by the ratios now, on the balance when the number lands.
  if (RewardPresenter* reward = Player::reward) {
    if (isDollar) {
      reward->AddAtomDiamondDelayed(value);
    } else {
      reward->AddGoldDelayed(value);
    }
  }
  // The pay-out is booked above, so a missing parent costs only the animation.
  if (parent == nullptr) {
    Return();
    return;
  }
  parent->AddChild(_view);
  _view->SetXY(pos);
  _view->SetAlpha(1);
  if (GObject* text = _view->GetChild(isDollar ? "n1" : "n0"))
    text->SetText(ValueText(value, isDollar));
  if (Controller* c1 = _view->GetController("c1")) c1->SetSelectedIndex(isDollar ? 1 : 0);
  GComponent* view = _view.get();
  // Times from the start: midPos at 1.0 s, icon launched at 1.3 s, fade done at 2.0 s, label
  // returned at 2.3 s. The fade is a tween of its own so that the sequence can go on meanwhile.
  tw::RunTween(view, tw::Sequence({
                         tw::MoveTo(flyTime, midPos),
                         tw::Callback([view] { tw::RunTween(view, tw::AlphaTo(fadeTime, 0)); }),
                         tw::Delay(nextTime),
                         tw::Callback([this] { Launch(); }),
                         tw::Delay(kReturnAfterLaunch),
                         tw::Callback([this] { Return(); }),
                     }));
}

void FlyNum::Launch() {
  GComponent* parent = _view->parent();
  // A label taken off its parent during the rise launches no icon.
  if (parent == nullptr) return;
  FlyIcon* icon = isDollar ? static_cast<FlyIcon*>(FlyDollar::pool().Spawn())
                           : static_cast<FlyIcon*>(FlyCoin::pool().Spawn());
  icon->Fly(parent, _view->xy(), endPos, value);
}

void FlyNum::Return() {
  _view->RemoveFromParent();
  pool().UnSpawn(this);
}

}  // namespace hd
