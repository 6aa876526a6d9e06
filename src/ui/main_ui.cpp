// SPDX-License-Identifier: MIT
// MainUI: the start sequence, its subscriptions and where the HUD meets the scene, and the
// teardown. Taps: main_ui_taps.cpp; redraws and per-frame work: main_ui_redraw.cpp; the
// multiplier board and flying numbers: main_ui_board.cpp; reward effects: main_ui_effects.cpp.

#include "ui/main_ui.h"

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/s_ui_extend.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "platform/log.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/diamond_text_replace.h"
#include "redeem/redeem_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/sdk_mgr.h"
#include "services/language_mgr.h"
#include "ui/main_ui_parts.h"
#include "ui/reward_refresh_animation.h"
#include "ui/ui_bootstrap.h"

namespace hd {

using namespace hud;

// -- Creation and start sequence ---------------------------------------------------------------

MainUI::MainUI() = default;
MainUI::~MainUI() = default;

void MainUI::Awake() {
  Instance = this;
  UiBootstrap::Install();
  Player::Instance().CheckInit();
  GameUiPorts::SetHud(this);
}

void MainUI::Start() {
  // The presenters hear that the main scene is shown before anything is drawn.
  Player::EnterMainScene();

  // The view, on the UI root, in the region's currency look.
  GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Main/Main");
  _ui = std::dynamic_pointer_cast<GComponent>(obj);
  if (!_ui) {
    log::Error("MainUI: the HUD package item ui://Main/Main is missing; the HUD is empty");
    _ui = std::make_shared<GComponent>();
  }
  GRoot* root = GRoot::inst();
  _ui->SetSize(root->width(), root->height());
  _ui->AddRelation(root, RelationType::Size);
  root->AddChildAt(_ui, 0);
  DiamondIconManager::Register(_ui.get());
  DiamondTextReplace::RefreshText();

  // The children the HUD redraws, and its taps.
  _topBar = Find<GComponent>(_ui.get(), "topBar");
  _goldCoinIcon = FindObj(_topBar, "BtnCoin.icon");
  _diamondIcon = FindObj(_topBar, "BtnDollar.n888");
  _goldTextField = Find<GTextField>(_topBar, "BtnCoin.n3");
  _diamondTextField = Find<GTextField>(_topBar, "BtnDollar.n3");
  _collectionBtn = Find<GComponent>(_ui.get(), "Btns.BtnImage");
  _enlargeBtn = Find<GComponent>(_ui.get(), "Btns.BtnEnlarge");
  _clearBtn = Find<GComponent>(_ui.get(), "Btns.BtnClear");
  _lightBtn = Find<GComponent>(_ui.get(), "Btns.BtnLight");
  _btnFever = Find<GComponent>(_ui.get(), "BtnFever");
  _feverBarImg = Find<GImage>(_ui.get(), "BtnFever.TexFever");
  _feverMaskImg = Find<GImage>(_ui.get(), "BtnFever.Mask");
  _feverCnt = Find<GTextField>(_ui.get(), "BtnFever.Cnt");
  _clearCdImg = Find<GImage>(_ui.get(), "Btns.BtnClear.cd");
  _enlargeCdImg = Find<GImage>(_ui.get(), "Btns.BtnEnlarge.cd");
  _lightCdImg = Find<GImage>(_ui.get(), "Btns.BtnLight.cd");
  _ballCnt = Find<GTextField>(_ui.get(), "BallInfo.TxtTip2");
  _ballCd = Find<GTextField>(_ui.get(), "BallInfo.TxtTip");
  _slotNum = FindObj(_ui.get(), "SlotNum");
  _slotTip = FindObj(_ui.get(), "SlotTip");
  _txtCoin = FindObj(_ui.get(), "TxtCoin");
  _txtDollar = FindObj(_ui.get(), "TxtDollar");
  _collectTip = FindObj(_ui.get(), "CollectTip");
  _basketBallLine = FindObj(_ui.get(), "Line");
  _parFever = FindObj(_ui.get(), "ParFever");
  _shootResult = FindObj(_ui.get(), "ShootResult");
  if (_parFever != nullptr) _parFever->SetVisible(false);
  if (_shootResult != nullptr) _shootResult->SetVisible(false);
  if (GObject* test = FindObj(_ui.get(), "testBtn")) test->SetVisible(Util::IsTestMode);
  BindTaps();

  // No shot for a moment after the HUD appears (longer while the ball gift is pending).
  GamePresenter* game = Player::game;
  HoldShootDelay(game != nullptr && game->IsInGiftBasketball() ? 2.0f : 1.0f);

  // Every dial and gauge starts empty; the events below fill them.
  SetFill(_clearCdImg, 0);
  SetFill(_enlargeCdImg, 0);
  SetFill(_lightCdImg, 0);
  SetFill(_feverBarImg, 0);
  SetFill(_feverMaskImg, 0);
  SelectPage(_btnFever, "feverState", "normal");

  // Where flights start and end.
  if (GObject* fly = FindObj(_ui.get(), "Fly")) _startFlyPos = fly->xy();
  if (GObject* coin = FindObj(_topBar, "BtnCoin")) _endCoinPos = HudCenterOf(coin) - Vec2{8, 8};
  if (GObject* dollar = FindObj(_topBar, "BtnDollar")) {
    _endDollarPos = HudCenterOf(dollar) - Vec2{8, 8};
  }

  // The balances as they stand.
  RefresCurrency();

  // The multiplier board, under the HUD, its labels over the holes.
  _mulUI =
      std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObjectFromURL("ui://Main/MulBoard"));
  if (_mulUI) {
    _mulUI->SetTouchable(false);
    _ui->AddChildAt(_mulUI, 0);
    DiamondIconManager::Register(_mulUI.get());
  }
  _mulItems.assign(kMulCount, nullptr);
  for (int32_t i = 0; i < kMulCount; ++i)
    _mulItems[i] = FindObj(_mulUI.get(), Numbered("Mul", i + 1, "Txt"));
  PlaceSceneAnchors();
  RefreshAllMul(true, false);

