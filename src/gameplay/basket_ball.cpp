// SPDX-License-Identifier: MIT
#include "gameplay/basket_ball.h"

#include <cmath>

#include "framework/util.h"
#include "game/player.h"
#include "gameplay/basket.h"
#include "gameplay/basket_manager.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/play_stats.h"
#include "gameplay/pool_maneger.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine_random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/render_state.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {

float BasketBall::s_framePush = 60.0f;

namespace {
constexpr const char* kCoinMaterial = "Main/basketball_coin";
constexpr const char* kDollarMaterial = "Main/basketball_dollar";
constexpr float kPlaneZ = -600.0f;

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
}  // namespace

void BasketBall::Awake() {
  GameObject* self = gameObject();
  _rig = self->GetComponent<Rigidbody>();
  _renderer = self->GetComponent<MeshRenderer>();
  self->GetComponents(_colliders);
  _initialRotation = self->transform().rotation;
}

void BasketBall::SetCollidersEnabled(bool enabled) {
  for (SphereCollider* collider : _colliders)
    collider->enabled = enabled;
}

void BasketBall::SetIsDollar(int32_t value) {
  _isDollar = value;
  if (_renderer != nullptr)
    _renderer->SetMaterialByName(value == 1 ? std::string_view(kCoinMaterial)
                                            : DiamondIconManager::GetMaterialName(kDollarMaterial));
}

void BasketBall::MakeWaiting(Vec3 pos) {
  _inFlight = false;
  _isPause = false;
  gameObject()->SetLocalRotation(Quat{});
  if (_rig != nullptr) {
    _rig->SetPosition(pos);
    _rig->SetRotation(Quat{});
    _rig->SetUseGravity(false);
    _rig->SetVelocity({});
    _rig->SetAngularVelocity(ExtendTools::RandomOnUnitSphere());
  } else {
    gameObject()->SetWorldPosition(pos);
  }
  SetCollidersEnabled(false);
}

Vec3 BasketBall::LaunchVelocity(Vec3 s, Vec3 e, float T, float g, float step) {
  // The world moves a body by its velocity after adding the step's gravity, so after n steps
  // of length `step` (n × step = T) the drop is g × T × (T + step) / 2, not g T² / 2.
  return {(e.x - s.x) / T, (e.y - s.y) / T - 0.5f * g * (T + step), (e.z - s.z) / T};
}

void BasketBall::Shoot(Vec3 s_pos, Vec3 e_pos) {
  isCheckedFlag = false;
  _frame = false;
  _hit_0 = _hit_1 = _hit_2 = false;
  _decided = -1;
  _flightSteps = 0;
  _isPause = false;
  _inFlight = true;
  const float g = PhysicsWorld::Instance().gravity().y;
  if (_rig != nullptr) {
    _rig->SetPosition(s_pos);
    _rig->SetRotation(_initialRotation);
    _rig->SetUseGravity(true);
    _rig->SetAngularVelocity(ExtendTools::RandomOnUnitSphere() * 5.0f);
    _rig->SetVelocity(
        LaunchVelocity(s_pos, e_pos, BasketManager::D_Time, g, PhysicsWorld::kFixedStep));
    _rig->WakeUp();
  }
  SetCollidersEnabled(true);
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnBasketBallShoot(this);
  if (_isDollar < 0) {
    ExtendTools::PlaySound("火球发射");
    if (Player::HasInstance()) Player::Instance().ball_continue = 0;
  } else {
    ExtendTools::PlaySound("篮球射出");
  }
}

void BasketBall::Update() {
  if (_isPause || !_inFlight || _rig == nullptr) return;
  // Past the plane behind the hoop a ball may not come back toward the player.
  if (gameObject()->worldPosition().z > kPlaneZ) {
    Vec3 v = _rig->velocity();
    if (v.z > 0) {
      v.z = -v.z;
      _rig->SetVelocity(v);
    }
  }
}

