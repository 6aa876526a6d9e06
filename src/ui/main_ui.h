// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/s_timer.h"
#include "game/result_code.h"
#include "gameplay/game_ui_ports.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "sdk/i_share.h"

namespace hd {

class GButton;
class GComponent;
class GImage;
class GObject;
class GTextField;
class RewardRefreshAnimation;

/// The props the HUD offers through a dialog.
enum class HudProp { Enlarge, Clear, Light };

/// The screens the HUD opens that live in other parts of the game (settings, redeem, fever,
/// prop offers, tutorial, toasts, test panel, the redeem and skin-chip entries, the lucky
/// star). Each part installs its own; an empty one is logged and skipped.
struct MainUIScreens {
  std::function<void()> openSetting;
  std::function<void()> openRedeem;
  std::function<void()> openTipFever;
  std::function<void()> openFeverReward;
  std::function<void(HudProp)> openProp;
  /// The tutorial; its close calls MainUI::AddNewPlayerBall.
  std::function<void()> openGuide;
  std::function<void(ResultCode)> bigTips;
  std::function<void()> openTestPanel;
  /// Started once the HUD is built: the redeem button (which, with real money shown, runs its
  /// pop-ups and then CheckNewPlayer), the skin-chip button, the lucky star.
  std::function<void()> startRedeemEntry;
  std::function<void()> startSkinChipEntry;
  std::function<void()> luckyStarEnter;
};

/// The main scene's heads-up display and the hub to every other screen: balances, ball stock
/// and refill countdown, fever gauge, the three prop buttons with cooldown dials and red dots,
/// slot-spin counter, small-ball counters, the seven hole multipliers, the shoot area. It
/// turns taps into presenter operations or dialogs, redraws on presenter events, pauses the
/// 3D scene while any dialog is open, and plays the HUD's reward effects; a hole's pay-out
/// flies as a number and is credited when it lands (AddCoin / AddDollar through FlyNum).
///
/// A component of the main scene's "MainUI" object; its view is "ui://Main/Main" on the UI
/// root. Installs itself as the scene's HUD (GameUiPorts) and as `Instance` while it lives.
/// Holds no saved state. Main thread only.
class MainUI : public Component, public IMainHud {
 public:
  static inline MainUI* Instance = nullptr;
  static inline MainUIScreens screens;

  static constexpr std::string_view _txt = "[color={0}][size={1}]{2}[/size][/color]";
  static constexpr std::string_view HoldShootDelayKey = "timer_HoldShootDelay";
  /// The share reward burst's retry and the share screen's second entry, on the root timer.
  static constexpr std::string_view kFissionEffectKey = "ShowFissionRewardEffect";
  static constexpr std::string_view kEnterShare2Key = "enterShare2";
  static constexpr std::string_view _basketballRes = "ui://yrtu2cqej85c8";
  static constexpr std::string_view kClickSound = "通用点击按钮音效";
  static constexpr float kLineBlinkSeconds = 0.8f;
  /// The new-player gift's flying balls: a ball's size and how far they scatter, in design
  /// units of the 540-wide screen (a thumb-sized ball, not one that covers the board).
  static constexpr float kFlyBallSize = 96;
  static constexpr float kFlyBallScatter = 180;
  static constexpr int32_t kMulCount = kHoleCount;

  MainUI();
  ~MainUI() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- IMainHud (the shooting scene) ---
  int32_t Multiplier(int32_t index) override;
  void RefreshAllMul(bool force, bool isDollarBall) override;
  void RefreshMul(int32_t index, bool isDollarBall) override;
  void AddCoin(int32_t index, int64_t value) override;
  void AddDollar(int32_t index, int64_t value) override;
  void FlyItem(int32_t itemId) override;
  void ShowShootResult(ShootResultPage page, int32_t streak, Vec3 worldPosition) override;

  // --- other parts ---
  /// The new-player ball gift, once per HUD and only while it is pending.
  void AddNewPlayerBall();
  /// The flying-ball effect; holds the shot 1.5 s.
  void AddBasketBall();
  /// A light beam flies to hole `index`, which is then lit.
  void FlyLight(int32_t index);
  /// Opens the shooting tutorial if it was never finished.
  void CheckNewPlayer();
  void HoldShootDelay(float delay);
  /// Enabling is refused while a slot spin or fever runs; disabled greys the button.
  void SetLightButton(bool state);
  /// The share button's look and visibility from the switches (its "type" page, the balance).
  void UpdateShareRewardType();
  /// Tells the share bridge the three partner games, the main one and the withdraw threshold;
  /// only once the redeem newcomer reward was claimed.
  void SetFissionIds();
  /// The share reward burst: 20 coins fly from the middle to the share button. Waits (and is
  /// retried every 2 s) while a dialog is open; true once it ran.
  bool ShowFissionRewardEffect();
  bool fissionSwitchOpen() const { return _fissionSwitchOpen; }
  double withdrawBalance() const { return _withdrawBalance; }