  // Events, and one draw of everything they redraw.
  Subscribe();
  OnBasketBallCnt();
  BasketBallTick();
  OnBanditCntChange();
  OnSmallCoinChange();
  OnSmallDollarChange();
  OnFeverCnt();
  SDialogManager::instance().listener().OnDialogOpenOrClose(this,
                                                            [this] { OnDialogOpenOrClose(); });

  // The SDK and analytics hear that the main scene is in front.
  GameTagHelper::instance().EnterMainScene();
  GameStatisticsHelper::instance().SIndex(SdkMgr::Instance().GetCurrentRegion());

  // The balance texts count up and the icons pulse when a pay-out lands.
  _rewardAnimation = std::make_unique<RewardRefreshAnimation>(_goldTextField, _diamondTextField,
                                                              _goldCoinIcon, _diamondIcon);
  // The balances are redrawn ten times a second while the HUD lives.
  timer.SetTimer(0.1f, [this] { RefresCurrency(); });

  // The tutorial and the redeem and skin-chip entries.
  // With real money shown the redeem start-up asks for the tutorial after its own guide; when
  // that start-up is not part of the build, ask here.
  if (!Player::isShowRealMoney() || !screens.startRedeemEntry) CheckNewPlayer();
  CallScreen(screens.startRedeemEntry, "redeem entry");
  CallScreen(screens.startSkinChipEntry, "skin-chip entry");

  // Share button: shown only while both the fission and the money switch are on.
  _shareBtn = Find<GComponent>(_ui.get(), "shareBtn");
  InitShare();

  // The lucky star, and the HUD's texts following the language.
  CallScreen(screens.luckyStarEnter, "lucky star");
  LanguageMgr::AddObserver(_ui.get(), false);
}

