// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_catalog.h"

struct Mix_Chunk;

namespace hd::audio {

/// SDL2_mixer over the sound folder. Every clip is decoded once into memory (the clips are
/// small); music loops on a channel of its own, game and UI sounds take a free channel of
/// their group, or the group's oldest one when all are busy.
class MixerAudioBackend final : public IAudioBackend {
 public:
  /// Opens the audio device; nullptr (with the reason logged) when that fails.
  static std::unique_ptr<MixerAudioBackend> Open(std::string soundDir);
  ~MixerAudioBackend() override;

  std::string_view name() const override { return "sdl-mixer"; }
  const AudioClip* Load(std::string_view name) override;
  void PlayMusic(const AudioClip& clip) override;
  void StopMusic() override;
  bool isMusicPlaying() const override;
  void PlayOneShot(const AudioClip& clip, Channel channel) override;
  void SetGlobalPause(bool paused) override;
  bool globalPaused() const override { return _paused; }
  void SetVolume(Channel channel, float volume) override;

  /// Channels of a group now playing (tests).
  int playingCount(Channel channel) const;

  static constexpr int kChannelsPerGroup = 8;

 private:
  struct Clip {
    AudioClip clip;
    Mix_Chunk* chunk = nullptr;
  };

  explicit MixerAudioBackend(std::string soundDir);

  SoundCatalog _catalog;
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> _clips;
  bool _paused = false;
};

}  // namespace hd::audio
