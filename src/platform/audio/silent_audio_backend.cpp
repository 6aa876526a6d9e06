// SPDX-License-Identifier: MIT
#include "platform/audio/silent_audio_backend.h"

#include <algorithm>

namespace hd::audio {

SilentAudioBackend::SilentAudioBackend(std::string soundDir)
    : _catalog(std::make_unique<SoundCatalog>(std::move(soundDir))) {
  _played.reserve(kHistory);
}

// _catalog stays null here, which is why Load tests it before resolving a name.
SilentAudioBackend::SilentAudioBackend() {
  _played.reserve(kHistory);
}

void SilentAudioBackend::AddClip(std::string_view name) {
  name = SoundCatalog::StripPrefix(name);
  // Adding a name again keeps the first clip, so pointers already handed out stay valid.
  if (_clips.find(name) == _clips.end()) {
    _clips.emplace(std::string(name), std::make_unique<AudioClip>(AudioClip{std::string(name)}));
  }
}

const AudioClip* SilentAudioBackend::Load(std::string_view name) {
  name = SoundCatalog::StripPrefix(name);
  if (auto it = _clips.find(name); it != _clips.end()) return it->second.get();
  if (!_catalog || !_catalog->Resolve(name)) return nullptr;
  auto clip = std::make_unique<AudioClip>(AudioClip{std::string(name)});
  const AudioClip* raw = clip.get();
  _clips.emplace(std::string(name), std::move(clip));
  return raw;
}

void SilentAudioBackend::PlayMusic(const AudioClip& clip) {
  _music = clip.name;
  _musicPlaying = true;
  ++_musicStarts;
  // The record views clip.name without copying it, so the clip must be one this backend owns, not
  // a temporary.
  Record({Channel::Music, clip.name, false});
}

void SilentAudioBackend::StopMusic() {
  _music.clear();
  _musicPlaying = false;
}

void SilentAudioBackend::PlayOneShot(const AudioClip& clip, Channel channel) {
  // Only game sounds are marked as paused, since UI sounds play through the global pause.
  Record({channel, clip.name, channel == Channel::Game && _paused});
}

// After 257 requests the first one is gone: played() holds 256 entries while the count says 257.
void SilentAudioBackend::Record(Played played) {
  ++_playedCount;
  // Dropping the oldest moves kHistory small entries: cheap at the rate sounds play, and the
  // buffer never reallocates.
  if (_played.size() == kHistory) _played.erase(_played.begin());
  _played.push_back(played);
}

void SilentAudioBackend::SetVolume(Channel channel, float volume) {
  // The enum value is the index: Music 0, Game 1, UI 2. Another channel would need a larger
  // _volume.
  _volume[static_cast<int>(channel)] = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace hd::audio
