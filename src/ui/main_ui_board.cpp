// SPDX-License-Identifier: MIT
// MainUI: the multiplier board over the holes and the numbers that fly to the balances.

#include "ui/main_ui.h"

#include <algorithm>

#include "economy/calculate_presenter.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "platform/log.h"
#include "platform/ui/g_text_field.h"
#include "ui/fly_num.h"
#include "ui/main_ui_parts.h"

namespace hd {

using namespace hud;

// -- Multipliers and flying numbers ------------------------------------------------------------

int32_t MainUI::DrawMulValue() const {
  // Values are asked for anew on every call, so each hole gets the result of its own call. The
  // kind of ball in play picks the table: any active dollar ball selects the blue value. With no
  // calculator the answer is 1, a neutral factor.
  CalculatePresenter* calc = Player::calc;
  if (calc == nullptr) return 1;
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  return dollar ? calc->CalcBlueBallMultiple() : calc->CalcGoldBallMultiple();
}

// Writes the stored value to the hole's label. It checks no bounds itself, so the index must be
// valid for both _mulList and _mulItems; the callers below test this first.
void MainUI::DrawMul(int32_t index) {
  const int32_t value = _mulList[index];
  if (GObject* label = _mulItems[index]) {
    label->SetText(FormatTxt("#FF0000", "40", Numbered("X", value)));
    label->SetVisible(true);
  }
  // Icon names count from 1 while the index counts from 0, so index 0 looks up "Mul1Icon".
  if (GObject* icon = FindObj(_mulUI.get(), Numbered("Mul", index + 1, "Icon"))) {
    icon->SetVisible(value > 99);
  }
}

// The ball kind is read from BasketManager, not from the bool argument. Unless forced, nothing is
// redrawn while the kind stays the same, so the values on the board last until it changes.
void MainUI::RefreshAllMul(bool force, bool /*isDollarBall*/) {
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  if (!force && dollar == _curDollarMul) return;
  _curDollarMul = dollar;
  _mulList.clear();
  for (int32_t i = 0; i < kMulCount; ++i) {
    _mulList.push_back(DrawMulValue());
    // The list is filled to kMulCount even when there are fewer labels, so Multiplier still
    // answers for every hole.
    if (static_cast<size_t>(i) < _mulItems.size()) DrawMul(i);
  }
}

// Replaces one hole's value and leaves _curDollarMul alone. Before RefreshAllMul has filled the
// list every index is out of range and the call does nothing.
void MainUI::RefreshMul(int32_t index, bool /*isDollarBall*/) {
  if (index < 0 || index >= static_cast<int32_t>(_mulList.size())) return;
  _mulList[index] = DrawMulValue();
  if (static_cast<size_t>(index) < _mulItems.size()) DrawMul(index);
}

int32_t MainUI::Multiplier(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(_mulList.size())) {
    log::Error(Numbered("MainUI: no multiplier for hole ", index));
    return 0;
  }
  return _mulList[index];
}

// Centres are worked out once and then kept. A hole without a label gets a place on an even grid:
// on a HUD 800 wide, index 0 sits at x 100 and index 1 at x 200.
void MainUI::FillMulScreenPoses() {
  if (!_mulScreenPoses.empty()) return;
  for (int32_t i = 0; i < kMulCount; ++i) {
    GObject* label = static_cast<size_t>(i) < _mulItems.size() ? _mulItems[i] : nullptr;
    _mulScreenPoses.push_back(label != nullptr
                                  ? HudCenterOf(label)
                                  : Vec2{_ui->width() * (i + 1) / 8.0f, _ui->height() - 120});
  }
}

// An index outside the board starts the number at the HUD centre. The value is held to the 32-bit
// range, so -5 flies as 0 and 3000000000 as 2147483647.
void MainUI::FlyNumFrom(int32_t index, int64_t value, bool isDollar) {
  FillMulScreenPoses();
  const Vec2 start = index >= 0 && index < kMulCount ? _mulScreenPoses[index]
                                                     : Vec2{_ui->width() / 2, _ui->height() / 2};
  // Pay-outs are 32-bit in the flight, as the hole's product is.
  const auto amount = static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
  FlyNum* num = FlyNum::pool().Spawn();
  num->Fly(_ui.get(), start, start - Vec2{0, _midY}, isDollar ? _endDollarPos : _endCoinPos, amount,
           isDollar);
}

void MainUI::AddCoin(int32_t index, int64_t value) {
  FlyNumFrom(index, value, false);
}

void MainUI::AddDollar(int32_t index, int64_t value) {
  FlyNumFrom(index, value, true);
}

}  // namespace hd
