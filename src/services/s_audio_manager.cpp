/*
 * Plays one music clip at a time and one-shot sounds through an audio backend, each kind behind
 * its own stored on/off switch. Awake creates the backend and reads the switches, so it has to run
 * before any play call, which uses the backend unchecked. Sound requests by name or by clip end in
 * PlayOn, where CanPlay decides; the limited ones first ask a RateLimiter, whose windows move on
 * with Update. The pause state follows SPlayer's running state and the application's pause.
 */
#include "services/s_audio_manager.h"

#include <string>

#include "framework/s_player.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

SAudioManager::BackendFactory& Factory() {
  static SAudioManager::BackendFactory factory;
  return factory;
}

std::function<void(bool)>& UISoundSwitchHandler() {
  static std::function<void(bool)> handler;
  return handler;
}

// On exactly when the stored value is 1; never stored counts as on.
bool ReadSwitch(std::string_view key) {
  return Prefs::Store().GetInt(key, 1) == 1;
}

void StoreSwitch(std::string_view key, bool on) {
  ISettingsStore& store = Prefs::Store();
  store.SetInt(key, on ? 1 : 0);
  store.Flush();
}

}  // namespace

// The factory is read in Awake alone, so installing one later leaves a running manager on the
// backend it has.
void SAudioManager::SetBackendFactory(BackendFactory factory) {
  Factory() = std::move(factory);
}

void SAudioManager::SetUISoundSwitchHandler(std::function<void(bool)> handler) {
  UISoundSwitchHandler() = std::move(handler);
}

SAudioManager::~SAudioManager() {
  // The comparison keeps an older manager's destruction from clearing the pointer to a newer one
  // that has since run Awake.
  if (s_instance == this) s_instance = nullptr;
}

void SAudioManager::Awake() {
  s_instance = this;
  _backend = Factory() ? Factory()() : nullptr;
  // The default backend is used both when no factory is installed and when the factory returns
  // null.
  if (!_backend) _backend = audio::CreateAudioBackend(audio::DefaultSoundDir());
  _isMusicOpen = ReadSwitch(S_PREF_MUSIC_OPEN);
  _isSoundOpen = ReadSwitch(S_PREF_SOUND_OPEN);
  // The callback captures `this`, so OnDestroy has to remove it under the same key before the
  // manager goes away.
  SPlayer::listener().OnRunningChange(this, [this] { ApplyGlobalPause(); });
  ApplyGlobalPause();
  ApplySoundToUIPackage();
}

void SAudioManager::OnDestroy() {
  SPlayer::listener().Remove(this);
  if (_backend) _backend->StopMusic();
  if (s_instance == this) s_instance = nullptr;
}

void SAudioManager::Update() {
  AdvanceLimits(EngineTime::deltaTime());
}

void SAudioManager::AdvanceLimits(float dt) {
  _limitSounds.Advance(dt);
  _uiLimitSounds.Advance(dt);
}

void SAudioManager::OnApplicationPause(bool paused) {
  // CanPlay reads this flag, so sounds requested while paused are dropped, not queued. Coming back
  // lifts the backend's pause only if SPlayer is running.
  _isPause = paused;
  // Away from the game (minimised, the focus elsewhere) nothing plays, the music included.
  if (_backend) _backend->SetGlobalPause(paused || !SPlayer::isRunning());
}

void SAudioManager::ApplyGlobalPause() {
  if (_isSoundOpen) _backend->SetGlobalPause(!SPlayer::isRunning());
}

void SAudioManager::ApplySoundToUIPackage() {
  if (UISoundSwitchHandler()) UISoundSwitchHandler()(_isSoundOpen);
}

// -- Switches ---------------------------------------------------------------------------------

void SAudioManager::SetMusicOpen(bool open) {
  // Setting the value it already has neither writes the store nor restarts the music.
  if (open == _isMusicOpen) return;
  _isMusicOpen = open;
  StoreSwitch(S_PREF_MUSIC_OPEN, open);
  if (open) {
    PlayMusic(_currentMusicClip);
  } else {
    StopMusic();
  }
}

void SAudioManager::SetSoundOpen(bool open) {
  if (open == _isSoundOpen) return;
  // Sounds already started are not stopped here; the flag takes effect at the next request.
  _isSoundOpen = open;
  StoreSwitch(S_PREF_SOUND_OPEN, open);
  ApplySoundToUIPackage();
}

// -- Music ------------------------------------------------------------------------------------

