// SPDX-License-Identifier: MIT
// MainUI: the reward effects (shot results, flying balls and items, the light beam).

#include "ui/main_ui.h"

#include <algorithm>
#include <cmath>

#include "framework/s_ui_extend.h"
#include "framework/util.h"
#include "game/config/cfg_items.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "gameplay/light_hole.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "ui/main_ui_parts.h"

namespace hd {

using namespace hud;

// -- Effects -----------------------------------------------------------------------------------

void MainUI::ShowShootResult(ShootResultPage page, int32_t streak, Vec3 worldPosition) {
  auto* label = _shootResult != nullptr ? _shootResult->As<GComponent>() : nullptr;
  if (label == nullptr) return;
  // Indexed by the numeric value of ShootResultPage, so the order here must match that enum.
  const char* pages[] = {"miss", "good", "perfect"};
  SelectPage(label, "result", pages[static_cast<int>(page)]);
  // A streak of 1 or less clears the text, which would otherwise keep the last count; 2 shows
  // "x2".
  if (GObject* count = label->GetChild("streak")) {
    count->SetText(streak > 1 ? Numbered("x", streak) : std::string());
  }
  // Used when the world position has no place on the HUD: centred, 35% of the way down.
  Vec2 at{_ui->width() / 2, _ui->height() * 0.35f};
  if (std::optional<Vec2> p = WorldToHud(worldPosition)) at = *p;
  // The label is reused for every shot. A sequence still running from the last one would fade and
  // hide the new result, so it is stopped first, and alpha and scale are then set back from
  // wherever it left them.
  tw::StopAllTween(label);
  label->SetVisible(true);
  label->SetAlpha(1);
  label->SetScale(0.6f);
  SUIExtend::SetLocalCenterXY(label, at);
  tw::RunTween(label, tw::ScaleTo(0.25f, 1.0f, tw::Ease::OutBack));
  // Runs beside the scale-up: 0.9 s rising by 60, then 0.3 s fading, so the label hides itself
  // after about 1.2 s.
  tw::RunTween(label, tw::Sequence({tw::MoveBy(0.9f, 0, -60), tw::AlphaTo(0.3f, 0),
                                    tw::Callback([label] { label->SetVisible(false); })}));
}

// Works once per MainUI. The flag is set only after all tests pass, so a call that comes too early
// can be repeated. The number of balls granted comes from startBasketball and has no link to the
// three balls that AddBasketBall flies.
void MainUI::AddNewPlayerBall() {
  GamePresenter* game = Player::game;
  if (_isAddNewPlayerBall || game == nullptr || !game->IsInGiftBasketball()) return;
  if (LightHole* lights = LightHole::Instance()) lights->LightAHole(3);
  _isAddNewPlayerBall = true;
  AddBasketBall();
  game->AddBasketBall(JsonMeta::instance().coreConfig->startBasketball);
  game->ClearGiftBasketBall();
}

void MainUI::AddBasketBall() {
  // Comes before the HUD test, so the hold applies even when there is nothing to animate. At 1.5
  // it slightly outlasts the 1.3 s flight below.
  HoldShootDelay(1.5f);
  if (!_ui) return;
  const Vec2 center{_ui->width() / 2, _ui->height() / 2};
  const Vec2 line = _basketBallLine != nullptr ? HudCenterOf(_basketBallLine) : center;
  for (int i = 0; i < 3; ++i) {
    auto holder = std::make_shared<GComponent>();
    holder->SetName(std::to_string(i));
    holder->SetSize(kFlyBallSize, kFlyBallSize);
    holder->SetPivot(0.5f, 0.5f, true);
    holder->SetXY(center);
    holder->SetTouchable(false);
    auto ball = std::make_shared<GLoader>();
    ball->SetSize(kFlyBallSize, kFlyBallSize);
    ball->SetFill(LoaderFill::Scale);
    ball->SetURL(_basketballRes);
    ball->SetAlpha(1);
    holder->AddChild(ball);
    _ui->AddChild(holder);
    const float angle = RandomUtil::value() * 6.2831853f;
    // The square root spreads the points evenly over the disc; a plain random radius would crowd
    // them near the centre. A draw of 0.25 gives half the full radius.
    const float radius = std::sqrt(RandomUtil::value()) * kFlyBallScatter;
    const Vec2 scatter = center + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
    GComponent* raw = holder.get();
    tw::RunTween(ball.get(), tw::Sequence({tw::AlphaTo(0.3f, 1), tw::AlphaTo(0.3f, 1)}));
    // Out to the scatter point in 0.5 s, a pause of 0.3 s, then 0.5 s to the shooting line, where
    // the holder removes itself together with its ball.
    tw::RunTween(raw, tw::Sequence({tw::MoveTo(0.5f, scatter), tw::Delay(0.3f),
                                    tw::MoveTo(0.5f, line), tw::RemoveSelf(0)}));
    // The 0.8 s delay equals the first move plus the pause, so the shrinking coincides with the
    // flight to the line.
    tw::RunTween(raw, tw::Sequence({tw::Delay(0.8f), tw::ScaleTo(0.5f, 0.25f)}));
  }
}

void MainUI::FlyItem(int32_t itemId) {
  // Update keeps the collect tip on screen while this count is above 0. Every path out of here
  // must therefore run done once, either on the early return or when the item lands.
  ++showCollectTipCount;
  auto done = [this] { showCollectTipCount = std::max(0, showCollectTipCount - 1); };
  GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Main/ItemFly");
  auto fly = std::dynamic_pointer_cast<GComponent>(obj);
  const CfgItemsValue* item = CfgItems::Instance().Find(itemId);
  if (!fly || !_ui) {
    done();
    return;
  }
  fly->SetTouchable(false);
  // An unknown item id still flies, with whatever picture the package component already has.
  if (auto* img = Find<GLoader>(fly.get(), "Img"); img != nullptr && item != nullptr) {
    img->SetURL(item->res);
  }
  _ui->AddChild(fly);
  fly->SetPivot(0.5f, 0.5f, true);
  fly->SetXY(_startFlyPos);
  fly->SetScale(1);
  GObject* btns = FindObj(_ui.get(), "Btns");
  // Without the "Btns" group the target falls back to (60, 60).
  const Vec2 target = (btns != nullptr ? btns->xy() : Vec2{}) + Vec2{60, 60};
  GComponent* raw = fly.get();
  // The count drops on landing, just before the object removes itself. The 0.1 s fade is matched
  // by the delay of the shrink that runs beside it.
  tw::RunTween(raw, tw::Sequence({tw::AlphaTo(0.1f, 1), tw::MoveTo(1.0f, target),
                                  tw::Callback(done), tw::RemoveSelf(0)}));
  tw::RunTween(raw, tw::Sequence({tw::Delay(0.1f), tw::ScaleTo(1.0f, 0.2f)}));
}

// Lights the hole at the end of the beam's flight, or at once when the beam cannot be shown. A
// negative index lights nothing.
void MainUI::FlyLight(int32_t index) {
  // Positions are looked up once. If the first light cannot be placed the list stays empty and the
  // next call tries again.
  if (_lightScreenPoses.empty()) {
    for (int32_t i = 0; i < kMulCount; ++i) {
      GameObject* light = Scene::Instance().FindPath(Numbered("LightHole/Light_", i));
      std::optional<Vec2> at = light != nullptr ? WorldToHud(light->worldPosition()) : std::nullopt;
      // Stopping at the first gap keeps list position and hole number equal. Holes after the gap
      // take the direct path below.
      if (!at) break;
      _lightScreenPoses.push_back(*at);
    }
  }
  if (index < 0 || index >= static_cast<int32_t>(_lightScreenPoses.size()) || !_ui) {
    if (LightHole* lights = LightHole::Instance(); lights != nullptr && index >= 0) {
      lights->LightAHole(index);
    }
    return;
  }
  GRoot* root = GRoot::inst();
  auto dark = std::make_shared<GGraph>();
  dark->SetName("DialogModalLayer");
  dark->SetSize(root->width(), root->height());
  dark->AddRelation(root, RelationType::Size);
  dark->DrawRect(root->width(), root->height(), 0, Color::Black(0), Color::Black());
  dark->SetAlpha(0);
  root->AddChild(dark);
  tw::RunTween(dark.get(), tw::AlphaTo(0.2f, 0.7f));
  GObjectPtr beam = UIPackage::CreateObjectFromURL("ui://Main/LightBeam");
  if (!beam) {
    // The beam's own sequence is what normally disposes the dark layer, so without a beam it has
    // to go here or it would stay over the screen.
    dark->Dispose();
    if (LightHole* lights = LightHole::Instance()) lights->LightAHole(index);
    return;
  }
  beam->SetTouchable(false);
  beam->SetPivot(0.5f, 0.5f, true);
  beam->SetXY(_ui->width() / 2, _ui->height() / 2);
  beam->SetAlpha(0);
  root->AddChild(beam);
  const Vec2 target = _lightScreenPoses[index] + Vec2{0, 100};
  // The callback must not keep the layer alive or touch it after it has gone, so it holds a weak
  // reference and tests it.
  std::weak_ptr<GObject> darkRef = dark;
  // The beam fades in for 1 s, the dark layer goes, the beam moves for 0.3 s, and only then does
  // the hole light up, about 1.3 s after the start.
  tw::RunTween(beam.get(), tw::Sequence({tw::AlphaTo(1.0f, 1), tw::Callback([darkRef] {
                                           if (auto d = darkRef.lock()) d->Dispose();
                                         }),
                                         tw::MoveTo(0.3f, target), tw::Callback([index] {
                                           if (LightHole* lights = LightHole::Instance()) {
                                             lights->LightAHole(index);
                                           }
                                         }),
                                         tw::RemoveSelf(0)}));
}

}  // namespace hd