  // --- read by tests and other parts ---
  const std::vector<int32_t>& mulList() const { return _mulList; }
  GComponent* ui() const { return _ui.get(); }
  GComponent* mulUI() const { return _mulUI.get(); }
  GObject* goldCoinIcon() const { return _goldCoinIcon; }
  GObject* diamondIcon() const { return _diamondIcon; }
  GTextField* goldTextField() const { return _goldTextField; }
  GTextField* diamondTextField() const { return _diamondTextField; }
  RewardRefreshAnimation* rewardAnimation() const { return _rewardAnimation.get(); }
  Vec2 endCoinPos() const { return _endCoinPos; }
  Vec2 endDollarPos() const { return _endDollarPos; }
  bool isInHoldShootDelay = false;
  int32_t showCollectTipCount = 0;
  Vec3 feverCoinPos;
  Vec3 feverDollarPos;
  STimer timer;

 private:
  void BindTaps();
  void Subscribe();
  void PlaceSceneAnchors();
  void OnShoot();
  void OnPropTap(HudProp prop);
  void Click(int32_t cIndex);
  void RefresCurrency();
  void OnBasketBallCnt();
  void BasketBallTick();
  void OnBanditCntChange();
  void OnSmallCoinChange();
  void OnSmallDollarChange();
  void OnFeverCnt();
  void OnFeverTick();
  void TickClear();
  void TickEnlarge();
  void TickLight();
  void OnSecondTick();
  void OnDialogOpenOrClose();
  void DrawMul(int32_t index);
  int32_t DrawMulValue() const;
  void FillMulScreenPoses();
  void FlyNumFrom(int32_t index, int64_t value, bool isDollar);
  /// A world point in HUD coordinates (y down); nullopt without a camera.
  std::optional<Vec2> WorldToHud(Vec3 world) const;
  /// An object's centre in HUD coordinates.
  Vec2 HudCenterOf(const GObject* obj) const;
  void SlideX(GObject* obj, bool show, float hiddenX, float shownX, bool fromLeft);
  void InitShare();
  void OnShareCallback(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                       bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance);

  std::shared_ptr<GComponent> _ui;
  GComponent* _topBar = nullptr;
  std::shared_ptr<GComponent> _mulUI;
  std::vector<int32_t> _mulList;
  std::vector<GObject*> _mulItems;
  /// The last multiplier label text built (kept for its capacity).
  std::string _mulText;
  std::vector<Vec2> _mulScreenPoses;
  std::vector<Vec2> _lightScreenPoses;
  bool _curDollarMul = false;
  Vec2 _endDollarPos;
  Vec2 _endCoinPos;
  float _midY = 500;
  double _lastTwincleTime = 0;
  GObject* _basketBallLine = nullptr;
  GImage* _feverBarImg = nullptr;
  GImage* _feverMaskImg = nullptr;
  GTextField* _feverCnt = nullptr;
  GImage* _clearCdImg = nullptr;
  GImage* _enlargeCdImg = nullptr;
  GImage* _lightCdImg = nullptr;
  GTextField* _ballCnt = nullptr;
  GTextField* _ballCd = nullptr;
  GObject* _slotNum = nullptr;
  GObject* _slotTip = nullptr;
  GObject* _txtCoin = nullptr;
  GObject* _txtDollar = nullptr;
  GComponent* _collectionBtn = nullptr;
  GComponent* _enlargeBtn = nullptr;
  GComponent* _clearBtn = nullptr;
  GComponent* _lightBtn = nullptr;
  GObject* _goldCoinIcon = nullptr;
  GObject* _diamondIcon = nullptr;
  GTextField* _goldTextField = nullptr;
  GTextField* _diamondTextField = nullptr;
  GObject* _parFever = nullptr;
  GComponent* _btnFever = nullptr;
  GObject* _collectTip = nullptr;
  GObject* _shootResult = nullptr;
  GComponent* _shareBtn = nullptr;
  bool _fissionSwitchOpen = false;
  double _withdrawBalance = 0;
  ShareAction _shareAction;
  Vec2 _startFlyPos;
  bool _isAddNewPlayerBall = false;
  std::unique_ptr<RewardRefreshAnimation> _rewardAnimation;
};

}  // namespace hd