void BasketBall::Guide() {
  if (std::abs(_aimOffset) > kGuideMaxOffset || _rig == nullptr) return;
  const BasketManager* shooter = BasketManager::Instance();
  const Basket* basket = shooter != nullptr ? shooter->basket() : nullptr;
  if (basket == nullptr || basket->m_circle() == nullptr) return;
  const Vec3 ring = basket->m_circle()->worldPosition();
  const Vec3 pos = gameObject()->worldPosition();
  const Vec3 rel = pos - ring;
  if (rel.y < kGuideBottom) return;  // through the net: falls freely
  Vec3 v = _rig->velocity();
  const float g = -PhysicsWorld::Instance().gravity().y;
  const float step = PhysicsWorld::kFixedStep;

  // Time until the arc comes down through the ring's plane (-1 when it already did).
  float timeToPlane = -1;
  if (rel.y > 0 && g > 0) timeToPlane = (v.y + std::sqrt(v.y * v.y + 2 * g * rel.y)) / g;

  if (!_frame && timeToPlane > kCatchLead + step) {
    // Homing: reach the aim offset beside where the hoop will be, moving with it, kCatchLead
    // before the plane (a cubic path: zero offset and zero relative speed at the end).
    const float tau = timeToPlane - kCatchLead;
    const Basket::Prediction then = Basket::Predict(ring.x, basket->m_dir(), basket->speed(), tau);
    const float hoopV = basket->isPause() ? 0.0f : static_cast<float>(then.dir) * basket->speed();
    const float e = pos.x - (then.x + _aimOffset);
    const float vRel = v.x - hoopV;
    const float a = -(6 * e + 4 * vRel * tau) / (tau * tau);
    v.x += a * step;
    _rig->SetVelocity(v);
    return;
  }
  if (rel.y > kGuideTop || std::abs(rel.z) > kGuideDepth) return;
  // Through the hoop: held at the aim (the centre once the frame was touched), moving with it.
  const float aim = _frame ? 0.0f : _aimOffset;
  const float time = _frame ? kRollInTime : kHoldTime;
  v.x = basket->velocityX() - (rel.x - aim) / time;
  v.z = -rel.z / (_frame ? kRollInTime : kHoldTime * 4);
  _rig->SetVelocity(v);
}

void BasketBall::FixedUpdate() {
  if (_isPause || !_inFlight) return;
  Guide();
  ++_flightSteps;
  const float seconds = static_cast<float>(_flightSteps) * PhysicsWorld::kFixedStep;
  if (seconds >= kMaxFlightSeconds) {
    // Resting somewhere it should not (on the rim, on top of a wall): the scene ends it.
    ++PlayStats::Current().thrownTimedOut;
    End(true);
  }
}

void BasketBall::OnTriggerEnter(const Collider& other) {
  if (!_inFlight) return;
  const std::string& name = other.gameObject()->name();
  if (name == "Hit_0") {
    _hit_0 = true;
  } else if (name == "Hit_1") {
    _hit_1 = true;
  } else if (name == "Hit_2") {
    OnHit2();
  }
}

void BasketBall::OnHit2() {
  _hit_2 = true;
  if (isCheckedFlag) return;
  ExtendTools::PlaySound("进网");
  if (IsPerfectZero && BallType != kAimPerfect && !_frame) {
    _frame = true;
    if (_rig != nullptr) {
      const float sign = Sign(RandomUtil::value() * 2 - 1);
      _rig->AddForce({-sign, 0, 0});
    }
  }
  CheckResult();
  // Only a ball that came down through the ring scores; one that slipped into the net from
  // the side is shown (and paid) as the miss it is when it lands.
  if (!(_hit_0 && _hit_1)) return;
  _decided = _frame ? kShotGood : kShotPerfect;
  Player& root = Player::Instance();
  if (_frame) {
    root.AddGood();
  } else {
    root.AddPerfect();
  }
  if (BasketManager* shooter = BasketManager::Instance())
    shooter->PlayBasketballPar(_frame, gameObject()->worldPosition());
  if (_isDollar == 1) root.AddPerfectContinue(!_frame && _hit_0 && _hit_1 && _hit_2);
}

