#pragma once

#include <string>
#include <string_view>

#include "framework/s_date_manager.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/screen_registry.h"
#include "framework/ui_path.h"
#include "gameplay/game_presenter.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_root.h"
#include "sdk/ad_presenter.h"
#include "ui/ui_fixture.h"

namespace hd::testing {

/// The shooting scene and its HUD with the player's shell registered, the dialogs clicked by
/// path below the top-most dialog's content, as a finger would.
class ShellFixture : public UiFixture {
 protected:
  /// A new player: the tutorial opens at once.
  void StartNewPlayer() {
    EnterMainScene();
    Advance(0.5);
  }
  /// A player who finished the tutorial and got the gift.
  void StartReturningPlayer() {
    StartNewPlayer();
    if (Player::game->IsInGiftBasketball()) Player::game->ClearGiftBasketBall();
    Player::game->FinishGuide();
    CloseAll();
    Advance(0.5);
  }
  static GamePresenter& game() { return *Player::game; }
  static AdPresenter& ad() { return *Player::ad; }
  static void CloseAll() {
    while (SDialog* top = UiPath::TopOpenDialog())
      top->Close();
  }
  static SDialog* Top() { return UiPath::TopOpenDialog(); }
  static std::string TopName() {
    SDialog* top = Top();
    return top != nullptr ? top->typeName() : "<none>";
  }
  /// The object at `path` below the top-most dialog's content.
  static GObject* InDialog(std::string_view path) {
    SDialog* top = Top();
    return top != nullptr ? UiPath::Find(top->contentPane(), path) : nullptr;
  }
  /// A touch on the top-most dialog's child at `path`; false when it is missing or hidden.
  static bool Tap(std::string_view path) {
    GObject* obj = InDialog(path);
    if (obj == nullptr || !UiPath::IsShown(obj)) return false;
    return GRoot::inst()->Click(obj);
  }
  /// The page of the top-most dialog's controller `name`.
  static std::string PageOf(std::string_view controller, std::string_view path = {}) {
    GObject* obj =
        path.empty() ? (Top() != nullptr ? Top()->contentPane() : nullptr) : InDialog(path);
    auto* com = obj != nullptr ? obj->As<GComponent>() : nullptr;
    Controller* c = com != nullptr ? com->GetController(controller) : nullptr;
    return c != nullptr ? c->selectedPage() : "<no controller>";
  }
  static bool Open(std::string_view name, const EventArgs& args = NoArgs()) {
    return ScreenRegistry::instance().Open(name, args);
  }
  /// The app was away for `seconds`: the clock jumps and the next time response delivers it.
  static void JumpSeconds(int64_t seconds) {
    DeviceClock::AdvanceManual(static_cast<double>(seconds));
    Player::Instance().ResponseServerTime(DeviceClock::NowSeconds());
  }
};

}  // namespace hd::testing
