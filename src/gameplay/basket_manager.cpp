// SPDX-License-Identifier: MIT
#include "gameplay/basket_manager.h"

#include "framework/saturating.h"

#include <algorithm>

#include "economy/calculate_presenter.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/basket.h"
#include "gameplay/basket_ball.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/mystery_ball.h"
#include "gameplay/play_stats.h"
#include "gameplay/pool_maneger.h"
#include "gameplay/scene_manager_x.h"
#include "gameplay/small.h"
#include "platform/engine_random.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_statistics_helper.h"
#include "services/s_vibration_manager.h"

namespace hd {

// Runs the throwing side of the game: it keeps one ball waiting at the start point, aims and
// launches it on a shot, and lets the paying balls fall in batches. A throw takes the waiting
// ball, draws an outcome, turns it into a target beside the hoop's predicted position, and sets a
// timer for the next ball. A landed ball calls back through AddDrop, which queues batches that
// Drop releases one at a time behind a time gate. Start must run before a throw, since it finds
// the start point and the basket.
const std::array<Vec3, BasketManager::kSlots> BasketManager::s_startPos = {{
    {135.3f, 19, -626},
    {108.1f, 19, -626},
    {83, 19, -626},
    {59.2f, 19, -626},
    {23.6f, 19, -626},
    {-17.8f, 19, -626},
    {-54.8f, 19, -626},
    {-77.7f, 19, -626},
    {-101.7f, 19, -626},
    {-133.3f, 19, -626},
}};

namespace {

constexpr float kGoodParSeconds = 2.0f;

// Objects from the pool may still carry the component from an earlier use, so it is looked up
// first and added only when absent.
template <typename T>
T* EnsureComponent(GameObject* object) {
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

// Null when either the object or its effect is missing; the callers test for null before playing,
// so a scene without the effect still works.
ParticleEffect* EffectAt(std::string_view path) {
  GameObject* object = Scene::Instance().FindPath(path);
  return object != nullptr ? object->GetComponent<ParticleEffect>() : nullptr;
}

}  // namespace

void BasketManager::Awake() {
  s_instance = this;
  GameScenePorts::SetShoot(this);
  _waiting.reserve(64);
  _activeDollarBalls.reserve(64);
}

void BasketManager::Start() {
  Scene& scene = Scene::Instance();
  _startBall = scene.FindPath("StartBall");
  if (_startBall == nullptr) _startBall = gameObject();
  if (GameObject* basket = scene.FindPath("Basket")) _basket = basket->GetComponent<Basket>();
  _frame = scene.FindPath("Basket/Circle/Frame");
  _parPrefect = EffectAt("Basket/Circle/ParPrefect");
  _parBasket = EffectAt("Basket/Circle/ParBasket");
  _parGood = EffectAt("ParGood");
  _perfectEffect = EffectAt("PerfectEffect");
  // The template itself is the first idle entry, so copies are made only when good shots overlap.
  if (_parGood != nullptr) _parGoodList.push_back(_parGood->gameObject()->id());
  CreateWaingBall();
  if (Player::game != nullptr) {
    // A ball count that rises from zero brings the waiting ball back here; other changes do
    // nothing while a ball is already waiting.
    Player::game->listener.OnBasketBallCnt(this, [this] { CreateWaingBall(); });
  }
}

void BasketManager::OnDestroy() {
  // The listener captured `this`, so it has to go before the object does.
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  SPlayer::timer().RemoveTimer(kWaitingBallTimerKey);
  // Both registrations are cleared only if they still point here, so a manager that has already
  // taken over keeps its own.
  if (GameScenePorts::shoot() == this) GameScenePorts::SetShoot(nullptr);
  if (s_instance == this) s_instance = nullptr;
}

BasketBall* BasketManager::waitingBall() const {
  GameObject* ball = Scene::Instance().Resolve(_waitingBall);
  return ball != nullptr ? ball->GetComponent<BasketBall>() : nullptr;
}

// Can be called at any time: it does nothing while a ball is waiting or none are left. Start, the
// count listener and the shot timer all rely on this.
void BasketManager::CreateWaingBall() {
  if (waitingBall() != nullptr) return;
  if (Player::game == nullptr || Player::game->BasketBallCnt() <= 0) return;
  GameObject* object = PoolManeger::Spawn(PoolManeger::kBasketBall);
  if (object == nullptr) {
    log::Error("BasketManager: no ball template at Main/BasketBall");
    return;
  }
  const std::string& name = object->name();
  // A name made only of digits marks a ball numbered on an earlier spawn; it keeps that number.
  const bool numbered = !name.empty() && std::all_of(name.begin(), name.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
  if (!numbered) object->SetName(std::to_string(s_ballcnt++));
  BasketBall* ball = EnsureComponent<BasketBall>(object);
  ball->MakeWaiting(_startBall->worldPosition());
  _waitingBall = object->id();
  ball->SetIsDollar(_isDollarBasketball);
  // A dollar request is good for one ball, so the flag falls back to normal once used.
  if (_isDollarBasketball == -1) _isDollarBasketball = 1;
}

void BasketManager::SetIsDollarBasketball(int32_t value) {
  _isDollarBasketball = value;
  if (value >= 0) return;
  ++_dollarBallRequests;
  // With a ball waiting the request is spent on it at once; otherwise the flag stays at -1 until
  // CreateWaingBall makes the next ball.
  if (BasketBall* ball = waitingBall()) {
    ball->SetIsDollar(-1);
    _isDollarBasketball = 1;
  }
}

bool BasketManager::CanShoot() const {
  return Player::game != nullptr && Player::game->BasketBallCnt() >= 1 &&
         _next <= EngineTime::time() && waitingBall() != nullptr;
}

void BasketManager::Shoot(bool /*miss*/) {
  if (s_instance != nullptr) s_instance->ShootNow();
}

// A perfect keeps `end`. A good aims 25 to one side and flips when that leaves the track: end.x 90
// with side 1 gives 115, so 65 is used. A miss at end.x -20 with offset 90 goes to 70; at end.x 50
// it would reach 140, so x is held at 100 and the target drops by 100.
Vec3 BasketManager::AimTarget(int32_t type, Vec3 end, int32_t side, int32_t missOffset) {
  Vec3 target = end;
  const auto s = static_cast<float>(side);
  if (type == kShotGood) {
    float x = end.x + s * 25;
    if (x < -100 || x > 100) x = end.x - s * 25;
    target.x = std::clamp(x, -100.0f, 100.0f);
  } else if (type == kShotMiss) {
    const float x = end.x + s * static_cast<float>(missOffset);
    if (x < -100 || x > 100) {
      target.x = std::clamp(x, -100.0f, 100.0f);
      target.y -= 100;
    } else {
      target.x = x;
    }
  }
  return target;
}

void BasketManager::ShootNow() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  // Without balls the shot only opens a dialog, and neither the interval nor the waiting ball is
  // touched.
  if (game->BasketBallCnt() < 1) {
    const ValidAdCountResult uses =
        GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
    ISceneDialogs* dialogs = GameUiPorts::dialogs();
    if (uses.validBuyCount >= 1 || uses.validAdCount > 0) {
      if (dialogs != nullptr) dialogs->OpenNoBallBuy();
    } else if (dialogs != nullptr) {
      dialogs->OpenNoBallCnt();
    }
    return;
  }
  const double now = EngineTime::time();
  BasketBall* ball = waitingBall();
  if (_next > now || ball == nullptr) return;

  game->ShootBasketball();
  game->SetShootCnt(SaturatingAdd(game->shootCnt(), 1));
  // ShotLevel has to stay left of the `&&`, so that it is called on each throw and not just when
  // debug logging is on.
  if (GameStatisticsHelper::instance().ShotLevel(game->shootCnt()) && Util::DebugLogOn()) {
    Util::LogDebug("Tmp", "trackEvent513----g_level_up", game->shootCnt());
  }
  _next = now + kShotInterval;
  if (SVibrationManager* vibration = SVibrationManager::instance()) vibration->ShortVibrate();

  // BasketBall::Shoot uses the same D_Time as its flight time, so ball and hoop reach this point
  // together. Changing one without the other breaks the aim.
  const Vec3 end = _basket != nullptr ? _basket->GetEndPos(D_Time) : Vec3{0, 220, -640};
  // Without a calculator the throw is a perfect (1).
  const int32_t type = Player::calc != nullptr ? Player::calc->CalcBasketBallShootType() : 1;
  const int32_t side = RandomUtil::Range(0, 10) < 5 ? -1 : 1;
  const int32_t missOffset = type == kShotMiss ? RandomUtil::Range(80, 110) : 0;
  const Vec3 target = AimTarget(type, end, side, missOffset);
  // ShotOutcome and AimType number the results differently, so the value can't be cast: a drawn
  // miss is 0, which as an aim means perfect.
  switch (type) {
    case kShotGood:
      ball->BallType = kAimGood;
      Util::LogDebug("Basketball", "shoot Good");
      break;
    case kShotPerfect:
      ball->BallType = kAimPerfect;
      Util::LogDebug("Basketball", "shoot Perfect");
      break;
    default:
      ball->BallType = kAimMiss;
      Util::LogDebug("Basketball", "shoot Miss");
      break;
  }
  ball->drawnOutcome = type;
  // With a perfect ratio of practically zero, the ball counts a clean pass as a good unless it was
  // aimed as a perfect.
  ball->IsPerfectZero = Player::calc != nullptr && Player::calc->perfectRatio() <= 0.00001;
  _lastTarget = target;
  _lastShootType = type;
  PlayStats& stats = PlayStats::Current();
  ++stats.throws;
  if (type >= 0 && type < 3) ++stats.drawn[type];

  // Measured from the predicted hoop centre, for example -25 for the flipped good. Shoot does not
  // reset it, so a pooled ball would otherwise keep the offset of its last throw.
  ball->SetAimOffset(target.x - end.x);
  ball->Shoot(_startBall->worldPosition(), target);
  GameStatisticsHelper::instance().ShotSuccess();
  // The ball is in flight now. If its id stayed here, CreateWaingBall would still find it and
  // never make the next one.
  _waitingBall = ObjectId{};
  // The callback goes through s_instance instead of capturing `this`, so it does nothing once the
  // manager is gone.
  SPlayer::timer().SetTimer(
      kShotInterval,
      [] {
        if (s_instance != nullptr) s_instance->CreateWaingBall();
      },
      kWaitingBallTimerKey, 1);
}

// Splits the request into batches of at most kSlots balls, mystery balls first. With ten slots, 25
// drop balls become 10, 10 and 5; 12 mystery and 5 drop balls become 10 mystery, then 2 mystery
// with 5 drop balls.
void BasketManager::AddDrop(BallTypeEm ballType, int32_t cnt, float posX, float time,
                            int32_t mysteryCnt) {
  bool first = true;
  while (mysteryCnt > 0 || cnt > 0) {
    BallData batch;
    if (mysteryCnt < kSlots) {
      const int32_t m = std::max(0, mysteryCnt);
      const int32_t c = std::min(cnt, kSlots - m);
      batch = BallData(ballType, c, m);
      cnt -= c;
      mysteryCnt = 0;
    } else {
      batch = BallData(ballType, 0, kSlots);
      mysteryCnt -= kSlots;
    }
    // Only the first batch keeps the caller's time and the rest follow at 0.1, but a NaN time
    // marks the whole request and is passed to each batch.
    const float batchTime = std::isnan(time) ? time : (first ? time : 0.1f);
    _waiting.push_back({batch, posX, batchTime});
    first = false;
  }
  Drop();
  // Drop may have returned early at its time gate, so the counter is published here too to include
  // the new batches.
  PublishCounter(ballType);
}

// Batches with a time of zero or less are left out, such as the -1 a landed ball passes: 25 balls
// queued that way count as 15, because only the later batches of 10 and 5 have a positive time.
int32_t BasketManager::GetWaitingCoinBall() const {
  int32_t total = 0;
  for (const QueuedBatch& b : _waiting) {
    if (b.ball.ballType == BallTypeEm::GoldBall && (std::isnan(b.time) || b.time > 0))
      total += b.ball.cnt;
  }
  return total;
}

int32_t BasketManager::GetWaitingDollarBall() const {
  int32_t total = 0;
  for (const QueuedBatch& b : _waiting) {
    if (b.ball.ballType == BallTypeEm::DollarBall && (std::isnan(b.time) || b.time > 0))
      total += b.ball.cnt;
  }
  return total;
}

void BasketManager::PublishCounter(BallTypeEm type) {
  if (Player::game == nullptr) return;
  if (type == BallTypeEm::DollarBall) {
    Player::game->SetSmallDollarCnt(GetWaitingDollarBall());
  } else {
    Player::game->SetSmallCoinCnt(GetWaitingCoinBall());
  }
}

void BasketManager::HideAllBlocks() {
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->HideAllBlock();
}

void BasketManager::Update() {
  Drop();
}

// Releases at most one batch per call. Update polls it each frame and AddDrop calls it directly,
// so a batch can fall at once when the gate is open.
void BasketManager::Drop() {
  const double now = EngineTime::time();
  if (_isPause || _waiting.empty() || _nextSmall > now) return;
  // The wait set here separates this batch from the next, so it is read from the second entry.
  const float t1 = _waiting.size() > 1 ? _waiting[1].time : 0.0f;
  float wait;
  if (std::isnan(t1)) {
    HideAllBlocks();
    wait = 0.1f;
  } else if (std::isnan(_waiting.front().time)) {
    wait = 2.0f;
  } else {
    wait = t1;
  }
  // Half a second is the shortest gap: waits of 0.1 or -1 become 0.5, while 2.0 stays.
  _nextSmall = now + std::max(0.5f, wait);

  // Copied because the erase shifts the queue and a reference would then show the next batch.
  const QueuedBatch head = _waiting.front();
  _waiting.erase(_waiting.begin());
  if (head.ball.cnt <= 0 && head.ball.mysteryCnt <= 0) return;

  std::array<Vec3, kSlots> positions = s_startPos;
  // A NaN position scatters the balls over random slots. Otherwise the nearest slots come first:
  // three balls for x = 20 fall at 23.6, -17.8 and 59.2.
  if (std::isnan(head.posX)) {
    ExtendTools::Disorder(positions.data(), positions.size());
  } else {
    const float x = head.posX;
    std::sort(positions.begin(), positions.end(),
              [x](const Vec3& a, const Vec3& b) { return std::abs(a.x - x) < std::abs(b.x - x); });
  }
  const int32_t mystery = std::min(head.ball.mysteryCnt, kSlots);
  for (int32_t i = 0; i < mystery; ++i) {
    GameObject* object = PoolManeger::Spawn(PoolManeger::kMysteryBall);
    if (object == nullptr) break;
    EnsureComponent<MysteryBall>(object)->Drop(positions[i]);
  }
  const bool isCoin = head.ball.ballType == BallTypeEm::GoldBall;
  // Drop balls take the slots after the mystery balls, and the bound keeps the index inside the
  // array. The batch has already left the queue, so balls that fail to spawn are not retried.
  for (int32_t i = 0; i < head.ball.cnt && mystery + i < kSlots; ++i) {
    GameObject* object = PoolManeger::Spawn(PoolManeger::kSmall);
    if (object == nullptr) break;
    EnsureComponent<Small>(object)->Drop(positions[mystery + i], isCoin);
  }
  PublishCounter(head.ball.ballType);
}

void BasketManager::Enlarge(bool state) {
  if (_parBasket == nullptr) return;
  _parBasket->gameObject()->SetActive(state);
  if (state) _parBasket->Restart();
}

// `isGood` is the ball's frame-contact flag. The position is not used: the good effect plays at
// the hoop's frame.
void BasketManager::PlayBasketballPar(bool isGood, Vec3 /*pos*/) {
  if (isGood) {
    PlayGoodPar();
    return;
  }
  if (_parPrefect != nullptr) _parPrefect->Restart();
  if (_perfectEffect != nullptr) {
    _perfectEffect->gameObject()->SetActive(true);
    _perfectEffect->Restart();
  }
  if (SVibrationManager* vibration = SVibrationManager::instance()) vibration->LongVibrate();
}

void BasketManager::PlayGoodPar() {
  if (_parGood == nullptr) return;
  Scene& scene = Scene::Instance();
  ParticleEffect* effect = nullptr;
  // Idle entries are ids, so one whose object no longer resolves is discarded and the next is
  // tried.
  while (!_parGoodList.empty() && effect == nullptr) {
    GameObject* idle = scene.Resolve(_parGoodList.back());
    _parGoodList.pop_back();
    if (idle != nullptr) effect = idle->GetComponent<ParticleEffect>();
  }
  if (effect == nullptr) {
    GameObject* copy = scene.CreateObject("ParGood");
    effect = copy->AddComponent<ParticleEffect>();
    effect->duration = _parGood->duration;
    effect->loop = _parGood->loop;
    effect->color = _parGood->color;
  }
  GameObject* object = effect->gameObject();
  if (_frame != nullptr) object->SetWorldPosition(_frame->worldPosition());
  object->SetActive(true);
  effect->Restart();
  const ObjectId id = object->id();
  // Captures the id and not the pointer, since the object may be gone after two seconds. The
  // effect joins the idle list only when hidden, so a running one is not picked again.
  SPlayer::timer().SetTimer(
      kGoodParSeconds,
      [id] {
        GameObject* done = Scene::Instance().Resolve(id);
        if (done == nullptr) return;
        done->SetActive(false);
        if (s_instance != nullptr) s_instance->_parGoodList.push_back(id);
      },
      std::nullopt, 1);
}

// Adding a ball twice keeps one entry, so a single RemoveActiveDollarBall is enough to clear it.
void BasketManager::AddActiveDollarBall(Small* ball) {
  if (std::find(_activeDollarBalls.begin(), _activeDollarBalls.end(), ball) ==
      _activeDollarBalls.end())
    _activeDollarBalls.push_back(ball);
}

void BasketManager::RemoveActiveDollarBall(Small* ball) {
  auto it = std::find(_activeDollarBalls.begin(), _activeDollarBalls.end(), ball);
  if (it != _activeDollarBalls.end()) _activeDollarBalls.erase(it);
}

}  // namespace hd