void BasketBall::OnFrameContact(Vec3 ball, Vec3 net) {
  if (_frame) return;
  const Vec3 d = ball - net;
  _frame = std::abs(d.x) > kFrameSpoilX || d.y > kFrameSpoilY;
  if (_frame && std::abs(d.x) < kFramePushRange && _rig != nullptr) {
    _rig->AddForce({-Sign(d.x) * s_framePush, 0, 0}, ForceMode::VelocityChange);
  }
}

void BasketBall::OnCollisionEnter(const Collision& collision) {
  if (!_inFlight) return;
  if (collision.name() == "Frame") {
    const Basket* basket =
        BasketManager::Instance() != nullptr ? BasketManager::Instance()->basket() : nullptr;
    if (basket != nullptr) OnFrameContact(gameObject()->worldPosition(), basket->netPosition());
  } else if (collision.layer() == "Wood") {
    End(false);
  }
}

void BasketBall::CheckResult() {
  if (isCheckedFlag) return;
  isCheckedFlag = true;
  GamePresenter* game = Player::game;
  ShootResultPage page;
  int32_t streak = 0;
  if (!(_hit_0 && _hit_1 && _hit_2)) {
    page = ShootResultPage::Miss;
    if (game != nullptr) game->SetContPrefectCnt(0);
  } else if (_frame) {
    page = ShootResultPage::Good;
    if (game != nullptr) game->SetContPrefectCnt(0);
  } else {
    page = ShootResultPage::Prefect;
    if (game != nullptr) {
      game->SetContPrefectCnt(game->ContPrefectCnt() + 1);
      streak = game->ContPrefectCnt();
    }
  }
  GameUiPorts::hud().ShowShootResult(page, streak, gameObject()->worldPosition());
}

void BasketBall::Lost() {
  if (!_inFlight) return;
  ++PlayStats::Current().thrownCaught;
  End(true);
}

void BasketBall::End(bool lost) {
  _inFlight = false;
  int32_t outcome = _decided;
  int32_t count;
  if (outcome == kShotPerfect) {
    count = 5;
  } else if (outcome == kShotGood) {
    count = 3;
  } else {
    outcome = kShotMiss;
    Player& root = Player::Instance();
    root.AddMiss();
    CheckResult();
    if (_isDollar == 1) root.AddPerfectContinue(false);
    count = 1;
  }
  PlayStats& stats = PlayStats::Current();
  ++stats.confirmed[outcome];
  if (drawnOutcome >= 0 && drawnOutcome < 3) ++stats.confusion[drawnOutcome][outcome];
  const double seconds = static_cast<double>(_flightSteps) * PhysicsWorld::kFixedStep;
  if (seconds > stats.maxThrownSeconds) stats.maxThrownSeconds = seconds;

  const Vec3 pos = gameObject()->worldPosition();
  // Only a ball that lands on the floor pays: one a catch cube took or the clean-up ended
  // never reached it and drops nothing.
  BasketManager* shooter = lost ? nullptr : BasketManager::Instance();
  if (shooter != nullptr) {
    shooter->AddDrop(_isDollar < 0 ? BallTypeEm::DollarBall : BallTypeEm::GoldBall, count, pos.x,
                     -1, 0);
  }
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnBasketUnSpawn(this);
  SetCollidersEnabled(false);
  if (_rig != nullptr) _rig->SetVelocity({});
  PoolManeger::UnSpawn(PoolManeger::kBasketBall, gameObject());
  if (!lost) Util::LogDebug("Basket", " DropBall Count = ", count);
}

void BasketBall::Pause() {
  _isPause = true;
  if (_rig == nullptr) return;
  _pauseVelocity = _rig->velocity();
  _pauseAngularVelocity = _rig->angularVelocity();
  _rig->SetVelocity({});
  _rig->SetAngularVelocity({});
  SetCollidersEnabled(false);
  _rig->SetUseGravity(false);
}

void BasketBall::Resume() {
  if (_rig != nullptr) {
    _rig->SetUseGravity(true);
    _rig->SetVelocity(_pauseVelocity);
    _rig->SetAngularVelocity(_pauseAngularVelocity);
    SetCollidersEnabled(true);
  }
  _isPause = false;
}

}  // namespace hd