void SAudioManager::PlayMusic(const AudioClip* clip) {
  // Remembered before the switch is checked, so a clip requested while music is off starts when
  // SetMusicOpen(true) replays it. The pointer is kept, not a copy, so the clip must stay valid
  // that long.
  _currentMusicClip = clip;
  if (!_isMusicOpen || clip == nullptr) return;
  _backend->StopMusic();
  _backend->PlayMusic(*clip);
  _isMusicPlaying = true;
}

void SAudioManager::PlayMusic(std::string_view name) {
  const AudioClip* clip = Load(name);
  // A name that is not found leaves both the remembered clip and the playing music as they were.
  if (clip == nullptr) {
    log::Error("AudioManager->PlayMusic not found audio:" + std::string(name));
    return;
  }
  PlayMusic(clip);
}

void SAudioManager::StopMusic() {
  if (!_isMusicPlaying) return;
  _backend->StopMusic();
  _isMusicPlaying = false;
}

// -- Sounds -----------------------------------------------------------------------------------

const SAudioManager::AudioClip* SAudioManager::Load(std::string_view name) {
  return _backend->Load(name);
}

bool SAudioManager::CanPlay(const AudioClip* clip) const {
  return _isSoundOpen && clip != nullptr && !_isPause;
}

void SAudioManager::PlayOn(Player player, const AudioClip* clip) {
  if (!CanPlay(clip)) return;
  _backend->PlayOneShot(*clip, player == Player::UI ? audio::Channel::UI : audio::Channel::Game);
}

void SAudioManager::PlaySound(std::string_view name) {
  PlayOn(Player::Game, Load(name));
}
void SAudioManager::PlaySound(const AudioClip* clip) {
  PlayOn(Player::Game, clip);
}
void SAudioManager::PlayUISound(std::string_view name) {
  PlayOn(Player::UI, Load(name));
}
void SAudioManager::PlayUISound(const AudioClip* clip) {
  PlayOn(Player::UI, clip);
}

void SAudioManager::PlayLimited(Player player, const AudioClip* clip, std::string_view key,
                                float duration, int32_t limit) {
  if (!CanPlay(clip)) return;  // a request that cannot play does not count either
  // UI and game sounds count apart, so the same key can reach its limit in one and still play in
  // the other. With limit 2 and duration 0.5, three requests at once give two plays and a refusal;
  // 0.5 seconds later one more may play.
  RateLimiter& limiter = player == Player::UI ? _uiLimitSounds : _limitSounds;
  if (!limiter.Request(key, duration, limit)) return;
  PlayOn(player, clip);
}

void SAudioManager::PlayUISoundLimit(std::string_view name, float duration, int32_t limit) {
  const AudioClip* clip = Load(name);
  if (clip == nullptr) {
    log::Error("AudioManager->not found audio:" + std::string(name));
    return;
  }
  PlayLimited(Player::UI, clip, name, duration, limit);
}
void SAudioManager::PlayUISoundLimit(const AudioClip* clip, float duration, int32_t limit) {
  // The null check has to come before PlayLimited's own, because `clip->name` is read to build the
  // call.
  if (clip != nullptr) PlayLimited(Player::UI, clip, clip->name, duration, limit);
}
void SAudioManager::PlayUISoundLimit(const AudioClip* clip, std::string_view key, float duration,
                                     int32_t limit) {
  PlayLimited(Player::UI, clip, key, duration, limit);
}

void SAudioManager::PlaySoundLimit(std::string_view name, float duration, int32_t limit) {
  const AudioClip* clip = Load(name);
  if (clip == nullptr) {
    log::Error("AudioManager->not found audio:" + std::string(name));
    return;
  }
  PlayLimited(Player::Game, clip, name, duration, limit);
}
void SAudioManager::PlaySoundLimit(const AudioClip* clip, float duration, int32_t limit) {
  if (clip != nullptr) PlayLimited(Player::Game, clip, clip->name, duration, limit);
}
// A key chosen by the caller lets several clips share one limit, or one clip have several.
void SAudioManager::PlaySoundLimit(const AudioClip* clip, std::string_view key, float duration,
                                   int32_t limit) {
  PlayLimited(Player::Game, clip, key, duration, limit);
}

void SAudioManager::PlayFairyUISound(std::string_view url) {
  // "ui://Package/Item": the package's sound items ship among the app's sounds by item name.
  constexpr std::string_view kScheme = "ui://";
  if (url.starts_with(kScheme)) {
    url.remove_prefix(kScheme.size());
    const size_t slash = url.find('/');
    if (slash != std::string_view::npos) url.remove_prefix(slash + 1);
  }
  PlayUISound(url);
}

}  // namespace hd
