// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hd::testing {

/// Scene facts for UI tests, from a file of their own: the scene's and the UI's colour types
/// share a name and cannot meet in one translation unit.
std::string WaitingBallMaterial();
bool MaterialExists(const std::string& name);

}  // namespace hd::testing
