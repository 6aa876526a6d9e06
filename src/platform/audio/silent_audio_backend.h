// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_catalog.h"

namespace hd::audio {

/// The backend without a sound device: clips resolve exactly as on the real backend (a name
/// without a file is missing here too), nothing is heard, and every request is recorded so
/// tests and headless runs can see what would have played.
class SilentAudioBackend final : public IAudioBackend {
 public:
  struct Played {
    Channel channel;
    std::string clip;
    bool whilePaused;  // a game sound requested during the global pause
  };

  /// Sounds resolve through the catalogue of `soundDir`.
  explicit SilentAudioBackend(std::string soundDir);
  /// No folder: only names added with AddClip exist.
  SilentAudioBackend();

  /// Makes `name` loadable without a file.
  void AddClip(std::string_view name);

  std::string_view name() const override { return "silent"; }
  const AudioClip* Load(std::string_view name) override;
  void PlayMusic(const AudioClip& clip) override;
  void StopMusic() override;
  bool isMusicPlaying() const override { return _musicPlaying; }
  void PlayOneShot(const AudioClip& clip, Channel channel) override;
  void SetGlobalPause(bool paused) override { _paused = paused; }
  bool globalPaused() const override { return _paused; }
  void SetVolume(Channel channel, float volume) override;

  /// Every one-shot and every music start, oldest first (music as Channel::Music).
  const std::vector<Played>& played() const { return _played; }
  void ClearPlayed() { _played.clear(); }
  /// The music that is looping now; empty when none.
  const std::string& currentMusic() const { return _music; }
  int musicStarts() const { return _musicStarts; }
  float volume(Channel channel) const { return _volume[static_cast<int>(channel)]; }

 private:
  std::unique_ptr<SoundCatalog> _catalog;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  std::vector<Played> _played;
  std::string _music;
  bool _musicPlaying = false;
  bool _paused = false;
  int _musicStarts = 0;
  float _volume[3] = {1, 1, 1};
};

}  // namespace hd::audio
