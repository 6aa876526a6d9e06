// SPDX-License-Identifier: MIT
#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log.h"

namespace hd::audio {
namespace {

// Channel layout: 0 .. 7 game sounds, 8 .. 15 UI sounds, 16 music.
constexpr int kGameGroup = 1;
constexpr int kUiGroup = 2;
constexpr int kFirstGame = 0;
constexpr int kFirstUi = MixerAudioBackend::kChannelsPerGroup;
constexpr int kMusicChannel = 2 * MixerAudioBackend::kChannelsPerGroup;
// Music sits above both groups, so its index plus one is the total: 2 * 8 + 1 = 17.
constexpr int kChannelCount = kMusicChannel + 1;

// Music would land in the game group here; PlayOneShot turns it away before asking.
int GroupOf(Channel channel) {
  return channel == Channel::UI ? kUiGroup : kGameGroup;
}

}  // namespace

MixerAudioBackend::MixerAudioBackend(std::string soundDir) : _catalog(std::move(soundDir)) {}

// Each step needs the one before it: SDL audio, then the device, then the channels. A failure
// undoes what was already started, so the caller can go on with another backend.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string soundDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn(std::string("audio: SDL audio unavailable: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warn(std::string("audio: no audio device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannelCount);
  // The range is inclusive, hence the - 1: channels 0 to 7 here, 8 to 15 for the UI group.
  Mix_GroupChannels(kFirstGame, kFirstGame + kChannelsPerGroup - 1, kGameGroup);
  Mix_GroupChannels(kFirstUi, kFirstUi + kChannelsPerGroup - 1, kUiGroup);
  Mix_ReserveChannels(kChannelCount);  // nothing is placed on a channel we did not choose
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(soundDir)));
}

// Playback stops before the chunks are freed, since the mixer reads from them while they play, and
// the chunks are freed while the device is still open.
MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : _clips)
    Mix_FreeChunk(clip->chunk);
  _clips.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The prefix is stripped first so that "Sound/x" and "x" share one cache entry. Failures are not
// cached: a missing name goes to the disk again on each call.
const AudioClip* MixerAudioBackend::Load(std::string_view name) {
  name = SoundCatalog::StripPrefix(name);
  if (auto it = _clips.find(name); it != _clips.end()) return &it->second->clip;
  const auto path = _catalog.Resolve(name);
  if (!path) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
  if (!chunk) {
    log::Error("audio: cannot decode " + *path + ": " + Mix_GetError());
    return nullptr;
  }
  auto clip = std::make_unique<Clip>();
  clip->clip.name = std::string(name);
  clip->chunk = chunk;
  // The clip lives on the heap, so this pointer survives the move into the map and later
  // insertions.
  const AudioClip* raw = &clip->clip;
  _clips.emplace(std::string(name), std::move(clip));
  return raw;
}

// The chunk is looked up by the clip's name, so a clip whose name was not loaded here is ignored
// and the current music goes on. The -1 loops without end.
void MixerAudioBackend::PlayMusic(const AudioClip& clip) {
  auto it = _clips.find(clip.name);
  if (it == _clips.end()) return;
  Mix_HaltChannel(kMusicChannel);
  if (Mix_PlayChannel(kMusicChannel, it->second->chunk, -1) < 0) {
    log::Error("audio: cannot play music " + clip.name + ": " + Mix_GetError());
  }
}

void MixerAudioBackend::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
}

bool MixerAudioBackend::isMusicPlaying() const {
  return Mix_Playing(kMusicChannel) != 0;
}

void MixerAudioBackend::PlayOneShot(const AudioClip& clip, Channel channel) {
  if (channel == Channel::Music) return;
  auto it = _clips.find(clip.name);
  if (it == _clips.end()) return;
  const int group = GroupOf(channel);
  int target = Mix_GroupAvailable(group);
  // With all eight channels busy, the sound that started first is cut off to make room. Paused
  // channels count as busy, so during a pause a ninth game sound replaces a held one.
  if (target < 0) target = Mix_GroupOldest(group);
  if (target < 0) return;
  if (Mix_PlayChannel(target, it->second->chunk, 0) < 0) {
    log::Error("audio: cannot play " + clip.name + ": " + Mix_GetError());
    return;
  }
  // A newly started channel is not paused, so a game sound requested during the pause is held here
  // until SetGlobalPause(false) resumes it.
  if (group == kGameGroup && _paused) Mix_Pause(target);
}

void MixerAudioBackend::SetGlobalPause(bool paused) {
  _paused = paused;
  for (int c = kFirstGame; c < kFirstGame + kChannelsPerGroup; ++c) {
    if (paused) {
      Mix_Pause(c);
    } else {
      Mix_Resume(c);
    }
  }
}

void MixerAudioBackend::SetVolume(Channel channel, float volume) {
  // Fractions are cut off: with a maximum of 128, 0.5 gives 64 and 0.3 gives 38. The volume
  // belongs to the channel, so it also applies to sounds started later.
  const int v = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
  switch (channel) {
    case Channel::Music:
      Mix_Volume(kMusicChannel, v);
      break;
    case Channel::Game:
      for (int c = kFirstGame; c < kFirstGame + kChannelsPerGroup; ++c)
        Mix_Volume(c, v);
      break;
    case Channel::UI:
      for (int c = kFirstUi; c < kFirstUi + kChannelsPerGroup; ++c)
        Mix_Volume(c, v);
      break;
  }
}

// Mix_Playing ignores pausing, so game sounds held by the global pause are counted as well.
int MixerAudioBackend::playingCount(Channel channel) const {
  if (channel == Channel::Music) return Mix_Playing(kMusicChannel);
  const int first = channel == Channel::UI ? kFirstUi : kFirstGame;
  int count = 0;
  for (int c = first; c < first + kChannelsPerGroup; ++c)
    count += Mix_Playing(c) ? 1 : 0;
  return count;
}

}  // namespace hd::audio
