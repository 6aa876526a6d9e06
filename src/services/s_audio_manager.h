// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/scene/game_object.h"
#include "services/rate_limit.h"

namespace hd {

/// Plays the background music, game sounds and UI sounds, honours the player's music and
/// sound switches, and limits how often a sound may repeat.
///
/// Attached once to the root's persistent "[GPlayer]" object and reached through
/// `instance()` (null before that). Sound names are resource paths such as
/// "Sound/老虎机转动音效" (the "Sound/" is optional); the name forms load the clip first, and
/// a missing sound is silent. While sound is on, game sounds pause whenever the root is not
/// running (a dialog is open); music and UI sounds play on. Main thread only.
class SAudioManager : public Component {
 public:
  static constexpr std::string_view S_PREF_MUSIC_OPEN = "S_PREF_MUSIC_OPEN";
  static constexpr std::string_view S_PREF_SOUND_OPEN = "S_PREF_SOUND_OPEN";

  using AudioClip = audio::AudioClip;
  using BackendFactory = std::function<std::unique_ptr<audio::IAudioBackend>()>;

  static SAudioManager* instance() { return s_instance; }

  /// What the next manager plays through; tests install a silent backend, --mute too.
  /// An empty factory restores the default (SDL_mixer, silent without a device).
  static void SetBackendFactory(BackendFactory factory);
  /// Told whether the UI package's own click sounds are on, whenever the sound switch is
  /// applied (the UI layer installs it).
  static void SetUISoundSwitchHandler(std::function<void(bool)> handler);

  SAudioManager() = default;
  ~SAudioManager() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // -- Switches (stored as 1 or 0 and saved at once when changed) --------------------------
  bool isMusicOpen() const { return _isMusicOpen; }
  void SetMusicOpen(bool open);
  bool isSoundOpen() const { return _isSoundOpen; }
  void SetSoundOpen(bool open);

  // -- Music --------------------------------------------------------------------------------
  /// Remembers `clip` as the current music and, with music on, plays it from the start.
  void PlayMusic(const AudioClip* clip);
  void PlayMusic(std::string_view name);
  void StopMusic();
  bool isMusicPlaying() const { return _isMusicPlaying; }
  const AudioClip* currentMusicClip() const { return _currentMusicClip; }

  // -- Sounds -------------------------------------------------------------------------------
  void PlaySound(std::string_view name);
  void PlaySound(const AudioClip* clip);
  void PlayUISound(std::string_view name);
  void PlayUISound(const AudioClip* clip);
  /// Rate-limited UI sounds: at most `limit` at once, one more per `duration` seconds. The
  /// key is the name, the clip's name, or `key`.
  void PlayUISoundLimit(std::string_view name, float duration, int32_t limit);
  void PlayUISoundLimit(const AudioClip* clip, float duration, int32_t limit);
  void PlayUISoundLimit(const AudioClip* clip, std::string_view key, float duration, int32_t limit);
  void PlaySoundLimit(std::string_view name, float duration, int32_t limit);
  void PlaySoundLimit(const AudioClip* clip, float duration, int32_t limit);
  void PlaySoundLimit(const AudioClip* clip, std::string_view key, float duration, int32_t limit);
  /// A sound of a UI package ("ui://SkinChip/抽卡"), played as a UI sound of the same name.
  void PlayFairyUISound(std::string_view url);

  /// Holds every new sound while the app is in the background.
  bool isPause() const { return _isPause; }

  audio::IAudioBackend& backend() { return *_backend; }
  const RateLimiter& limitSounds() const { return _limitSounds; }
  const RateLimiter& uiLimitSounds() const { return _uiLimitSounds; }

  /// Grows the rate-limit windows by `dt` (Update does it with the frame time).
  void AdvanceLimits(float dt);

 private:
  enum class Player { Game, UI };

  const AudioClip* Load(std::string_view name);
  bool CanPlay(const AudioClip* clip) const;
  void PlayOn(Player player, const AudioClip* clip);
  void PlayLimited(Player player, const AudioClip* clip, std::string_view key, float duration,
                   int32_t limit);
  void ApplyGlobalPause();
  void ApplySoundToUIPackage();

  static inline SAudioManager* s_instance = nullptr;

  std::unique_ptr<audio::IAudioBackend> _backend;
  const AudioClip* _currentMusicClip = nullptr;
  bool _isMusicOpen = true;
  bool _isSoundOpen = true;
  bool _isMusicPlaying = false;
  bool _isPause = false;
  RateLimiter _limitSounds;
  RateLimiter _uiLimitSounds;
};

}  // namespace hd
