// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/extend_tools.h"
#include "gameplay/game_scene_ports.h"
#include "platform/scene/game_object.h"

namespace hd {

class Basket;
class BasketBall;
class MysteryBall;
class ParticleEffect;
class Small;

/// The slot machine's sound, as state: whether it plays, is paused or muted. The scene has no
/// looping audio source of its own; a renderer or audio layer reads this.
struct BanditAudio {
  bool playing = false;
  bool paused = false;
  bool mute = false;
  int64_t plays = 0;
};

/// The 3D main scene's controller, on the scene's "SceneManager" object: holds the scene
/// objects presenters and dialogs act on, tracks every ball in play, pauses and resumes the
/// scene, drops the fever balls, applies the enlarge and clear props, fits the camera and pays
/// the mystery ball's item. Installs itself as the game presenter's fever scene
/// (GameScenePorts) while it exists. Main thread only.
class SceneManagerX : public Component, public IFeverScene {
 public:
  static constexpr float kHideBlockSeconds = 2.0f;
  static constexpr float kNormalRingScale = 0.8f;
  static constexpr float kEnlargedRingScale = 0.9f;

  static SceneManagerX* Instance() { return s_instance; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Freezes (or continues) everything that moves: drops, balls, the basket, the slot sound
  /// and the prop and fever countdowns.
  void Pause();
  void Resume();
  bool IsPause() const { return _isPause; }
  void PauseBandit();
  /// Un-pauses the slot sound unless fever is on.
  void ResumeBandit();

  // IFeverScene (the game presenter at fever start and end).
  /// Drops the fever balls: gold, then dollar 3 s later, then gold 3 s after that.
  void FeverTime() override;
  void LightFeverHoles() override;
  void RestoreHoles() override;
  void PauseBanditSound() override { PauseBandit(); }
  void PlayMusic(std::string_view clip) override { ExtendTools::PlayBgSound(clip); }

  /// The enlarge prop: the ring at 0.9 for `value` seconds (or what remains, if more).
  void EnlargeBasket(float value);
  void HideBaffle();
  /// Hides all obstacles (and the baffle) for 2 s while prize balls fall.
  void HideAllBlock();

  void OnSmallBallSpawn(Small* small);
  void OnSmallBallUnSpawn(Small* small);
  void OnMysteryBallSpawn(MysteryBall* ball);
  void OnMysteryBallUnSpawn(MysteryBall* ball);
  void OnBasketBallShoot(BasketBall* ball);
  void OnBasketUnSpawn(BasketBall* ball);

  /// One bag item for a mystery ball (logged and skipped when none can be picked).
  void SendMysteryReward();
  /// The item type to pay, from the normalised weights; -1 when none is picked.
  int32_t GetMysteryTarget();
  /// A random item of `type` that is not withheld; 0 when there is none.
  int32_t GetItem(int32_t type);

  /// The main camera's vertical field of view for a UI root of `h` × `w`.
  static float FieldOfViewFor(float h, float w);
  void FitMainCamera();

  // --- read by tests and the headless summary ---
  const std::vector<BasketBall*>& activeBasketBalls() const { return _activeBasketBalls; }
  const std::vector<Small*>& activeSmallBalls() const { return _activeSmallBalls; }
  const std::vector<MysteryBall*>& activeMysteryBalls() const { return _activeMysteryBalls; }
  bool isEnlarge() const { return _isEnlarge; }
  float enlargeTime() const { return _enlargeTime; }
  bool isHideAll() const { return isHideAllFlag; }
  BanditAudio& banditAudio() { return _banditAudio; }
  /// The bandit skin's texts as last drawn: coin total, dollar total, countdown.
  const std::string& banditCoinText() const { return _banditCoinText; }
  const std::string& banditDollarText() const { return _banditDollarText; }
  const std::string& banditTimeText() const { return _banditTimeText; }
  GameObject* baffle() const { return _baffle; }
  GameObject* blockRoot() const { return _blockRoot; }
  GameObject* banditSkin() const { return _banditSkin; }
  GameObject* parFeverLine() const { return _parFeverLine; }
  Basket* basket() const { return _basket; }
  int64_t feverCalls() const { return _feverCalls; }

 private:
  void OnFeverTick();
  void TickClearBaffle();
  void OnSpinFinish();
  void SetRingScale(float scale);

  static inline SceneManagerX* s_instance = nullptr;

  GameObject* _baffle = nullptr;
  GameObject* _banditSkin = nullptr;
  GameObject* _banditTopClick = nullptr;
  Basket* _basket = nullptr;
  GameObject* _blockRoot = nullptr;
  GameObject* _parFeverLine = nullptr;
  BanditAudio _banditAudio;
  std::string _banditCoinText;
  std::string _banditDollarText;
  std::string _banditTimeText;

  bool _isEnlarge = false;
  float _enlargeTime = 0;
  std::vector<BasketBall*> _activeBasketBalls;
  std::vector<Small*> _activeSmallBalls;
  std::vector<MysteryBall*> _activeMysteryBalls;
  std::vector<int32_t> _typeList;
  std::vector<MysteryWeight> _weights;
  bool _isPause = false;
  double _hideTime = 0;
  bool isHideAllFlag = false;
  int64_t _feverCalls = 0;
};

}  // namespace hd
