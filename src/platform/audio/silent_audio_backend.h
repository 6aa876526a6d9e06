// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_catalog.h"

namespace hd::audio {

/// The backend without a sound device: clips resolve exactly as on the real backend (a name
/// without a file is missing here too), nothing is heard, and the latest requests are recorded
/// so tests and headless runs can see what would have played. The record keeps the last
/// kHistory requests and a total count: a headless run of hours plays hundreds of thousands of
/// sounds, and its memory must not grow with them. Recording allocates nothing after the
/// first kHistory requests.
class SilentAudioBackend final : public IAudioBackend {
 public:
  /// How many of the latest requests played() keeps.
  static constexpr size_t kHistory = 256;

  struct Played {
    Channel channel;
    std::string_view clip;  // the name of a clip this backend loaded (lives as long as it)
    bool whilePaused;       // a game sound requested during the global pause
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

  /// The latest one-shots and music starts (at most kHistory), oldest first (music as
  /// Channel::Music).
  const std::vector<Played>& played() const { return _played; }
  /// Every one-shot and music start since construction or ClearPlayed.
  int64_t playedCount() const { return _playedCount; }
  void ClearPlayed() {
    _played.clear();
    _playedCount = 0;
  }
  /// The music that is looping now; empty when none.
  const std::string& currentMusic() const { return _music; }
  int musicStarts() const { return _musicStarts; }
  float volume(Channel channel) const { return _volume[static_cast<int>(channel)]; }

 private:
  std::unique_ptr<SoundCatalog> _catalog;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  void Record(Played played);

  std::vector<Played> _played;
  int64_t _playedCount = 0;
  std::string _music;
  bool _musicPlaying = false;
  bool _paused = false;
  int _musicStarts = 0;
  float _volume[3] = {1, 1, 1};
};

}  // namespace hd::audio
