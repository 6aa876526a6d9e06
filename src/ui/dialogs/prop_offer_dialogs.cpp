/*
 * Supplies the parts in which the three prop offers differ: the look passed to the OfferDialog
 * constructor, the cooldown that refuses opening, the limit text, and the effect. The base class
 * calls Refused first, FillTexts after the page is chosen, and Grant once after payment. Grant
 * starts the same cooldown that Refused reads, so a used offer closes itself when reopened too
 * early.
 */
#include "ui/dialogs/prop_offer_dialogs.h"

#include "framework/util.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "gameplay/light_hole.h"
#include "gameplay/scene_manager_x.h"
#include "sdk/ad_point_id.h"
#include "ui/main_ui.h"

namespace hd {
namespace {

// Indexed by OfferPage, so the fourth name, "Double", is the page for Both. Reordering either list
// would show the wrong buttons.
constexpr std::array<std::string_view, 5> kC1Pages = {"Free", "None", "Play", "Double", "Coin"};

/// A cooldown limit as the offers show it: at most two decimals, no trailing zeros.
std::string LimitText(double seconds) {
  return Util::NumberToString(seconds, 2, true);
}

}  // namespace

// -- TipClearDialog ----------------------------------------------------------------------------

TipClearDialog::TipClearDialog()
    : OfferDialog({.item = "TipClear",
                   .point = &AdPointId::VIDEO_CLEAR,
                   .controller = "c1",
                   .pages = kC1Pages,
                   .closePath = "n1.exit",
                   .closeInterval = 1}) {}

bool TipClearDialog::Refused() const {
  // Without a game presenter there is no cooldown to read, and the offer is allowed to open.
  return Player::game != nullptr && Player::game->BaffleCd() > 0;
}

// The remaining count goes unused because the base has already written it to "remain"; "Cnt" shows
// the cooldown limit instead.
void TipClearDialog::FillTexts(int32_t) {
  SetCount("Cnt", LimitText(Player::gameSdkData().ClearCdLimit));
}

void TipClearDialog::Grant() {
  // The scene and the presenter are checked separately, so the cooldown starts even when no scene
  // exists to hide the baffle in.
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->HideBaffle();
  if (Player::game != nullptr) Player::game->CDBaffle();
}

// -- TipEnlargeDialog --------------------------------------------------------------------------

TipEnlargeDialog::TipEnlargeDialog()
    : OfferDialog({.item = "TipEnlarge",
                   .point = &AdPointId::VIDEO_ENLARGE,
                   .controller = "button_state",
                   .pages = {"free", "no", "ad", "all", "buy"},
                   .closePath = "Bg.exit",
                   .closeInterval = 0}) {}

bool TipEnlargeDialog::Refused() const {
  return Player::game != nullptr && Player::game->EnlargeCd() > 0;
}

void TipEnlargeDialog::FillTexts(int32_t) {
  // This limit comes ready as text from GamePresenter, so LimitText is not applied.
  SetCount("Cnt", GamePresenter::EnlargeCdLimitStr());
}

void TipEnlargeDialog::Grant() {
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->EnlargeBasket(10);
  if (Player::game != nullptr) Player::game->CdEnlarge();
}

// -- TipLightDialog ----------------------------------------------------------------------------

TipLightDialog::TipLightDialog()
    : OfferDialog({.item = "TipLight",
                   .point = &AdPointId::VIDEO_LIGHT,
                   .controller = "c1",
                   .pages = kC1Pages,
                   .closePath = "Bg.exit",
                   .closeInterval = 1}) {}

bool TipLightDialog::Refused() const {
  return Player::game != nullptr && Player::game->LightCd() > 0;
}

void TipLightDialog::FillTexts(int32_t) {
  SetCount("Cnt", LimitText(Player::gameSdkData().LightCdLimit));
}

void TipLightDialog::Grant() {
  // Started before the hole is looked up, because the early return below would otherwise skip it.
  if (Player::game != nullptr) Player::game->CdLight();
  LightHole* lights = LightHole::Instance();
  // A missing LightHole is turned into -1, the same path as a negative answer from GetEmptyHole.
  // Past the check below, lights is therefore known to be non-null.
  const int32_t hole = lights != nullptr ? lights->GetEmptyHole() : -1;
  if (hole < 0) return;
  if (MainUI::Instance != nullptr) {
    // With a HUD the beam's flight is handed the hole; without one the hole is lit directly, so
    // the reward does not depend on the HUD.
    MainUI::Instance->FlyLight(hole);
  } else {
    lights->LightAHole(hole);
  }
}

}  // namespace hd
