// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gameplay/ball_data.h"
#include "gameplay/game_scene_ports.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

class Basket;
class BasketBall;
class ParticleEffect;
class Small;

/// The shooting controller, on the scene's "BasketManager" object: keeps the one ball waiting
/// to be thrown, spends a ball of the stock on each shot, draws the outcome and aims the ball
/// to match, turns the next ball into a dollar ball when the root asks, and queues and
/// releases the drop balls that fall through the seven holes. Registers itself as Instance
/// when created and as the game presenter's enlarge effect (GameScenePorts).
///
/// Drop batches are released from Update: at least 0.5 s apart, a batch queued with a delay
/// waits that long after the batch before it. Main thread only.
class BasketManager : public Component, public IShootScene {
 public:
  /// Flight time of every thrown ball, seconds.
  static constexpr float D_Time = 2.0f;
  /// Drop positions, hence at most this many balls per batch.
  static constexpr int32_t kSlots = 10;
  /// The ten drop positions above the board, in the game's order.
  static const std::array<Vec3, kSlots> s_startPos;
  static constexpr float kShotInterval = 0.5f;
  static constexpr const char* kWaitingBallTimerKey = "BasketManager_waitingBall";

  /// The controller of the live scene, or nullptr.
  static BasketManager* Instance() { return s_instance; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Throws the waiting ball (the HUD's shoot button). With no ball in stock it opens the
  /// offer of more balls, or the no-more-today dialog; too early or with no waiting ball it
  /// does nothing. `miss` is unused (every caller passes false).
  static void Shoot(bool miss = false);

  /// Queues `cnt` drop balls and `mysteryCnt` mystery balls in batches of at most ten, to fall
  /// near `posX` (NaN: spread at random) after `time` seconds (-1 for a throw's own balls).
  void AddDrop(BallTypeEm ballType, int32_t cnt, float posX, float time, int32_t mysteryCnt = 0);
  void AddDropWithMystery(BallTypeEm ballType, int32_t cnt, float posX, int32_t mysteryCnt) {
    AddDrop(ballType, cnt, posX, -1, mysteryCnt);
  }

  /// The enlarge effect on (restarted) or off.
  void Enlarge(bool state) override;
  /// A perfect (isGood false) or good shot's effect.
  void PlayBasketballPar(bool isGood, Vec3 pos);

  /// Dollar drop balls in play (the HUD picks the blue multipliers while any is).
  void AddActiveDollarBall(Small* ball);
  void RemoveActiveDollarBall(Small* ball);
  bool HasActiveDollarBall() const { return !_activeDollarBalls.empty(); }

  /// Prize and fever drop balls still queued (throws' own balls are not counted).
  int32_t GetWaitingCoinBall() const;
  int32_t GetWaitingDollarBall() const;

  /// Holds and releases drop batches.
  void Pause() { _isPause = true; }
  void Resume() { _isPause = false; }

  /// The kind of the next waiting ball: 1 normal, -1 dollar.
  int32_t IsDollarBasketball() const { return _isDollarBasketball; }
  /// Stores the kind; a dollar request converts a waiting ball at once and is then used up.
  void SetIsDollarBasketball(int32_t value);
  /// Dollar-ball requests since the scene started (shown in the headless summary).
  int64_t dollarBallRequests() const { return _dollarBallRequests; }

  /// Takes a ball from the pool as the waiting ball, unless one waits or the stock is empty.
  void CreateWaingBall();

  // --- read by tests and the autoplay bot ---
  BasketBall* waitingBall() const;
  /// Earliest engine time of the next shot.
  double next() const { return _next; }
  bool CanShoot() const;
  size_t queuedBatches() const { return _waiting.size(); }
  struct QueuedBatch {
    BallData ball;
    float posX;
    float time;
  };
  const std::vector<QueuedBatch>& queue() const { return _waiting; }
  /// Where the last throw was aimed, and its drawn outcome.
  Vec3 lastTarget() const { return _lastTarget; }
  int32_t lastShootType() const { return _lastShootType; }
  /// The aim rule: where a ball of outcome `type` is thrown for a hoop predicted at `end`,
  /// with `side` -1 or +1 and `missOffset` the miss's distance in [80, 110).
  static Vec3 AimTarget(int32_t type, Vec3 end, int32_t side, int32_t missOffset);

  Basket* basket() const { return _basket; }
  GameObject* startBall() const { return _startBall; }

 private:
  void ShootNow();
  void Drop();
  void PlayGoodPar();
  void PublishCounter(BallTypeEm type);
  static void HideAllBlocks();

  static inline BasketManager* s_instance = nullptr;
  static inline int64_t s_ballcnt = 0;

  GameObject* _startBall = nullptr;
  Basket* _basket = nullptr;
  GameObject* _frame = nullptr;
  ParticleEffect* _parPrefect = nullptr;
  ParticleEffect* _parGood = nullptr;
  ParticleEffect* _parBasket = nullptr;
  ParticleEffect* _perfectEffect = nullptr;
  std::vector<ObjectId> _parGoodList;

  ObjectId _waitingBall;
  double _next = 0;
  double _nextSmall = 0;
  bool _isPause = false;
  int32_t _isDollarBasketball = 1;
  int64_t _dollarBallRequests = 0;
  std::vector<QueuedBatch> _waiting;
  std::vector<Small*> _activeDollarBalls;
  Vec3 _lastTarget;
  int32_t _lastShootType = -1;
};

}  // namespace hd
