// SPDX-License-Identifier: MIT
#include "gameplay/falling_ball.h"

#include <charconv>

#include "economy/calculate_presenter.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/light_hole.h"
#include "gameplay/mystery_ball.h"
#include "gameplay/play_stats.h"
#include "gameplay/pool_maneger.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine_time.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/render_state.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {

namespace {
constexpr const char* kCoinMaterial = "Main/small_coin";
constexpr const char* kDollarMaterial = "Main/qiu_dimon";
constexpr float kSoundInterval = 0.3f;
constexpr float kSoundMinMove = 0.5f;
}  // namespace

Quat FallingBall::StartRotation() {
  return FromEuler({90, 90, 0});
}

int32_t FallingBall::HoleIndex(std::string_view name) {
  constexpr std::string_view prefix = "Hole_";
  if (name.substr(0, prefix.size()) != prefix) return -1;
  // The whole rest of the name must be a non-negative number: "Hole_3" gives 3, while "Hole_",
  // "Hole_3x" and "Hole_-1" all give -1.
  int32_t index = -1;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, index);
  if (ec != std::errc() || end != last || index < 0) return -1;
  return index;
}

void FallingBall::Awake() {
  _rig = gameObject()->GetComponent<Rigidbody>();
  gameObject()->GetComponents(_colliders);
}

void FallingBall::SetCollidersEnabled(bool enabled) {
  for (SphereCollider* collider : _colliders)
    collider->enabled = enabled;
}

// Balls are reused from a pool, so the flags, step counters and motion of the previous fall are
// reset here. The start shifts sideways by up to kDropJitter either way, so balls given the same
// position don't fall identically.
void FallingBall::StartDrop(Vec3 pos) {
  pos.x += (RandomUtil::value() * 2 - 1) * kDropJitter;
  _isActive = true;
  _isPause = false;
  _fallSteps = 0;
  _slowSteps = 0;
  if (_rig != nullptr) {
    _rig->SetVelocity({});
    _rig->SetAngularVelocity({});
    _rig->SetPosition(pos);
    _rig->SetRotation(StartRotation());
    _rig->SetUseGravity(true);
    _rig->WakeUp();
  } else {
    gameObject()->SetWorldPosition(pos);
  }
  SetCollidersEnabled(true);
}

void FallingBall::FixedUpdate() {
  if (!_isActive || _isPause) return;
  ++_fallSteps;
  // A ball balanced on the baffle's ridge or a peg would wait there for ever: after resting a
  // moment it is nudged sideways, as a shake of the board would.
  if (_rig != nullptr) {
    // Counts consecutive slow steps only; a single step at kRestSpeed or faster starts the count
    // again.
    _slowSteps = _rig->velocity().Length() < kRestSpeed ? _slowSteps + 1 : 0;
    if (_slowSteps >= kRestSteps) {
      _slowSteps = 0;
      _rig->WakeUp();
      _rig->AddForce({static_cast<float>(RandomUtil::sign()) * kNudgeSpeed, 0, 0},
                     ForceMode::VelocityChange);
    }
  }
  // Fall time is counted in physics steps, and paused steps return above, so a pause doesn't use
  // up the limit. A timed-out ball pays nothing and goes back through Release.
  if (static_cast<float>(_fallSteps) * PhysicsWorld::kFixedStep >= kMaxFallSeconds) {
    ++PlayStats::Current().dropTimedOut;
    RecordEnd();
    _isActive = false;
    Release();
  }
}

void FallingBall::RecordEnd() {
  PlayStats& stats = PlayStats::Current();
  const double seconds = static_cast<double>(_fallSteps) * PhysicsWorld::kFixedStep;
  if (seconds > stats.maxDropSeconds) stats.maxDropSeconds = seconds;
}

void FallingBall::OnTriggerEnter(const Collider& other) {
  if (!_isActive) return;
  const int32_t index = HoleIndex(other.gameObject()->name());
  if (index < 0) return;
  // Cleared before OnHole so that touching another trigger, or being caught later, can't end the
  // same fall twice.
  _isActive = false;
  RecordEnd();
  if (index < static_cast<int32_t>(PlayStats::Current().holeHits.size()))
    ++PlayStats::Current().holeHits[index];
  OnHole(index);
}

bool FallingBall::TryCollisionSound(double now, Vec3 pos) {
  // _lastSoundTime holds the earliest time for the next sound, not the time of the last one. After
  // a sound at 10.0 s, a hit at 10.2 s is silent; one at 10.4 s sounds if the ball is more than
  // 0.5 away from where it last did. A ball rattling on one spot therefore stays quiet.
  if (!(now > _lastSoundTime) || Distance(pos, _lastPos) <= kSoundMinMove) return false;
  _lastSoundTime = now + kSoundInterval;
  _lastPos = pos;
  return true;
}

