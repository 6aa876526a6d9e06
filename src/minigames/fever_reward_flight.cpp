// SPDX-License-Identifier: MIT
#include "minigames/fever_reward_flight.h"

#include <cmath>
#include <string>

#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {
namespace {

// Pays the fever totals by timer and, apart from that, plays the pictures of the payout on the UI
// root. Start arms the credit, then adds a dimming layer, kPairs coins and as many dollars, and
// two rising numbers. Each picture's tween sequence ends by removing it, so no state is kept
// between flights.
constexpr int kPairs = 10;

// A missing HUD and a missing button take the same path, since the cast of a null pointer is null:
// the flight then ends at the top centre of the root.
Vec2 HudButton(const char* path) {
  GRoot* root = GRoot::inst();
  GObject* hud = root->GetChild("Main");
  auto* com = dynamic_cast<GComponent*>(hud);
  GObject* button = com != nullptr ? com->GetChildByPath(path) : nullptr;
  if (button == nullptr) return {root->width() / 2, 0};
  const Vec2 p = button->LocalToGlobal({0, 0});
  return {p.x - 8, p.y - 8};
}

Vec2 RandomInDisc(float radius) {
  const float angle = RandomUtil::value() * 6.2831853f;
  // The square root spreads the points evenly over the disc's area; without it they would crowd at
  // the centre. With radius 200, a random 0.25 gives r = 100, the circle that holds a quarter of
  // the area.
  const float r = std::sqrt(RandomUtil::value()) * radius;
  return {std::cos(angle) * r, std::sin(angle) * r};
}

/// One flying coin or dollar: burst out, hold, fly home, vanish.
void Fly(const char* item, Vec2 start, Vec2 end, float wait) {
  GObjectPtr obj = UIPackage::CreateObject("Main", item);
  if (!obj) return;
  // The string_view makes this compare the text; two plain char pointers would compare addresses.
  if (std::string_view(item) == "FlyDollar") DiamondIconManager::Register(obj.get());
  obj->SetTouchable(false);
  obj->SetXY(start.x - obj->width() / 2, start.y - obj->height() / 2);
  obj->SetAlpha(0.6f);
  // obj is moved from here, so everything below uses the raw pointer that AddChild returns.
  GObject* raw = GRoot::inst()->AddChild(std::move(obj));
  const Vec2 burst = RandomInDisc(200);
  const float w = raw->width() / 2;
  const float h = raw->height() / 2;
  // With a wait of 0.2 s the burst lasts until 0.7, the fade to full until 1.2 and the flight home
  // until 2.2, so the credit at 1.7 s falls about halfway through the flight.
  tw::RunTween(
      raw, tw::Sequence(
               {tw::Delay(wait), tw::MoveTo(0.5f, start.x + burst.x - w, start.y + burst.y - h),
                tw::AlphaTo(0.5f, 1), tw::MoveTo(1.0f, end.x - w, end.y - h), tw::RemoveSelf(0)}));
}

void RisingNumber(Vec2 at, const char* field, const std::string& text, const char* page) {
  GObjectPtr obj = UIPackage::CreateObject("Main", "FlyNum");
  auto* com = dynamic_cast<GComponent*>(obj.get());
  if (com == nullptr) return;
  if (GObject* label = com->GetChild(field)) label->SetText(text);
  if (Controller* c1 = com->GetController("c1")) c1->SetSelectedPage(page);
  obj->SetTouchable(false);
  obj->SetXY(at.x - obj->width() / 2, at.y - obj->height() / 2);
  GObject* raw = GRoot::inst()->AddChild(std::move(obj));
  tw::RunTween(raw, tw::Sequence({tw::MoveBy(1.0f, 0, -200), tw::RemoveSelf(0)}));
}

}  // namespace

Vec2 FeverRewardFlight::CoinEnd() {
  return HudButton("topBar.BtnCoin");
}

Vec2 FeverRewardFlight::DollarEnd() {
  return HudButton("topBar.BtnDollar");
}

void FeverRewardFlight::Start(Vec2 coinStart, Vec2 dollarStart, int64_t coin, int64_t atomDiamond) {
  // The credit first: it must not depend on any picture.
  SPlayer::timer().SetTimer(
      kCreditSeconds,
      [coin, atomDiamond] {
        // Looked up when the timer fires, because the presenter may be gone by then.
        if (RewardPresenter* reward = Player::reward) {
          reward->AddGoldWithRollNumber(coin);
          reward->AddAtomDiamondWithRollNumber(atomDiamond);
        }
      },
      std::nullopt, 1);

  GRoot* root = GRoot::inst();
  auto modal = std::make_shared<GGraph>();
  modal->SetName(kModalName);
  modal->SetSize(root->width(), root->height());
  modal->DrawRect(root->width(), root->height(), 0, Color::Black(0), Color::Black());
  modal->AddRelation(root, RelationType::Size);
  modal->SetAlpha(0);
  modal->SetTouchable(false);
  // Added before the coins and numbers, so those are drawn above the dimming.
  GObject* layer = root->AddChild(modal);
  tw::RunTween(layer, tw::Sequence({tw::Delay(0.2f), tw::AlphaTo(0.2f, 0.7f), tw::Delay(0.8f),
                                    tw::RemoveSelf(0)}));

  const Vec2 coinEnd = CoinEnd();
  const Vec2 dollarEnd = DollarEnd();
  for (int i = 0; i < kPairs; ++i) {
    // Five pairs at once, the other five a frame later.
    const float wait = 0.2f + (i < kPairs / 2 ? 0.0f : 1.0f / 60.0f);
    Fly("FlyDollar", dollarStart, dollarEnd, wait);
    Fly("FlyCoin", coinStart, coinEnd, wait);
  }
  RisingNumber(dollarStart, "n1", RewardPresenter::ToAtomDiamondString(atomDiamond), "dollar");
  RisingNumber(coinStart, "n0", Util::ToKMBTUnitString(coin), "gold");
}

}  // namespace hd
