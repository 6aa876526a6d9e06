// SPDX-License-Identifier: MIT
#include "gameplay/game_ui_ports.h"

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "platform/log.h"

namespace hd {

HeadlessHud& GameUiPorts::headlessHud() {
  static HeadlessHud hud;
  return hud;
}

int32_t HeadlessHud::DrawOne() {
  // With no calculator the multiplier is 1, so a hole pays its plain unit value.
  if (Player::calc == nullptr) return 1;
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  return dollar ? Player::calc->CalcBlueBallMultiple() : Player::calc->CalcGoldBallMultiple();
}

void HeadlessHud::EnsureDrawn() {
  if (!_drawn) RefreshAllMul(true, false);
}

int32_t HeadlessHud::Multiplier(int32_t index) {
  EnsureDrawn();
  if (index < 0 || index >= kHoleCount) {
    log::Error("HeadlessHud: no multiplier for hole " + std::to_string(index));
    return 0;
  }
  return _mulList[index];
}

void HeadlessHud::RefreshAllMul(bool force, bool /*isDollarBall*/) {
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  // With gold values drawn, the first active dollar ball triggers a redraw, while a second one
  // leaves the list alone.
  if (!force && _drawn && dollar == _curDollarMul) return;
  _curDollarMul = dollar;
  _drawn = true;
  for (int32_t& mul : _mulList)
    mul = DrawOne();
}

void HeadlessHud::RefreshMul(int32_t index, bool /*isDollarBall*/) {
  if (index < 0 || index >= kHoleCount) return;
  // The full draw must come first, or a later EnsureDrawn would overwrite this single redraw.
  EnsureDrawn();
  _mulList[index] = DrawOne();
}

void HeadlessHud::AddCoin(int32_t /*index*/, int64_t value) {
  if (Player::reward != nullptr) Player::reward->AddGoldDelayed(value);
}

void HeadlessHud::AddDollar(int32_t /*index*/, int64_t value) {
  if (Player::reward != nullptr) Player::reward->AddAtomDiamondDelayed(value);
}

void HeadlessHud::ShowShootResult(ShootResultPage /*page*/, int32_t /*streak*/,
                                  Vec3 /*worldPosition*/) {
  ++_shownResults;
}

}  // namespace hd
