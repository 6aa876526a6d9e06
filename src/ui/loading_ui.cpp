// SPDX-License-Identifier: MIT
#include "ui/loading_ui.h"

#include <string>

#include "framework/s_dialog_manager.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "platform/engine_time.h"
#include "platform/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_progress_bar.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "services/language_mgr.h"
#include "ui/loading_privacy_dialog.h"
#include "ui/ui_bootstrap.h"

namespace hd {

namespace {

// Gives null when the view, the node or the component type is missing; SelectPage accepts that
// null, so the two can be chained.
GComponent* ConsentNode(GComponent* view) {
  GObject* node = view != nullptr ? view->GetChild("mTextBtnNode") : nullptr;
  return node != nullptr ? node->As<GComponent>() : nullptr;
}

void SelectPage(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

}  // namespace

void LoadingUI::Awake() {
  UiBootstrap::Install();
  Player::Instance().CheckInit();
  ExtendTools::PlayBgSound(kMusic);
}

void LoadingUI::Start() {
  ISettingsStore& store = Prefs::Store();
  // The background load starts a moment later, so the first frame shows the screen.
  _timer.SetTimer(
      0.2f, [this] { StartLoad(); }, std::nullopt, 1);

  // The view.
  GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Loading/LoadingPanel");
  _view = std::dynamic_pointer_cast<GComponent>(obj);
  if (!_view) {
    Util::LogDebug(TAG, "no loading panel; the screen stays empty");
    _view = std::make_shared<GComponent>();
  }
  GRoot* root = GRoot::inst();
  _view->SetSize(root->width(), root->height());
  _view->AddRelation(root, RelationType::Size);
  root->AddChild(_view);
  if (auto* text =
          _view->GetChild("gText") ? _view->GetChild("gText")->As<GTextField>() : nullptr) {
    text->SetVar("AppName", GameTagHelper::instance().GetAppName()).FlushVars();
  }
  GComponent* consent = ConsentNode(_view.get());
  if (consent != nullptr && consent->GetChild("m_btn") != nullptr) {
    _agreeBtn = consent->GetChild("m_btn")->As<GButton>();
  }
  if (GObject* bar = _view->GetChild("m_proBar")) _progress = bar->As<GProgressBar>();
  if (_progress != nullptr) _progress->SetValue(0);

  // Analytics hear that the loading screen is shown.
  GameStatisticsHelper::instance().SLoad();

  // Count the start.
  _enterGameCount = store.GetInt(kEnterGameCountKey, 0) + 1;
  store.SetInt(kEnterGameCountKey, _enterGameCount);
  // Flushed at once, so a start still counts when the player quits during loading.
  store.Flush();
  Util::LogDebug(TAG, "进入次数", _enterGameCount);
  // Update shows this advert under the same condition, so the two checks must stay in step.
  if (_enterGameCount > 1) GameTagHelper::instance().LoadAd(&AdPointId::OPEN_AD);

  // The platform's look and whether this is the first start.
  needAgree = !Util::IsIOS();
  SelectPage(_view.get(), "platform", Util::IsIOS() ? "ios" : "android");
  SelectPage(_view.get(), "isFirstOpen", _enterGameCount == 1 ? "yes" : "no");

  // The first start takes longer, so the tuning and adverts can arrive.
  if (_enterGameCount == 1) {
    _timeNeedForLoad = 15;
    Util::LogDebug(TAG, "首次登录", _enterGameCount);
  } else {
    _timeNeedForLoad = 3;
    Util::LogDebug(TAG, "m_loadTime = ", _timeNeedForLoad);
  }

  // The progress bar runs over the time the load needs.
  RunProgress(static_cast<float>(_timeNeedForLoad));

  // The consent box.
  const bool agreedBefore = store.GetInt(kEnterAgreeKey, 0) == 1;
  // The stored 1 comes from StoreConsent. With it the box is hidden and gets no tap handler.
  if (agreedBefore) {
    HideConsentGroup();
  } else if (_agreeBtn != nullptr) {
    _agreeBtn->OnClick(this, [this] { OnAgreeTap(); });
  }
  SelectPage(consent, "tab", agreedBefore ? "yes" : "no");
  // _agreeTicked starts true, so the box is drawn ticked and the first tap clears it.
  if (_agreeBtn != nullptr) SelectPage(_agreeBtn, "state", _agreeTicked ? "ok" : "no");

  // Links.
  if (consent != nullptr) {
    if (GObject* link = consent->GetChildByPath("link1")) {
      link->OnClick(this, [] { GameTagHelper::instance().Jump2PrivacyCenter(); });
    }
    if (GObject* link = consent->GetChildByPath("link2")) {
      link->OnClick(this, [] { GameTagHelper::instance().Jump2TermsUseCenter(); });
    }
  }

  // Once a second, whether the loading screen may be skipped.
  _timer.SetTimer(
      1.0f, [this] { CheckSkipLoading(); }, kCheckSkipLoadingKey);

  // The texts follow the language.
  LanguageMgr::AddObserver(_view.get(), false);
}

void LoadingUI::StartLoad() {
  Util::LogDebug(TAG, "GetItemAsset->LoadMainResource");
  _startLoadTick = EngineTime::unscaledTime();
  _load = SceneSwitch::LoadSceneAsync(kMainScene);
  // Holds the loaded scene back until Update finds both the permission to switch and enough load
  // progress.
  _load->allowSceneActivation = false;
}

// Moves the bar from its present value to 99 in the given time; the last step to 100 is left to
// Update at the switch. The tween carries this object as its id, so CheckSkipLoading and OnDestroy
// can kill it.
void LoadingUI::RunProgress(float seconds) {
  const int32_t run = ++_progressRun;
  if (_progress == nullptr) {
    // No bar to watch: the minimum time alone decides.
    return;
  }
  GProgressBar* bar = _progress;
  tween::TweenManager::Default()
      .To(tween::Accessor<float>{[bar] { return static_cast<float>(bar->value()); },
                                 [bar](float v) { bar->SetValue(v); }},
          99.0f, seconds)
      .SetEase(tween::Ease::OutQuad)
      .SetId(this)
      .OnComplete([this, run] {
        if (run == _progressRun) _hasFinishProgress = true;
      });
}

void LoadingUI::HideConsentGroup() {
  SelectPage(ConsentNode(_view.get()), "tab", "yes");
  if (_agreeBtn != nullptr) _agreeBtn->SetVisible(false);
}

void LoadingUI::OnAgreeTap() {
  if (_agreeTicked) {
    _agreeTicked = false;
    SelectPage(_agreeBtn, "state", "no");
    return;
  }
  _agreeTicked = true;
  SelectPage(_agreeBtn, "state", "ok");
  // Ticking hides the box, so it cannot be cleared again by a tap. The check then follows at once
  // instead of waiting for the timer.
  HideConsentGroup();
  CheckFinish();
}

// Called once a second, so _timeRunFromStart counts whole seconds. The first time the SDK reports
// ready, a long wait is cut to 3 more seconds: with 15 needed and ready at second 4, 11 remain, so
// the new limit is 4 + 3 = 7. With 3 or fewer left nothing changes, which is why a 3-second start
// is never cut.
void LoadingUI::CheckSkipLoading() {
  ++_timeRunFromStart;
  if (!_hasSDKLoadingReady && GameTagHelper::instance().isLoadingReady()) {
    _hasSDKLoadingReady = true;
    if (_timeNeedForLoad - _timeRunFromStart > 3) {
      _timeNeedForLoad = _timeRunFromStart + 3;
      Util::LogDebug(TAG, "CheckSkipLoading m_loadTime = ", _timeNeedForLoad);
      // The old tween must go first, or two tweens would write to the same bar.
      tween::TweenManager::Default().Kill(this);
      RunProgress(3.0f);
    }
  }
  // The zero test comes first to keep the modulo from dividing by zero. With an interval of 2 the
  // checks fall on even seconds, so a 3-second wait is passed by the timer at second 4.
  if (_checkInterval == 0 || _timeRunFromStart % _checkInterval == 0) CheckFinish();
}

void LoadingUI::StoreConsent() {
  Prefs::Store().SetInt(kEnterAgreeKey, 1);
  Prefs::Store().Flush();
}

// Decides whether the screen may be left; called by the timer, by ticking the box and by the
// dialog's confirm button. It only grants permission, and Update makes the switch.
void LoadingUI::CheckFinish() {
  if (_hasSwitchScene) {
    Util::LogDebug(TAG, "已切换场景");
    return;
  }
  // Either the finished bar or the elapsed seconds is enough. Without a bar the flag stays false
  // and the seconds decide.
  if (!_hasFinishProgress && _timeRunFromStart < _timeNeedForLoad) {
    Util::LogDebug(TAG, "倒计时没走完", _timeRunFromStart, _timeNeedForLoad);
    return;
  }
  if (!needAgree || _agreeTicked) {
    // Makes later calls return early, so permission is granted once.
    _hasSwitchScene = true;
    StoreConsent();
    _allowSwitchScene = true;
    Util::LogDebug(TAG, "进入游戏", _timeRunFromStart);
    return;
  }
  Util::LogDebug(TAG, "没点勾");
  SDialogManager& dialogs = SDialogManager::instance();
  // The timer keeps calling while the dialog is open; without this test each call would open
  // another.
  if (dialogs.HasDialog<LoadingPrivacyDialog>()) {
    Util::LogDebug(TAG, "窗口显示中");
    return;
  }
  auto* dialog = dialogs.OpenDialog<LoadingPrivacyDialog>();
  // Off Android, or with no quitApp set, declining only closes the dialog, and a later check opens
  // it again.
  dialog->onCancelEnter = [] {
    if (Util::IsAndroid() && quitApp) quitApp();
  };
  dialog->onConfirmEnter = [this] {
    // Must be set before CheckFinish below, which would otherwise still find no consent.
    _agreeTicked = true;
    SelectPage(_agreeBtn, "state", "ok");
    StoreConsent();
    HideConsentGroup();
    CheckFinish();
  };
}

void LoadingUI::Update() {
  _timer.Update(EngineTime::deltaTime());
  if (_load) {
    _load->Update();
    // Progress of 0.9 counts as loaded, since activation is still held back. The flag keeps the
    // time from being logged again.
    if (!_isLoadSceneFinish && _load->progress() >= 0.9f) {
      _isLoadSceneFinish = true;
      Util::LogDebug(TAG, "GetItemAsset->finish:", EngineTime::unscaledTime() - _startLoadTick);
    }
  }
  // Consent and time may be through before the load or after it; the switch waits for both and
  // runs once.
  if (_allowSwitchScene && _isLoadSceneFinish && !_switchSceneFinish) {
    if (_enterGameCount > 1) GameTagHelper::instance().ShowOpenAd(&AdPointId::OPEN_AD);
    if (_progress != nullptr) _progress->SetValue(100);
    _switchSceneFinish = true;
    _load->allowSceneActivation = true;
    // Updated again right away, so the operation sees the permission in this same frame.
    _load->Update();
  }
}

void LoadingUI::OnDestroy() {
  // The tween and the timers hold pointers to the bar and to this object, so they are stopped
  // before the view is disposed.
  tween::TweenManager::Default().Kill(this);
  _timer.Clear();
  if (_view) {
    _view->OffAll(this);
    _view->Dispose();
    _view.reset();
  }
}

}  // namespace hd