void MainUI::Subscribe() {
  SPlayer::Listener& root = SPlayer::listener();
  root.OnSecondTick(this, [this] { OnSecondTick(); });
  root.OnMoneySwitchChange(this, [this] { UpdateShareRewardType(); });
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  GamePresenter::Listener& l = game->listener;
  l.OnFeverCnt(this, [this] { OnFeverCnt(); });
  l.OnFeverTick(this, [this] { OnFeverTick(); });
  l.OnBaffleTick(this, [this] { TickClear(); });
  l.OnEnlargeTick(this, [this] { TickEnlarge(); });
  l.OnLightTick(this, [this] { TickLight(); });
  l.OnBasketBallCnt(this, [this] { OnBasketBallCnt(); });
  l.OnBasketBallTick(this, [this] { BasketBallTick(); });
  l.OnBanditCntChange(this, [this] { OnBanditCntChange(); });
  l.OnSmallCoinChange(this, [this] { OnSmallCoinChange(); });
  l.OnSmallDollarChange(this, [this] { OnSmallDollarChange(); });
}

std::optional<Vec2> MainUI::WorldToHud(Vec3 world) const {
  const Camera* camera = Camera::main();
  if (camera == nullptr || !_ui || camera->screenWidth() <= 0 || camera->screenHeight() <= 0) {
    return std::nullopt;
  }
  const Vec3 p = camera->WorldToUIPoint(world);
  if (p.z <= 0) return std::nullopt;
  return Vec2{p.x * _ui->width() / camera->screenWidth(),
              p.y * _ui->height() / camera->screenHeight()};
}

Vec2 MainUI::HudCenterOf(const GObject* obj) const {
  return SUIExtend::ConvertToTargetXY(obj, _ui.get(), 0.5f, 0.5f);
}

void MainUI::PlaceSceneAnchors() {
  // The shooting line and the shoot area sit on the waiting ball.
  Scene& scene = Scene::Instance();
  if (GameObject* start = scene.FindPath("StartBall")) {
    if (std::optional<Vec2> at = WorldToHud(start->worldPosition())) {
      if (_basketBallLine != nullptr) SUIExtend::SetLocalCenterXY(_basketBallLine, *at);
      if (GObject* shoot = FindObj(_ui.get(), "Shoot")) SUIExtend::SetLocalCenterXY(shoot, *at);
    }
  }
  // The multiplier labels sit just above their holes.
  for (int32_t i = 0; i < kMulCount; ++i) {
    GObject* label = _mulItems[i];
    GameObject* hole = scene.FindPath(Numbered("Holes/Hole_", i));
    if (label == nullptr || hole == nullptr) continue;
    if (std::optional<Vec2> at = WorldToHud(hole->worldPosition() + Vec3{0, 34, 0})) {
      const Vec2 local = _mulUI->GlobalToLocal(_ui->LocalToGlobal(*at));
      SUIExtend::SetLocalCenterXY(label, local);
      if (GObject* icon = FindObj(_mulUI.get(), Numbered("Mul", i + 1, "Icon"))) {
        SUIExtend::SetLocalCenterXY(icon, local - Vec2{0, 26});
      }
    }
  }
}

// -- Teardown ----------------------------------------------------------------------------------

void MainUI::OnDestroy() {
  SPlayer::listener().Remove(this);
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  if (Player::redeem != nullptr) Player::redeem->listener.Remove(this);
  SDialogManager::instance().listener().Remove(this);
  if (_shareAction) GameTagHelper::instance().RemoveShareListener(_shareAction);
  SPlayer::timer().RemoveTimer(kFissionEffectKey);
  _rewardAnimation.reset();
  timer.Clear();
  if (_ui) {
    _ui->Dispose();
    _ui.reset();
  }
  _mulUI.reset();
  if (&GameUiPorts::hud() == this) GameUiPorts::SetHud(nullptr);
  if (Instance == this) Instance = nullptr;
}

}  // namespace hd
