// SPDX-License-Identifier: MIT
#include "ui/ui_bootstrap.h"

#include "framework/s_dialog.h"
#include "gameplay/main_scene.h"
#include "minigames/slot_machine_view.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "redeem/diamond_icon_manager.h"
#include "services/language_mgr.h"
#include "ui/loading_ui.h"
#include "ui/main_ui.h"
#include "ui/scene_dialogs.h"
#include "ui/scene_switch.h"

namespace hd {

void UiBootstrap::Install() {
  if (s_installed) return;
  s_installed = true;
  LanguageMgr::FollowDialogContents();
  SDialog::SetContentReadyHook("currency-icons", [](SDialog& dialog, GComponent&) {
    DiamondIconManager::Register(&dialog);
  });
  // An activator that is already registered for the main scene is kept, so a caller can supply its
  // own before Install runs.
  if (!SceneSwitch::HasActivator(LoadingUI::kMainScene)) {
    SceneSwitch::SetActivator(LoadingUI::kMainScene, [] { ActivateMainScene(); });
  }
}

void UiBootstrap::ActivateMainScene() {
  Scene& scene = Scene::Instance();
  // Unloading has to come first, or it would also remove the objects created below.
  scene.UnloadScene();
  LoadResult loaded = MainScene::Load();
  // A failed load is only logged. The HUD is still created and onMainSceneReady still runs, so
  // that callback does not prove that the scene loaded.
  if (!loaded.ok) log::Error("UiBootstrap: the main scene did not load: " + loaded.error);
  // The slot machine's reels and face ride on the scene's machine.
  if (GameObject* machine = scene.FindPath("Bandit")) machine->AddComponent<SlotMachineView>();
  // The HUD reads its screens when it starts: the registry is complete by now.
  SceneDialogs::Install();
  GameObject* hud = scene.CreateObject("MainUI");
  hud->AddComponent<MainUI>();
  if (onMainSceneReady) onMainSceneReady();
}

GameObject* UiBootstrap::CreateLoadingScreen() {
  // The dialog hooks and the main scene's activator must be in place before the loading screen
  // exists.
  Install();
  GameObject* object = Scene::Instance().CreateObject("LoadingUI");
  object->AddComponent<LoadingUI>();
  return object;
}

void UiBootstrap::ResetForTesting() {
  // Clearing the flag lets the next Install register its hooks again instead of returning early.
  s_installed = false;
  SDialog::ClearContentReadyHooks();
  onMainSceneReady = nullptr;
  SceneSwitch::ResetForTesting();
}

}  // namespace hd
