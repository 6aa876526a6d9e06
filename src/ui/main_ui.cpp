// MainUI: start sequence · taps · redraw handlers · per-frame · multipliers and flying numbers
// · effects (flying balls, items, light beam) · teardown.

#include "ui/main_ui.h"

#include <algorithm>
#include <cmath>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/s_ui_extend.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/config/cfg_items.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/light_hole.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/diamond_text_replace.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/sdk_mgr.h"
#include "ui/fly_num.h"
#include "ui/language_mgr.h"
#include "ui/reward_refresh_animation.h"
#include "ui/ui_bootstrap.h"

namespace hd {

namespace {

template <typename T>
T* Find(GComponent* root, std::string_view path) {
  GObject* obj = root != nullptr ? root->GetChildByPath(path) : nullptr;
  return obj != nullptr ? obj->As<T>() : nullptr;
}

GObject* FindObj(GComponent* root, std::string_view path) {
  return root != nullptr ? root->GetChildByPath(path) : nullptr;
}

void SetFill(GImage* img, float amount) {
  if (img != nullptr) img->SetFill(img->fillMethod(), std::clamp(amount, 0.0f, 1.0f));
}

void SelectPage(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

void CallScreen(const std::function<void()>& screen, std::string_view name) {
  if (screen) {
    screen();
  } else {
    Util::LogDebug("MainUI", "no screen installed for", name);
  }
}

void ClickSound() {
  ExtendTools::PlaySound(MainUI::kClickSound);
}

bool AnyDialog() {
  return SDialogManager::instance().hasAnyDialog();
}

const AdPointId& PointOf(HudProp prop) {
  switch (prop) {
    case HudProp::Enlarge:
      return AdPointId::VIDEO_ENLARGE;
    case HudProp::Clear:
      return AdPointId::VIDEO_CLEAR;
    case HudProp::Light:
      break;
  }
  return AdPointId::VIDEO_LIGHT;
}

/// prefix + number + suffix (also keeps GCC's -Wrestrict quiet about short literal joins).
std::string Numbered(std::string_view prefix, int64_t n, std::string_view suffix = {}) {
  std::string out(prefix);
  out += std::to_string(n);
  out += suffix;
  return out;
}

/// `_txt` with {0}, {1}, {2} filled in.
std::string FormatTxt(std::string_view color, std::string_view size, std::string_view value) {
  const std::string_view args[] = {color, size, value};
  const std::string_view format = MainUI::_txt;
  std::string out;
  out.reserve(format.size() + color.size() + size.size() + value.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] <= '2') {
      out.append(args[format[i + 1] - '0']);
      i += 2;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

}  // namespace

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
  // 1.
  Player::EnterMainScene();

  // 2. The view and the currency look.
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

  // 3. Children and taps.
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

  // 4.
  GamePresenter* game = Player::game;
  HoldShootDelay(game != nullptr && game->IsInGiftBasketball() ? 2.0f : 1.0f);

  // 5.
  SetFill(_clearCdImg, 0);
  SetFill(_enlargeCdImg, 0);
  SetFill(_lightCdImg, 0);
  SetFill(_feverBarImg, 0);
  SetFill(_feverMaskImg, 0);
  SelectPage(_btnFever, "feverState", "normal");

  // 6. Where flights start and end.
  if (GObject* fly = FindObj(_ui.get(), "Fly")) _startFlyPos = fly->xy();
  if (GObject* coin = FindObj(_topBar, "BtnCoin")) _endCoinPos = HudCenterOf(coin) - Vec2{8, 8};
  if (GObject* dollar = FindObj(_topBar, "BtnDollar")) {
    _endDollarPos = HudCenterOf(dollar) - Vec2{8, 8};
  }

  // 7.
  RefresCurrency();

  // 8. The multiplier board.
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

  // 9. Events, and one draw of everything they redraw.
  Subscribe();
  OnBasketBallCnt();
  BasketBallTick();
  OnBanditCntChange();
  OnSmallCoinChange();
  OnSmallDollarChange();
  OnFeverCnt();
  SDialogManager::instance().listener().OnDialogOpenOrClose(this,
                                                            [this] { OnDialogOpenOrClose(); });

  // 10.
  GameTagHelper::instance().EnterMainScene();
  GameStatisticsHelper::instance().SIndex(SdkMgr::Instance().GetCurrentRegion());

  // 12.
  _rewardAnimation = std::make_unique<RewardRefreshAnimation>(_goldTextField, _diamondTextField,
                                                              _goldCoinIcon, _diamondIcon);
  // 13.
  timer.SetTimer(0.1f, [this] { RefresCurrency(); });

  // 14 and 15.
  // With real money shown the redeem start-up asks for the tutorial after its own guide; when
  // that start-up is not part of the build, ask here.
  if (!Player::isShowRealMoney() || !screens.startRedeemEntry) CheckNewPlayer();
  CallScreen(screens.startRedeemEntry, "redeem entry");
  CallScreen(screens.startSkinChipEntry, "skin-chip entry");

  // 16. Share button: shown only while both the fission and the money switch are on.
  _shareBtn = Find<GComponent>(_ui.get(), "shareBtn");
  UpdateShareRewardType();

  // 17 and 18.
  CallScreen(screens.luckyStarEnter, "lucky star");
  LanguageMgr::AddObserver(_ui.get(), false);
}

void MainUI::BindTaps() {
  auto bind = [this](GObject* obj, std::function<void()> handler) {
    if (obj == nullptr) return;
    obj->OnClick(this, std::move(handler));
  };
  bind(FindObj(_topBar, "BtnSetting"), [this] {
    ClickSound();
    Click(3);
    CallScreen(screens.openSetting, "settings");
  });
  auto onCurrency = [this](int32_t index) {
    if (AnyDialog() || !Player::isShowRealMoney()) return;
    ClickSound();
    Click(index);
    CallScreen(screens.openRedeem, "redeem");
  };
  bind(FindObj(_topBar, "BtnCoin"), [onCurrency] { onCurrency(1); });
  bind(FindObj(_topBar, "BtnDollar"), [onCurrency] { onCurrency(2); });
  bind(FindObj(_topBar, "BtnTip"), [] {});
  bind(_lightBtn, [this] { OnPropTap(HudProp::Light); });
  bind(_clearBtn, [this] { OnPropTap(HudProp::Clear); });
  bind(_enlargeBtn, [this] { OnPropTap(HudProp::Enlarge); });
  bind(_collectionBtn, [] {});
  bind(_btnFever, [this] {
    if (AnyDialog() || (Player::game != nullptr && Player::game->IsFeverTime())) return;
    ClickSound();
    Click(8);
    CallScreen(screens.openTipFever, "fever tip");
  });
  bind(FindObj(_ui.get(), "testBtn"), [] {
    if (AnyDialog() || !Util::IsTestMode) return;
    CallScreen(screens.openTestPanel, "test panel");
  });
  bind(FindObj(_ui.get(), "shareBtn"), [this] {
    GameTagHelper::instance().Statics512("c_share_icon", std::nullopt, std::nullopt, nullptr);
    for (const char* sub : {"diamond", "rbcoin"})
      SelectPage(Find<GComponent>(_shareBtn, sub), "anim", "close");
    GameTagHelper::instance().EnterShare(1);
  });
  bind(FindObj(_ui.get(), "Shoot"), [this] { OnShoot(); });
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
  // 11. The shooting line and the shoot area sit on the waiting ball.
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

// -- Taps --------------------------------------------------------------------------------------

void MainUI::Click(int32_t cIndex) {
  GameStatisticsHelper::instance().ClickMainSceneButton(cIndex);
}

void MainUI::OnPropTap(HudProp prop) {
  GamePresenter* game = Player::game;
  if (AnyDialog() || game == nullptr) return;
  float cd = 0;
  int32_t cIndex = 0;
  switch (prop) {
    case HudProp::Enlarge:
      cd = game->EnlargeCd(), cIndex = 5;
      break;
    case HudProp::Clear:
      cd = game->BaffleCd(), cIndex = 7;
      break;
    case HudProp::Light:
      cd = game->LightCd(), cIndex = 6;
      break;
  }
  if (cd > 0) return;
  if (prop == HudProp::Clear) {
    ClickSound();
    Click(cIndex);
  } else {
    Click(cIndex);
    ClickSound();
  }
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&PointOf(prop));
  if (uses.totalRemain <= 0) {
    if (screens.bigTips) {
      screens.bigTips(ResultCode::TodayUsedUp);
    } else {
      Util::LogDebug("MainUI", "TodayUsedUp");
    }
    return;
  }
  if (screens.openProp) {
    screens.openProp(prop);
  } else {
    Util::LogDebug("MainUI", "no prop dialog installed");
  }
}

void MainUI::OnShoot() {
  if (isInHoldShootDelay) return;
  if (SceneManagerX* scene = SceneManagerX::Instance(); scene != nullptr && scene->IsPause())
    return;
  BasketManager::Shoot(false);
}

void MainUI::HoldShootDelay(float delay) {
  STimer& shared = SPlayer::timer();
  if (isInHoldShootDelay) shared.ResumeTimerByKey(HoldShootDelayKey);
  isInHoldShootDelay = true;
  shared.SetTimer(
      delay,
      [] {
        if (MainUI::Instance != nullptr) MainUI::Instance->isInHoldShootDelay = false;
      },
      HoldShootDelayKey, 1);
}

void MainUI::CheckNewPlayer() {
  if (Player::game == nullptr || Player::game->IsGuide()) return;
  if (!screens.openGuide) {
    // No tutorial screen in this build: grant what closing it grants, or a new player would
    // start with no ball (the pending gift also holds the refill back).
    AddNewPlayerBall();
    return;
  }
  CallScreen(screens.openGuide, "guide");
}

// -- Redraw handlers ---------------------------------------------------------------------------

void MainUI::RefresCurrency() {
  if (_btnFever == nullptr) return;
  const bool crazyOff = Player::calc != nullptr && Player::calc->isCrazyOff();
  const bool feverOn = Player::game != nullptr && Player::game->IsFeverTime();
  _btnFever->SetVisible(!crazyOff || feverOn);
}

void MainUI::OnBasketBallCnt() {
  if (_ballCnt == nullptr || Player::game == nullptr) return;
  _ballCnt->SetVar("cnt", std::to_string(Player::game->BasketBallCnt())).FlushVars();
}

void MainUI::BasketBallTick() {
  GamePresenter* game = Player::game;
  if (_ballCd == nullptr || game == nullptr) return;
  if (!game->InBasketBallCd()) {
    _ballCd->SetVisible(false);
    return;
  }
  _ballCd->SetVisible(true);
  const float left =
      std::min(game->BasketBallCd(), static_cast<float>(game->BasketBallSpaceTime()));
  _ballCd->SetVar("time", std::to_string(static_cast<int64_t>(left)) + "s").FlushVars();
}

void MainUI::OnBanditCntChange() {
  if (_slotNum != nullptr && Player::game != nullptr) {
    _slotNum->SetText(std::to_string(Player::game->BanditTimes()));
  }
}

void MainUI::OnSmallCoinChange() {
  if (GObject* n2 = FindObj(_txtCoin != nullptr ? _txtCoin->As<GComponent>() : nullptr, "n2")) {
    n2->SetText(std::to_string(Player::game != nullptr ? Player::game->SmallCoinCnt() : 0));
  }
}

void MainUI::OnSmallDollarChange() {
  if (GObject* n2 = FindObj(_txtDollar != nullptr ? _txtDollar->As<GComponent>() : nullptr, "n2")) {
    n2->SetText(std::to_string(Player::game != nullptr ? Player::game->SmallDollarCnt() : 0));
  }
}

void MainUI::OnFeverCnt() {
  const int32_t need = JsonMeta::instance().coreConfig->crazyNeedCount;
  if (Player::game == nullptr || need <= 0) return;
  SetFill(_feverBarImg, static_cast<float>(Player::game->FeverCnt()) / static_cast<float>(need));
}

void MainUI::OnFeverTick() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  const float time = game->FeverTime();
  if (time < 0) {
    CallScreen(screens.openFeverReward, "fever reward");
    SetFill(_feverBarImg, 0);
    SetFill(_feverMaskImg, 0);
    SelectPage(_btnFever, "feverState", "normal");
    SetLightButton(true);
    if (SceneManagerX* scene = SceneManagerX::Instance(); scene != nullptr && !scene->IsPause()) {
      scene->ResumeBandit();
    }
    RefresCurrency();
    return;
  }
  const int32_t duration = JsonMeta::instance().coreConfig->crazyDuration;
  const float fill = duration > 0 ? time / static_cast<float>(duration) : 0;
  SetFill(_feverBarImg, fill);
  SetFill(_feverMaskImg, fill);
  if (_feverCnt != nullptr) _feverCnt->SetText(std::to_string(static_cast<int64_t>(time)) + "s");
  SelectPage(_btnFever, "feverState", "countdown");
  if (_lightBtn != nullptr && !_lightBtn->grayed()) SetLightButton(false);
}

void MainUI::SetLightButton(bool state) {
  if (_lightBtn == nullptr) return;
  GamePresenter* game = Player::game;
  if (state && game != nullptr && (game->isSpinning() || game->IsFeverTime())) return;
  _lightBtn->SetGrayed(!state);
}

void MainUI::TickClear() {
  const float cd = Player::game != nullptr ? Player::game->BaffleCd() : -1;
  const int32_t limit = Player::gameSdkData().ClearCdLimit;
  SetFill(_clearCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

void MainUI::TickEnlarge() {
  const float cd = Player::game != nullptr ? Player::game->EnlargeCd() : -1;
  const int32_t limit = GamePresenter::EnlargeCdLimit();
  SetFill(_enlargeCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

void MainUI::TickLight() {
  const float cd = Player::game != nullptr ? Player::game->LightCd() : -1;
  const int32_t limit = Player::gameSdkData().LightCdLimit;
  SetFill(_lightCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

void MainUI::OnSecondTick() {
  auto dot = [](GComponent* btn, const AdPointId& point) {
    if (btn == nullptr) return;
    const bool free =
        GameAdDelegateHelper::instance().GetValidAdCountResult(&point).validFreeCount > 0;
    SelectPage(btn, "redDot", free ? "on" : "off");
  };
  dot(_enlargeBtn, AdPointId::VIDEO_ENLARGE);
  dot(_clearBtn, AdPointId::VIDEO_CLEAR);
  dot(_lightBtn, AdPointId::VIDEO_LIGHT);
}

void MainUI::OnDialogOpenOrClose() {
  SceneManagerX* scene = SceneManagerX::Instance();
  if (scene == nullptr) return;
  if (AnyDialog()) {
    scene->Pause();
  } else {
    scene->Resume();
  }
}

void MainUI::UpdateShareRewardType() {
  if (_shareBtn == nullptr) return;
  SelectPage(_shareBtn, "type", DiamondIconManager::isMainPushGameRB() ? "rb" : "diamond");
  // The share bridge reports its own switch later; until it does the button stays hidden.
  const bool openMoney = Player::gameSdkData().openMoney;
  GameTagHelper::instance().SetShareAppSwitch(openMoney);
  _shareBtn->SetVisible(false);
}

// -- Per frame ---------------------------------------------------------------------------------

void MainUI::SlideX(GObject* obj, bool show, float hiddenX, float shownX, bool fromLeft) {
  if (obj == nullptr) return;
  const float x = obj->x();
  if (fromLeft) {
    if (!show && x > hiddenX) obj->SetX(std::max(hiddenX, x - 5));
    if (show && x < shownX) obj->SetX(std::min(shownX, x + 30));
  } else {
    if (!show && x < hiddenX) obj->SetX(std::min(hiddenX, x + 5));
    if (show && x > shownX) obj->SetX(std::max(shownX, x - 30));
  }
}

void MainUI::Update() {
  GamePresenter* game = Player::game;
  if (game == nullptr || !_ui) return;
  // 1. The shooting line blinks while the stock is empty.
  if (_basketBallLine != nullptr) {
    const double now = EngineTime::time();
    if (game->BasketBallCnt() <= 0) {
      if (now >= _lastTwincleTime) {
        _lastTwincleTime = now + kLineBlinkSeconds;
        _basketBallLine->SetVisible(!_basketBallLine->visible());
      }
    } else if (_basketBallLine->visible()) {
      _basketBallLine->SetVisible(false);
    }
  }
  const float hudWidth = _ui->width();
  // 2. to 5. The side tips slide in while they have something to say.
  SlideX(_slotTip, game->BanditTimes() > 0, -211, 0, true);
  if (_txtCoin != nullptr) SlideX(_txtCoin, game->SmallCoinCnt() > 0, -_txtCoin->width(), 0, true);
  if (_txtDollar != nullptr) {
    SlideX(_txtDollar, game->SmallDollarCnt() > 0, hudWidth, hudWidth - _txtDollar->width(), false);
  }
  if (_collectTip != nullptr) {
    SlideX(_collectTip, showCollectTipCount > 0, hudWidth, hudWidth - _collectTip->width(), false);
  }
  // 6.
  if (SPlayer::isRunning()) timer.Update(EngineTime::deltaTime());
}

// -- Multipliers and flying numbers ------------------------------------------------------------

int32_t MainUI::DrawMulValue() const {
  CalculatePresenter* calc = Player::calc;
  if (calc == nullptr) return 1;
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  return dollar ? calc->CalcBlueBallMultiple() : calc->CalcGoldBallMultiple();
}

void MainUI::DrawMul(int32_t index) {
  const int32_t value = _mulList[index];
  if (GObject* label = _mulItems[index]) {
    label->SetText(FormatTxt("#FF0000", "40", Numbered("X", value)));
    label->SetVisible(true);
  }
  if (GObject* icon = FindObj(_mulUI.get(), Numbered("Mul", index + 1, "Icon"))) {
    icon->SetVisible(value > 99);
  }
}

void MainUI::RefreshAllMul(bool force, bool /*isDollarBall*/) {
  const BasketManager* shooter = BasketManager::Instance();
  const bool dollar = shooter != nullptr && shooter->HasActiveDollarBall();
  if (!force && dollar == _curDollarMul) return;
  _curDollarMul = dollar;
  _mulList.clear();
  for (int32_t i = 0; i < kMulCount; ++i) {
    _mulList.push_back(DrawMulValue());
    if (static_cast<size_t>(i) < _mulItems.size()) DrawMul(i);
  }
}

void MainUI::RefreshMul(int32_t index, bool /*isDollarBall*/) {
  if (index < 0 || index >= static_cast<int32_t>(_mulList.size())) return;
  _mulList[index] = DrawMulValue();
  if (static_cast<size_t>(index) < _mulItems.size()) DrawMul(index);
}

int32_t MainUI::Multiplier(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(_mulList.size())) {
    log::Error(Numbered("MainUI: no multiplier for hole ", index));
    return 0;
  }
  return _mulList[index];
}

void MainUI::FillMulScreenPoses() {
  if (!_mulScreenPoses.empty()) return;
  for (int32_t i = 0; i < kMulCount; ++i) {
    GObject* label = static_cast<size_t>(i) < _mulItems.size() ? _mulItems[i] : nullptr;
    _mulScreenPoses.push_back(label != nullptr
                                  ? HudCenterOf(label)
                                  : Vec2{_ui->width() * (i + 1) / 8.0f, _ui->height() - 120});
  }
}

void MainUI::FlyNumFrom(int32_t index, int64_t value, bool isDollar) {
  FillMulScreenPoses();
  const Vec2 start = index >= 0 && index < kMulCount ? _mulScreenPoses[index]
                                                     : Vec2{_ui->width() / 2, _ui->height() / 2};
  // Pay-outs are 32-bit in the flight, as the hole's product is.
  const auto amount = static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
  FlyNum* num = FlyNum::pool().Spawn();
  num->Fly(_ui.get(), start, start - Vec2{0, _midY}, isDollar ? _endDollarPos : _endCoinPos, amount,
           isDollar);
}

void MainUI::AddCoin(int32_t index, int64_t value) {
  FlyNumFrom(index, value, false);
}

void MainUI::AddDollar(int32_t index, int64_t value) {
  FlyNumFrom(index, value, true);
}

// -- Effects -----------------------------------------------------------------------------------

void MainUI::ShowShootResult(ShootResultPage page, int32_t streak, Vec3 worldPosition) {
  auto* label = _shootResult != nullptr ? _shootResult->As<GComponent>() : nullptr;
  if (label == nullptr) return;
  const char* pages[] = {"miss", "good", "perfect"};
  SelectPage(label, "result", pages[static_cast<int>(page)]);
  if (GObject* count = label->GetChild("streak")) {
    count->SetText(streak > 1 ? Numbered("x", streak) : std::string());
  }
  Vec2 at{_ui->width() / 2, _ui->height() * 0.35f};
  if (std::optional<Vec2> p = WorldToHud(worldPosition)) at = *p;
  tw::StopAllTween(label);
  label->SetVisible(true);
  label->SetAlpha(1);
  label->SetScale(0.6f);
  SUIExtend::SetLocalCenterXY(label, at);
  tw::RunTween(label, tw::ScaleTo(0.25f, 1.0f, tw::Ease::OutBack));
  tw::RunTween(label, tw::Sequence({tw::MoveBy(0.9f, 0, -60), tw::AlphaTo(0.3f, 0),
                                    tw::Callback([label] { label->SetVisible(false); })}));
}

void MainUI::AddNewPlayerBall() {
  GamePresenter* game = Player::game;
  if (_isAddNewPlayerBall || game == nullptr || !game->IsInGiftBasketball()) return;
  if (LightHole* lights = LightHole::Instance()) lights->LightAHole(3);
  _isAddNewPlayerBall = true;
  AddBasketBall();
  game->AddBasketBall(JsonMeta::instance().coreConfig->startBasketball);
  game->ClearGiftBasketBall();
}

void MainUI::AddBasketBall() {
  HoldShootDelay(1.5f);
  if (!_ui) return;
  const Vec2 center{_ui->width() / 2, _ui->height() / 2};
  const Vec2 line = _basketBallLine != nullptr ? HudCenterOf(_basketBallLine) : center;
  for (int i = 0; i < 3; ++i) {
    auto holder = std::make_shared<GComponent>();
    holder->SetName(std::to_string(i));
    holder->SetSize(315, 317);
    holder->SetPivot(0.5f, 0.5f, true);
    holder->SetXY(center);
    holder->SetTouchable(false);
    auto ball = std::make_shared<GLoader>();
    ball->SetSize(315, 317);
    ball->SetFill(LoaderFill::Scale);
    ball->SetURL(_basketballRes);
    ball->SetAlpha(1);
    holder->AddChild(ball);
    _ui->AddChild(holder);
    const float angle = RandomUtil::value() * 6.2831853f;
    const float radius = std::sqrt(RandomUtil::value()) * 300;
    const Vec2 scatter = center + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
    GComponent* raw = holder.get();
    tw::RunTween(ball.get(), tw::Sequence({tw::AlphaTo(0.3f, 1), tw::AlphaTo(0.3f, 1)}));
    tw::RunTween(raw, tw::Sequence({tw::MoveTo(0.5f, scatter), tw::Delay(0.3f),
                                    tw::MoveTo(0.5f, line), tw::RemoveSelf(0)}));
    tw::RunTween(raw, tw::Sequence({tw::Delay(0.8f), tw::ScaleTo(0.5f, 0.25f)}));
  }
}

void MainUI::FlyItem(int32_t itemId) {
  ++showCollectTipCount;
  auto done = [this] { showCollectTipCount = std::max(0, showCollectTipCount - 1); };
  GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Main/ItemFly");
  auto fly = std::dynamic_pointer_cast<GComponent>(obj);
  const CfgItemsValue* item = CfgItems::Instance().Find(itemId);
  if (!fly || !_ui) {
    done();
    return;
  }
  fly->SetTouchable(false);
  if (auto* img = Find<GLoader>(fly.get(), "Img"); img != nullptr && item != nullptr) {
    img->SetURL(item->res);
  }
  _ui->AddChild(fly);
  fly->SetPivot(0.5f, 0.5f, true);
  fly->SetXY(_startFlyPos);
  fly->SetScale(1);
  GObject* btns = FindObj(_ui.get(), "Btns");
  const Vec2 target = (btns != nullptr ? btns->xy() : Vec2{}) + Vec2{60, 60};
  GComponent* raw = fly.get();
  tw::RunTween(raw, tw::Sequence({tw::AlphaTo(0.1f, 1), tw::MoveTo(1.0f, target),
                                  tw::Callback(done), tw::RemoveSelf(0)}));
  tw::RunTween(raw, tw::Sequence({tw::Delay(0.1f), tw::ScaleTo(1.0f, 0.2f)}));
}

void MainUI::FlyLight(int32_t index) {
  if (_lightScreenPoses.empty()) {
    for (int32_t i = 0; i < kMulCount; ++i) {
      GameObject* light = Scene::Instance().FindPath(Numbered("LightHole/Light_", i));
      std::optional<Vec2> at = light != nullptr ? WorldToHud(light->worldPosition()) : std::nullopt;
      if (!at) break;
      _lightScreenPoses.push_back(*at);
    }
  }
  if (index < 0 || index >= static_cast<int32_t>(_lightScreenPoses.size()) || !_ui) {
    if (LightHole* lights = LightHole::Instance(); lights != nullptr && index >= 0) {
      lights->LightAHole(index);
    }
    return;
  }
  GRoot* root = GRoot::inst();
  auto dark = std::make_shared<GGraph>();
  dark->SetName("DialogModalLayer");
  dark->SetSize(root->width(), root->height());
  dark->AddRelation(root, RelationType::Size);
  dark->DrawRect(root->width(), root->height(), 0, Color::Black(0), Color::Black());
  dark->SetAlpha(0);
  root->AddChild(dark);
  tw::RunTween(dark.get(), tw::AlphaTo(0.2f, 0.7f));
  GObjectPtr beam = UIPackage::CreateObjectFromURL("ui://Main/LightBeam");
  if (!beam) {
    dark->Dispose();
    if (LightHole* lights = LightHole::Instance()) lights->LightAHole(index);
    return;
  }
  beam->SetTouchable(false);
  beam->SetPivot(0.5f, 0.5f, true);
  beam->SetXY(_ui->width() / 2, _ui->height() / 2);
  beam->SetAlpha(0);
  root->AddChild(beam);
  const Vec2 target = _lightScreenPoses[index] + Vec2{0, 100};
  std::weak_ptr<GObject> darkRef = dark;
  tw::RunTween(beam.get(), tw::Sequence({tw::AlphaTo(1.0f, 1), tw::Callback([darkRef] {
                                           if (auto d = darkRef.lock()) d->Dispose();
                                         }),
                                         tw::MoveTo(0.3f, target), tw::Callback([index] {
                                           if (LightHole* lights = LightHole::Instance()) {
                                             lights->LightAHole(index);
                                           }
                                         }),
                                         tw::RemoveSelf(0)}));
}

// -- Teardown ----------------------------------------------------------------------------------

void MainUI::OnDestroy() {
  SPlayer::listener().Remove(this);
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  SDialogManager::instance().listener().Remove(this);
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
