// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace hd::audio {

/// A loaded sound. Owned and cached by the backend that loaded it; valid for the backend's
/// whole life, so callers may keep the pointer.
struct AudioClip {
  /// The name it was asked for, without the "Sound/" prefix ("进网").
  std::string name;
};

/// Where a clip plays. Game sounds pause with the global audio pause; music and UI sounds
/// keep playing through it (a dialog pauses the game, not its own buttons' sounds).
enum class Channel { Music, Game, UI };

/// The engine's audio: clips loaded by name, one looping music player and one-shot players
/// for game and UI sounds. Main thread only.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  /// "sdl-mixer" or "silent", for logs.
  virtual std::string_view name() const = 0;
  /// The clip for a sound name ("Sound/进网" or "进网"); loaded once, then cached.
  /// nullptr when there is no such sound (a missing sound is silent, callers log).
  virtual const AudioClip* Load(std::string_view name) = 0;

  /// Stops the current music and loops `clip` from its start.
  virtual void PlayMusic(const AudioClip& clip) = 0;
  virtual void StopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;

  /// Plays `clip` once on the Game or UI channel, alongside what is already playing there.
  virtual void PlayOneShot(const AudioClip& clip, Channel channel) = 0;
  /// The global audio pause: holds game sounds where they are, leaves music and UI sounds.
  virtual void SetGlobalPause(bool paused) = 0;
  virtual bool globalPaused() const = 0;
  /// Volume of a channel, 0 .. 1.
  virtual void SetVolume(Channel channel, float volume) = 0;
};

/// Opens the SDL2_mixer backend over the sounds in `soundDir` (the folder with index.json).
/// Falls back to the silent backend, with a log line saying why, when the audio driver is
/// "dummy" (headless runs, CI), `forceSilent` is set, or no audio device can be opened.
std::unique_ptr<IAudioBackend> CreateAudioBackend(const std::string& soundDir,
                                                  bool forceSilent = false);

/// The "sound" folder of the assets root (Assets::Root).
std::string DefaultSoundDir();

}  // namespace hd::audio
