/*
 * Chooses the audio backend at start-up. The two reasons to stay silent are checked first, so no
 * device is opened in those cases; then the mixer is tried, and the silent backend catches its
 * failure. The caller therefore gets a backend in each case.
 */
#include "platform/audio/audio_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/assets.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/log.h"

namespace hd::audio {

std::string DefaultSoundDir() {
  const std::filesystem::path& root = Assets::Root();
  // Joining an empty root would give the relative path "sound", which depends on the working
  // directory.
  return root.empty() ? std::string() : (root / "sound").string();
}

std::unique_ptr<IAudioBackend> CreateAudioBackend(const std::string& soundDir, bool forceSilent) {
  if (forceSilent) {
    log::Info("audio: muted by request; using the silent backend");
    return std::make_unique<SilentAudioBackend>(soundDir);
  }
  // The dummy driver opens fine but plays into nothing: record instead, so headless runs
  // can report what would have been heard.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::string_view(driver) == "dummy") {
    log::Info("audio: SDL_AUDIODRIVER=dummy; using the silent backend");
    return std::make_unique<SilentAudioBackend>(soundDir);
  }
  if (auto mixer = MixerAudioBackend::Open(soundDir)) {
    // The driver name can be null, and a std::string must not be built from null.
    log::Info(std::string("audio: SDL_mixer on driver ") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return mixer;
  }
  log::Warn("audio: carrying on muted with the silent backend");
  return std::make_unique<SilentAudioBackend>(soundDir);
}

}  // namespace hd::audio
