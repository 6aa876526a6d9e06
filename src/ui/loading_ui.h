// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "framework/s_timer.h"
#include "platform/scene/game_object.h"
#include "ui/scene_switch.h"

namespace hd {

class GButton;
class GComponent;
class GProgressBar;

/// The first screen: starts the root, plays the music, loads the main scene in the background,
/// shows its progress bar for a minimum time (15 s on the very first start, 3 s later, cut to
/// 3 s once the SDK says loading may end), asks for privacy consent where needed, counts app
/// starts ("start_page_enterGameCount"), shows the open advert from the second start on, and
/// switches to the main scene once the time and the consent are through and the load is
/// ready. A component of the loading scene's "LoadingUI" object; its view is
/// "ui://Loading/LoadingPanel" on the UI root. Main thread only.
class LoadingUI : public Component {
 public:
  static constexpr std::string_view TAG = "LoadingScene";
  static constexpr std::string_view kEnterGameCountKey = "start_page_enterGameCount";
  static constexpr std::string_view kEnterAgreeKey = "start_page_enterAgree";
  static constexpr std::string_view kMainScene = "Main";
  static constexpr std::string_view kMusic = "篮球BGM";
  static constexpr const char* kCheckSkipLoadingKey = "CheckSkipLoading";

  /// Leaving the app from the privacy dialog (Android only; empty off the phone).
  static inline std::function<void()> quitApp;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- read by tests ---
  int32_t timeNeedForLoad() const { return _timeNeedForLoad; }
  int32_t enterGameCount() const { return _enterGameCount; }
  int32_t timeRunFromStart() const { return _timeRunFromStart; }
  bool hasSwitchScene() const { return _hasSwitchScene; }
  bool switchSceneFinish() const { return _switchSceneFinish; }
  bool hasFinishProgress() const { return _hasFinishProgress; }
  bool agreeTicked() const { return _agreeTicked; }
  GComponent* view() const { return _view.get(); }
  const SceneLoadOperation* load() const { return _load.get(); }

  bool needAgree = true;

 private:
  void StartLoad();
  void RunProgress(float seconds);
  void HideConsentGroup();
  void OnAgreeTap();
  void CheckSkipLoading();
  void CheckFinish();
  void StoreConsent();

  STimer _timer;
  std::shared_ptr<GComponent> _view;
  GProgressBar* _progress = nullptr;
  GButton* _agreeBtn = nullptr;
  bool _hasSwitchScene = false;
  bool _hasFinishProgress = false;
  bool _hasSDKLoadingReady = false;
  int32_t _timeNeedForLoad = 1;
  int32_t _enterGameCount = 0;
  int32_t _timeRunFromStart = 0;
  bool _agreeTicked = true;
  int32_t _checkInterval = 2;
  std::unique_ptr<SceneLoadOperation> _load;
  bool _allowSwitchScene = false;
  bool _switchSceneFinish = false;
  bool _isLoadSceneFinish = false;
  double _startLoadTick = 0;
  /// Bumped with every bar tween, so an older tween's end does not finish a newer one.
  int32_t _progressRun = 0;
};

}  // namespace hd
