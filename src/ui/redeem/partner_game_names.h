// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "redeem/redeem_types.h"

namespace hd {

/// The name the screens show for a partner game ("Flare Frontier" for FF); the code itself
/// for anything that is not one of the nine games.
std::string PartnerGameDisplayName(RedeemGameType game);

}  // namespace hd
