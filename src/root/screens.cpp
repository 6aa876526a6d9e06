// SPDX-License-Identifier: MIT
#include "root/screens.h"

#include "framework/screen_registry.h"
#include "minigames/minigame_screens.h"
#include "ui/dialogs/dialog_screens.h"
#include "ui/redeem/redeem_screens.h"
#include "ui/skinchip/skin_chip_screens.h"

namespace hd {

void AddAllScreens(ScreenRegistry& registry) {
  // One line per screen room, bottom to top, as the rooms come: minigames, ui/dialogs,
  // ui/redeem, ui/skinchip. A name registered twice keeps the later room's screen.
  AddMinigameScreens(registry);
  AddDialogScreens(registry);
  AddRedeemScreens(registry);
  AddSkinChipScreens(registry);
}

}  // namespace hd
