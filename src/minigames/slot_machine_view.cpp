// SPDX-License-Identifier: MIT
#include "minigames/slot_machine_view.h"

#include <algorithm>
#include <vector>

#include "framework/s_player.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "gameplay/scene_manager_x.h"
#include "minigames/slot_view_config.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/scene/camera.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"
#include "services/s_audio_manager.h"

namespace hd {

// Ties the reels' UI panel to the game and the scene. Start builds the panel, hands its bodies to
// the reel world and subscribes to the presenter; if the panel cannot be made it stops before
// subscribing, and the per-frame methods that need the panel return early. A spin goes from the
// presenter's start event to the world, is stepped by Update, and comes back through
// OnReelsFinished. OnDestroy removes the subscriptions, whose callbacks hold this object's
// address.
void SlotMachineView::Start() {
  s_instance = this;
  GObjectPtr panel = UIPackage::CreateObject("Bandit", "SlotPanel");
  _view = std::dynamic_pointer_cast<GComponent>(panel);
  if (!_view) {
    log::Error("SlotMachineView: ui://Bandit/SlotPanel is missing; the machine has no reels");
    return;
  }
  _view->SetTouchable(false);
  // Under the HUD and every dialog: the reels are part of the scene.
  GRoot::inst()->AddChildAt(_view, 0);

  std::vector<GComponent*> bodies;
  // A body that is not found is skipped and the later ones move down an index: without body1,
  // body2 would take the second target.
  for (const char* name : {"body0", "body1", "body2"}) {
    if (auto* body = dynamic_cast<GComponent*>(_view->GetChild(name))) bodies.push_back(body);
  }
  _world.Init(bodies, &SlotViewConfig::config());
  const std::vector<int32_t> order(SlotViewConfig::kStartOrder.begin(),
                                   SlotViewConfig::kStartOrder.end());
  for (const auto& body : _world.bodyList())
    body->SetItemStartShowList(order);
  _world.AddOnSpinFinish(this, [this] { OnReelsFinished(); });
  if (GamePresenter* game = Player::game)
    game->listener.OnSpinStart(this, [this] { OnSpinStart(); });
  DiamondIconManager::Register(_view.get());
  if (RedeemPresenter* redeem = Player::redeem) {
    redeem->listener.OnChooseGameChanges(this,
                                         [this] { DiamondIconManager::Register(_view.get()); });
  }
  // Places the panel now, so it is not left at its default position until the first Update.
  FollowMachine();
}

void SlotMachineView::OnDestroy() {
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  if (Player::redeem != nullptr) Player::redeem->listener.Remove(this);
  _world.RemoveOnSpinFinish(this);
  if (_view) {
    if (GRoot* root = GRoot::instIfExists(); root != nullptr && _view->parent() == root)
      root->RemoveChild(_view.get(), true);
    _view.reset();
  }
  // Clears the pointer only while it is still this object's, so a view started later stays
  // reachable.
  if (s_instance == this) s_instance = nullptr;
}

void SlotMachineView::OnSpinStart() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  _world.StartSpin(game->spinResult().finalShowIdList);
  if (SAudioManager* audio = SAudioManager::instance()) audio->PlaySound("老虎机启动音效");
  // Makes PlayLoop start the clip on its next running frame instead of waiting out the rest of an
  // earlier one.
  _loopLeft = 0;
}

void SlotMachineView::OnReelsFinished() {
  // The presenter refuses a second end of the same spin, so this pays once.
  if (Player::game != nullptr) Player::game->OnSpinFinish();
}

void SlotMachineView::Update() {
  _world.Update();
  KeepUnderHud();
  FollowMachine();
  DrawFace();
  PlayLoop();
}

void SlotMachineView::KeepUnderHud() {
  GRoot* root = GRoot::instIfExists();
  if (!_view || root == nullptr || _view->parent() != root) return;
  // The HUD's view may be put on the stage after the panel: stay right under it.
  const GObject* hud = root->GetChild(kHudName);
  if (hud == nullptr) return;
  const int32_t hudIndex = root->GetChildIndex(hud);
  // Taking the HUD's index pushes the HUD up by one: with the panel at 4 and the HUD at 2, they
  // end at 2 and 3. A panel already below the HUD is left alone.
  if (root->GetChildIndex(_view.get()) > hudIndex) root->SetChildIndex(_view.get(), hudIndex);
}

