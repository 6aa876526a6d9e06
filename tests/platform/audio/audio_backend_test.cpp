// SPDX-License-Identifier: MIT
#include "platform/audio/audio_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/audio/sound_catalog.h"

namespace hd::audio {
namespace {

namespace fs = std::filesystem;

// Checks how sound names become files and how the silent and mixer backends play them. The fixture
// builds a throwaway sound folder, with one file in a subfolder and one outside as forbidden
// targets; a test writes index.json before constructing a SoundCatalog, since the constructor
// reads it. The remaining tests use the shipped sounds: they measure clip headers directly, then
// load and play clips through the backends. The fixture's files hold just "x", which suffices
// because resolving a name does not decode the file.
class SoundFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("hoopdrop_sound_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    dir = root / "sound";
    fs::remove_all(root);
    fs::create_directories(dir / "sub");
    Touch(dir / "click.wav");
    Touch(dir / "plain.ogg");
    Touch(dir / "sub" / "hidden.wav");
    Touch(dir.parent_path() / "outside.wav");
  }
  void TearDown() override { fs::remove_all(root); }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  void WriteIndex(const std::string& text) { std::ofstream(dir / "index.json") << text; }

  fs::path root;  // holds the sound folder and a file just outside it
  fs::path dir;
};

TEST_F(SoundFolder, ResolvesIndexedAndPlainNamesWithOrWithoutThePrefix) {
  WriteIndex(R"({"通用点击按钮音效": "click.wav", "gone": "missing.wav"})");
  SoundCatalog catalog(dir.string());
  EXPECT_EQ(catalog.Resolve("Sound/通用点击按钮音效"), (dir / "click.wav").string());
  EXPECT_EQ(catalog.Resolve("通用点击按钮音效"), (dir / "click.wav").string());
  // "plain" has no index entry, so the catalog falls back to a file of that name and finds the
  // .ogg extension itself.
  EXPECT_EQ(catalog.Resolve("Sound/plain"), (dir / "plain.ogg").string());
  EXPECT_FALSE(catalog.Resolve("gone"));  // indexed, but the file is missing
  EXPECT_FALSE(catalog.Resolve("nothing"));
}

TEST_F(SoundFolder, NoNameOrIndexEntryReachesOutsideTheFolder) {
  WriteIndex(R"({"up": "../outside.wav", "down": "sub/hidden.wav", "num": 5, "ok": "click.wav"})");
  testing::internal::CaptureStderr();
  SoundCatalog catalog(dir.string());
  testing::internal::GetCapturedStderr();
  // Of the four entries just "ok" is kept: two values contain a folder part and one is not a
  // string. They are dropped on loading, so their names fail below like unknown ones.
  EXPECT_EQ(catalog.indexSize(), 1u);
  for (const char* name : {"up", "down", "num", "../outside", "sub/hidden", "Sound/../outside", "",
                           "Sound/", "..", "a\\b", "a\nb"}) {
    EXPECT_FALSE(catalog.Resolve(name)) << name;
  }
  EXPECT_TRUE(catalog.Resolve("ok"));
}

TEST_F(SoundFolder, BrokenIndexKeepsThePlainLookup) {
  WriteIndex("{not json");
  // The constructor reports the broken index on stderr, so the capture has to surround it.
  testing::internal::CaptureStderr();
  SoundCatalog catalog(dir.string());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a JSON object"), std::string::npos) << err;
  EXPECT_EQ(catalog.indexSize(), 0u);
  EXPECT_TRUE(catalog.Resolve("click"));
}

/// Sample rate and length in seconds of a 16-bit mono PCM WAV as make_sounds.py writes it.
std::pair<uint32_t, double> WavRateAndSeconds(const fs::path& path) {
  // The rate sits at byte 24 and the data size at byte 40 of the 44-byte header. A mono 16-bit
  // sample takes 2 bytes, so 88200 bytes at 44100 Hz last 1 s. The header starts zeroed, so an
  // unreadable file gives rate 0 and the guard avoids dividing by it.
  std::ifstream in(path, std::ios::binary);
  char header[44] = {};
  in.read(header, sizeof header);
  auto u32 = [&](int at) {
    uint32_t v = 0;
    // WAV numbers are little-endian, so the loop starts with the highest byte, at + 3. The
    // unsigned cast keeps bytes of 0x80 and above from being sign-extended into the upper bits.
    for (int i = 3; i >= 0; --i)
      v = v << 8 | static_cast<unsigned char>(header[at + i]);
    return v;
  };
  const uint32_t rate = u32(24);
  const uint32_t bytes = u32(40);
  return {rate, rate > 0 ? bytes / 2.0 / rate : 0};
}

/// Sample rate and length of an Ogg Vorbis file: the rate from the identification header,
/// the length from the last page's granule position (samples).
std::pair<uint32_t, double> OggRateAndSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The packet starts with its type byte and "vorbis", 7 bytes, then a 4-byte version and a 1-byte
  // channel count, which puts the rate at offset 12. In a page header the granule position follows
  // "OggS", a version byte and a flag byte, at offset 6.
  const size_t id = data.find("\x01vorbis");
  const size_t last = data.rfind("OggS");
  // The rate occupies bytes 12 to 15 after `id` and the granule 6 to 13 after `last`, hence the 16
  // and 14. A truncated file returns zeros, which fail the caller's expectations instead of
  // reading past the end.
  if (id == std::string::npos || last == std::string::npos || id + 16 > data.size() ||
      last + 14 > data.size()) {
    return {0, 0};
  }
  uint32_t rate = 0;
  for (int i = 3; i >= 0; --i)
    rate = rate << 8 | static_cast<unsigned char>(data[id + 12 + i]);
  uint64_t granule = 0;
  for (int i = 7; i >= 0; --i)
    granule = granule << 8 | static_cast<unsigned char>(data[last + 6 + i]);
  return {rate, rate > 0 ? static_cast<double>(granule) / rate : 0};
}