void FallingBall::OnCollisionEnter(const Collision& /*collision*/) {
  if (!_isActive) return;
  if (TryCollisionSound(EngineTime::time(), gameObject()->worldPosition()))
    ExtendTools::PlaySound("小球碰撞");
}

void FallingBall::Lost() {
  if (!_isActive) return;
  _isActive = false;
  RecordEnd();
  CountLost();
  Release();
}

void FallingBall::Pause() {
  _isPause = true;
  SetCollidersEnabled(false);
  if (_rig == nullptr) return;
  _rig->SetUseGravity(false);
  // Saved before the velocities are zeroed, for Resume to restore. Pause and Resume must
  // alternate, since a second Pause would save zeros.
  _pauseVelocity = _rig->velocity();
  _pauseAngularVelocity = _rig->angularVelocity();
  _rig->SetVelocity({});
  _rig->SetAngularVelocity({});
}

void FallingBall::Resume() {
  SetCollidersEnabled(true);
  if (_rig != nullptr) {
    _rig->SetUseGravity(true);
    _rig->SetVelocity(_pauseVelocity);
    _rig->SetAngularVelocity(_pauseAngularVelocity);
  }
  _isPause = false;
}

// --- drop balls ---

void Small::Drop(Vec3 pos, bool isCoin) {
  // Set on every drop along with the material, because a pooled ball may have been the other kind
  // last time. LeavePlay and OnHole rely on it staying unchanged until the fall ends.
  isDollar = !isCoin;
  if (auto* renderer = gameObject()->GetComponent<MeshRenderer>())
    renderer->SetMaterialByName(isDollar ? DiamondIconManager::GetMaterialName(kDollarMaterial)
                                         : std::string_view(kCoinMaterial));
  StartDrop(pos);
  ++PlayStats::Current().dropBallsSpawned;
  if (isDollar) {
    if (BasketManager* shooter = BasketManager::Instance()) shooter->AddActiveDollarBall(this);
  }
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnSmallBallSpawn(this);
}

void FallingBall::ResetBody() {
  if (_rig != nullptr) {
    _rig->SetVelocity({});
    _rig->SetPosition({});
    _rig->SetRotation(Quat{});
  }
}

void Small::LeavePlay() {
  if (isDollar) {
    if (BasketManager* shooter = BasketManager::Instance()) shooter->RemoveActiveDollarBall(this);
  }
  ResetBody();
  PoolManeger::UnSpawn(PoolManeger::kSmall, gameObject());
  ++PlayStats::Current().dropBallsEnded;
}

// The ending without a payout, used for lost and timed-out balls. OnHole runs the same two steps
// itself, with the payment between them, so the scene hears of the ball's end only after the
// credit.
void Small::Release() {
  LeavePlay();
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnSmallBallUnSpawn(this);
}

void Small::CountLost() {
  ++PlayStats::Current().dropCaught;
}

void Small::OnHole(int32_t index) {
  // Out of play first: the HUD draws the next multipliers for the balls still falling.
  LeavePlay();
  PlayStats& stats = PlayStats::Current();

  // What the hole should pay, counted apart from the credit path so tests can compare.
  const int64_t mul = GameUiPorts::hud().Multiplier(index);
  // The ledger takes multiplier times ball value: a multiplier of 5 on a ball worth 20 adds 100.
  // Dollar and gold balls go to separate totals.
  if (Player::calc != nullptr) {
    if (isDollar) {
      ++stats.dollarHoleHits;
      stats.ledgerAtoms += mul * Player::calc->CalcBlueBallValue();
    } else {
      ++stats.goldHoleHits;
      stats.ledgerGold += mul * Player::calc->CalcGoldBallValue();
    }
  }
  // AddCurrency receives the hole and not `mul`, so it must run before RefreshMul below can change
  // that hole's multiplier.
  Player::Instance().AddCurrency(isDollar, index);
  if (LightHole* lights = LightHole::Instance()) lights->LightAHole(index);
  GameUiPorts::hud().RefreshMul(index, isDollar);
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnSmallBallUnSpawn(this);
}

// --- mystery balls ---

void MysteryBall::Drop(Vec3 pos) {
  StartDrop(pos);
  ++PlayStats::Current().mysteryBallsSpawned;
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnMysteryBallSpawn(this);
}

void MysteryBall::Release() {
  ResetBody();
  PoolManeger::UnSpawn(PoolManeger::kMysteryBall, gameObject());
  ++PlayStats::Current().mysteryBallsEnded;
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->OnMysteryBallUnSpawn(this);
}

void MysteryBall::CountLost() {
  ++PlayStats::Current().dropCaught;
}

void MysteryBall::OnHole(int32_t index) {
  // The ball is back in the pool and reported to the scene before the reward is sent. The hole
  // index only picks the light; no multiplier applies to mystery balls.
  Release();
  ++PlayStats::Current().mysteryHoleHits;
  if (LightHole* lights = LightHole::Instance()) lights->LightAHole(index);
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->SendMysteryReward();
}

}  // namespace hd