void SlotMachineView::FollowMachine() {
  const Camera* camera = Camera::main();
  GRoot* root = GRoot::instIfExists();
  if (!_view || camera == nullptr || root == nullptr || camera->screenWidth() <= 0 ||
      camera->screenHeight() <= 0)
    return;
  const Vec3 centre = gameObject()->worldPosition();
  const Vec3 scale = gameObject()->lossyScale();
  const float hw = kFaceWidth * scale.x / 2;
  const float hh = kFaceHeight * scale.y / 2;
  // World y grows upwards and UI y downwards, so the top edge is centre.y + hh.
  const Vec3 topLeft = camera->WorldToUIPoint({centre.x - hw, centre.y + hh, centre.z});
  const Vec3 bottomRight = camera->WorldToUIPoint({centre.x + hw, centre.y - hh, centre.z});
  // A corner at or behind the camera has no usable projection; the panel then keeps its last
  // place.
  if (topLeft.z <= 0 || bottomRight.z <= 0) return;
  // Converts screen pixels to root units: a root 720 wide on a 1440 pixel screen gives kx = 0.5,
  // so a corner at pixel 400 lands at 200.
  const float kx = root->width() / camera->screenWidth();
  const float ky = root->height() / camera->screenHeight();
  const float x0 = topLeft.x * kx;
  const float y0 = topLeft.y * ky;
  const float w = (bottomRight.x - topLeft.x) * kx;
  const float h = (bottomRight.y - topLeft.y) * ky;
  if (w <= 0 || h <= 0) return;
  _view->SetXY(x0, y0);
  // Scales the panel instead of resizing it, which leaves its inner layout alone: a face 360 wide
  // over a panel 720 wide gives 0.5.
  _view->SetScale(w / _view->width(), h / _view->height());
}

void SlotMachineView::DrawFace() {
  SceneManagerX* scene = SceneManagerX::Instance();
  if (!_view || scene == nullptr) return;
  auto* skin = dynamic_cast<GComponent*>(_view->GetChild("skin"));
  if (skin == nullptr) return;
  const bool shown = scene->banditSkin() != nullptr && scene->banditSkin()->activeSelf();
  if (skin->visible() != shown) skin->SetVisible(shown);
  if (!shown) return;
  // Set only on change: the texts are re-measured when set.
  auto set = [skin](const char* name, const std::string& value) {
    GObject* field = skin->GetChild(name);
    if (field != nullptr && field->text() != value) field->SetText(value);
  };
  set("Coin", scene->banditCoinText());
  set("Dollar", scene->banditDollarText());
  set("Cnt", scene->banditTimeText());
}

void SlotMachineView::PlayLoop() {
  SceneManagerX* scene = SceneManagerX::Instance();
  if (scene == nullptr || !SPlayer::isRunning()) return;
  const BanditAudio& audio = scene->banditAudio();
  // A stopped, paused or muted sound resets the countdown, so the clip starts at once when allowed
  // again. The return above, for a game that is not running, keeps the time left.
  if (!audio.playing || audio.paused || audio.mute) {
    _loopLeft = 0;
    return;
  }
  _loopLeft -= EngineTime::deltaTime();
  if (_loopLeft > 0) return;
  // Adding the length carries the overshoot over, so the replays do not drift: -0.02 becomes 0.78.
  // After a frame longer than the clip, -1.0 becomes -0.2, and the next line starts a full 0.8
  // instead of catching up with several plays.
  _loopLeft += kLoopSeconds;
  if (_loopLeft <= 0) _loopLeft = kLoopSeconds;
  ++_loopPlays;
  if (SAudioManager* sound = SAudioManager::instance()) sound->PlaySound(kLoopSound);
}

}  // namespace hd