TEST(ShippedSounds, EveryIndexedClipExistsAndIsSmall) {
  SoundCatalog catalog(DefaultSoundDir());
  ASSERT_GE(catalog.indexSize(), 15u);
  for (const auto& [name, file] : catalog.index()) {
    const auto path = catalog.Resolve(name);
    ASSERT_TRUE(path) << name;
    // Clips are short; the music loops are long enough not to be heard repeating.
    const bool music = name == "篮球BGM" || name == "篮球_狂热";
    // The limits are 4 MiB for the two music loops and 100 KiB for the other clips.
    EXPECT_LT(fs::file_size(*path), (music ? 4096u : 100u) * 1024) << name;
  }
  const auto main = catalog.Resolve("Sound/篮球BGM");
  ASSERT_TRUE(main);
  // The length test comes first because size() - 4 is unsigned and would wrap around for a shorter
  // path.
  const auto [rate, seconds] = main->size() > 4 && main->substr(main->size() - 4) == ".ogg"
                                   ? OggRateAndSeconds(*main)
                                   : WavRateAndSeconds(*main);
  EXPECT_EQ(rate, 44100u);
  EXPECT_GE(seconds, 30.0);
  // The names the game asks for.
  for (const char* name :
       {"Sound/通用点击按钮音效", "Sound/看视频按钮音效", "Sound/花钱按钮音效",
        "Sound/获得奖励音效", "Sound/reward_gold_fly_tick", "Sound/reward_gold_show",
        "Sound/老虎机启动音效", "Sound/老虎机转动音效", "Sound/篮球BGM", "Sound/篮球_狂热",
        "Sound/篮球射出", "Sound/火球发射", "Sound/进网", "Sound/小球碰撞", "Sound/火焰点亮"}) {
    EXPECT_TRUE(catalog.Resolve(name)) << name;
  }
}

TEST(AudioBackend, DummyDriverGetsTheRecordingSilentBackend) {
  // The test main sets SDL_AUDIODRIVER=dummy.
  auto backend = CreateAudioBackend(DefaultSoundDir());
  EXPECT_EQ(backend->name(), "silent");
  auto* silent = dynamic_cast<SilentAudioBackend*>(backend.get());
  ASSERT_NE(silent, nullptr);
  const AudioClip* click = backend->Load("Sound/通用点击按钮音效");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(backend->Load("通用点击按钮音效"), click);  // cached, one clip per name
  EXPECT_EQ(backend->Load("Sound/no_such_sound"), nullptr);
  // A global pause holds for the Game channel but not for UI, so of the two requests below just
  // the second is recorded as made while paused.
  backend->SetGlobalPause(true);
  backend->PlayOneShot(*click, Channel::UI);
  backend->PlayOneShot(*click, Channel::Game);
  ASSERT_EQ(silent->played().size(), 2u);
  EXPECT_FALSE(silent->played()[0].whilePaused);
  EXPECT_TRUE(silent->played()[1].whilePaused);
}

