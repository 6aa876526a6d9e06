// SPDX-License-Identifier: MIT
// The currency look of DiamondIconManager: the dollar balls' materials. Kept apart from the
// UI swapping because the scene's and the UI's colour types share a name.

#include <string>

#include "platform/log.h"
#include "platform/scene/render_state.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {

std::string_view DiamondIconManager::GetMaterialName(std::string_view name) {
  if (useDefaultIcon()) return name;
  Swapper& swapper = Init();
  if (auto it = swapper.materials.find(name); it != swapper.materials.end()) return it->second;
  std::string target = std::string(name) + "_" + gameId;
  if (MaterialLibrary::Instance().Find(target) == nullptr) {
    // Not remembered: the scene's materials may not be defined yet. Logged once per name.
    if (swapper.missingMaterials.insert(target).second) {
      log::Error("CashIconManager: Not Found Material:" + target + ", keeping " +
                 std::string(name));
    }
    return name;
  }
  return swapper.materials.emplace(std::string(name), std::move(target)).first->second;
}

const Material* DiamondIconManager::GetMaterial(std::string_view name) {
  return MaterialLibrary::Instance().Find(GetMaterialName(name));
}

}  // namespace hd
