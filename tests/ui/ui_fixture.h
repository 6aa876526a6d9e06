// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/s_dialog_manager.h"
#include "framework/ui_path.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "sdk/sdk_mgr.h"
#include "support/game_fixture.h"
#include "ui/loading_ui.h"
#include "ui/main_ui.h"
#include "ui/ui_bootstrap.h"

namespace hd::testing {

/// The recording SDK with a switchable loading-ready signal (the default SDK says ready).
class LoadingSdk : public RecordingSdk {
 public:
  using RecordingSdk::RecordingSdk;
  bool IsLoadingReady() override { return loadingReady; }
  bool loadingReady = false;
};

/// A fresh app on a manual clock (2023-11-15 12:00 UTC), the recording SDK, the real UI
/// packages and scene, nothing started yet: StartApp puts up the loading screen as the
/// executable does, EnterMainScene skips straight to the shooting scene and its HUD. The
/// singletons are fresh because test_main.cpp resets the process state around every test
/// (support/process_state.h).
class UiFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kStartTime = 1700049600;

  void SetUp() override {
    DeviceClock::SetUtcOffsetSeconds(0);
    DeviceClock::SetManual(kStartTime);
    auto owned = std::make_unique<LoadingSdk>(&log);
    sdk = owned.get();
    pending = std::move(owned);
    SdkMgr::Instance().SetProxyFactory([this] { return std::move(pending); });
  }
  void TearDown() override {
    Scene::Instance().Clear();
    GRoot::Destroy();
    log::SetSink({});
  }
  /// The executable's start: the loading screen, which initialises the root.
  void StartApp() { UiBootstrap::CreateLoadingScreen(); }
  /// The shooting scene and the HUD without the loading screen (as the HUD allows).
  void EnterMainScene() {
    Player::Instance().CheckInit();
    Advance(2.0);  // the first day begins (as it does while the loading screen shows)
    UiBootstrap::Install();
    UiBootstrap::ActivateMainScene();
    Advance(0.1);
  }
  /// A new player's four taps through the shooting tutorial, 0.6 s apart as its page turns
  /// allow: false unless the tutorial was the top dialog for each of them and is gone after.
  bool TapThroughTutorial() {
    for (int i = 0; i < 4; ++i) {
      Advance(0.6);
      SDialog* top = UiPath::TopOpenDialog();
      if (top == nullptr || top->typeName() != "GuideDialog") return false;
      GObject* bg = UiPath::Find(top->contentPane(), "bg");
      if (bg == nullptr || !GRoot::inst()->Click(bg)) return false;
    }
    Advance(0.5);
    SDialog* top = UiPath::TopOpenDialog();
    return top == nullptr || top->typeName() != "GuideDialog";
  }
  void Advance(double seconds, float dt = 0.05f) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i)
      driver.Step(dt);
  }
  static LoadingUI* loading() {
    GameObject* object = Scene::Instance().Find("LoadingUI");
    return object != nullptr ? object->GetComponent<LoadingUI>() : nullptr;
  }
  static MainUI* hud() { return MainUI::Instance; }
  static bool Click(std::string_view path) { return GRoot::inst()->Click(path); }
  static GObject* At(std::string_view path) { return GRoot::inst()->GetChildByPath(path); }
  static std::string Shown(std::string_view path) {
    GObject* obj = At(path);
    if (obj == nullptr) return "<missing " + std::string(path) + ">";
    if (auto* text = obj->As<GTextField>()) return text->displayText();
    return obj->text();
  }
  std::vector<std::string> LogOf(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
      if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> log;
  LoadingSdk* sdk = nullptr;
  FrameDriver driver;

 private:
  std::unique_ptr<ISdk> pending;
};

}  // namespace hd::testing