// Hours of headless play request hundreds of thousands of sounds: the record keeps the latest
// ones in a buffer that never grows, and still counts them all.
TEST(AudioBackend, SilentHistoryIsBoundedAndKeepsTheLatest) {
  SilentAudioBackend silent;
  silent.AddClip("a");
  silent.AddClip("b");
  const AudioClip* a = silent.Load("a");
  const AudioClip* b = silent.Load("b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Three full histories and five more make the record overflow well before the capacity is read.
  // The last of these requests is the one "b" on the Game channel.
  const size_t total = SilentAudioBackend::kHistory * 3 + 5;
  for (size_t i = 0; i < total; ++i)
    silent.PlayOneShot(i + 1 == total ? *b : *a, Channel::Game);
  const size_t capacity = silent.played().capacity();
  for (size_t i = 0; i < SilentAudioBackend::kHistory; ++i)
    silent.PlayOneShot(*a, Channel::UI);
  // With the loop above this makes kHistory + 1 requests on UI, one more than the record holds.
  // That pushes out every Game entry and the first UI one, leaving "a" on UI at the front and this
  // "b" at the back.
  silent.PlayOneShot(*b, Channel::UI);
  EXPECT_EQ(silent.played().size(), SilentAudioBackend::kHistory);
  EXPECT_EQ(silent.played().capacity(), capacity) << "the record never reallocates";
  EXPECT_EQ(silent.playedCount(), static_cast<int64_t>(total + SilentAudioBackend::kHistory + 1));
  EXPECT_EQ(silent.played().back().clip, "b");
  EXPECT_EQ(silent.played().front().clip, "a");
  EXPECT_EQ(silent.played().front().channel, Channel::UI) << "the oldest kept is a recent one";
  silent.ClearPlayed();
  EXPECT_TRUE(silent.played().empty());
  EXPECT_EQ(silent.playedCount(), 0);
}

TEST(AudioBackend, MixerDecodesEveryShippedClipAndPlaysOnItsChannels) {
  // Open returns null when no audio device can be opened, and the test is then skipped, not
  // failed.
  auto mixer = MixerAudioBackend::Open(DefaultSoundDir());
  if (!mixer) GTEST_SKIP() << "no SDL audio driver at all on this machine";
  SoundCatalog catalog(DefaultSoundDir());
  for (const auto& [name, file] : catalog.index()) {
    EXPECT_NE(mixer->Load(name), nullptr) << name << " (" << file << ")";
  }
  const AudioClip* music = mixer->Load("Sound/篮球BGM");
  const AudioClip* tick = mixer->Load("Sound/reward_gold_fly_tick");
  ASSERT_TRUE(music && tick);
  mixer->PlayMusic(*music);
  EXPECT_TRUE(mixer->isMusicPlaying());
  mixer->PlayOneShot(*tick, Channel::UI);
  mixer->PlayOneShot(*tick, Channel::Game);
  // The counts are read right after the requests, while the short clip is still sounding; one per
  // group shows the channels are kept apart.
  EXPECT_EQ(mixer->playingCount(Channel::UI), 1);
  EXPECT_EQ(mixer->playingCount(Channel::Game), 1);
  // More requests than channels steal the oldest instead of failing.
  for (int i = 0; i < 3 * MixerAudioBackend::kChannelsPerGroup; ++i) {
    mixer->PlayOneShot(*tick, Channel::UI);
  }
  EXPECT_EQ(mixer->playingCount(Channel::UI), MixerAudioBackend::kChannelsPerGroup);
  mixer->StopMusic();
  EXPECT_FALSE(mixer->isMusicPlaying());
}

}  // namespace
}  // namespace hd::audio
