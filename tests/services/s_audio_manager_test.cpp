// SPDX-License-Identifier: MIT
#include "services/s_audio_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/silent_audio_backend.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "support/test_root.h"

namespace hd {
namespace {

using audio::Channel;
using audio::SilentAudioBackend;

// A root (for the running switch), a fresh store and a manager on the silent backend over the
// shipped sounds, so names resolve as in the game.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Reset();
    log::SetSink([this](log::Level level, std::string_view m) {
      if (level == log::Level::Error) errors.emplace_back(m);
    });
  }
  // All three hooks are static and may capture the fixture or a test's locals, so none may stay
  // installed after the test.
  void TearDown() override {
    log::SetSink({});
    SAudioManager::SetBackendFactory({});
    SAudioManager::SetUISoundSwitchHandler({});
  }

  // The factory has to be in place before AddComponent, because the manager creates its backend
  // while it is being added. Starting on demand, not in SetUp, leaves a test room to store
  // switches or install handlers first.
  SAudioManager& Start() {
    SAudioManager::SetBackendFactory([this] {
      auto backend = std::make_unique<SilentAudioBackend>(audio::DefaultSoundDir());
      // Borrowed: the manager owns the backend, so the pointer is good only while the holder
      // lives.
      silent = backend.get();
      return backend;
    });
    return *holder.AddComponent<SAudioManager>();
  }

  // Filters the backend's log by channel and keeps the order of playing. Names are those of the
  // clips, without the folder: "Sound/进网" is listed as "进网".
  std::vector<std::string> Played(Channel channel) const {
    std::vector<std::string> names;
    for (const auto& p : silent->played()) {
      if (p.channel == channel) names.emplace_back(p.clip);
    }
    return names;
  }

  // Declared before the holder so that it is destroyed after it: the manager is still attached to
  // a living root when it goes.
  testing::TestRoot root;
  GameObject holder{"[GPlayer]"};
  SilentAudioBackend* silent = nullptr;
  std::vector<std::string> errors;
};

struct SwitchCase {
  std::optional<int32_t> stored;
  bool on;
};

TEST_F(AudioManagerTest, SwitchesAreOnExactlyWhenStoredAsOne) {
  // 2 and -1 read as off, so the stored number is compared with 1, not tested for being non-zero.
  // A missing entry counts as on.
  const SwitchCase cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    Prefs::Reset();
    if (c.stored) {
      Prefs::Store().SetInt(SAudioManager::S_PREF_MUSIC_OPEN, *c.stored);
      Prefs::Store().SetInt(SAudioManager::S_PREF_SOUND_OPEN, *c.stored);
    }
    // A new manager for each case, since the switches are read from the store when it starts.
    GameObject object("audio");
    SAudioManager::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    auto* manager = object.AddComponent<SAudioManager>();
    // The -99 only labels the unset case in a failure message.
    EXPECT_EQ(manager->isMusicOpen(), c.on) << c.stored.value_or(-99);
    EXPECT_EQ(manager->isSoundOpen(), c.on) << c.stored.value_or(-99);
  }
}

TEST_F(AudioManagerTest, ChangingASwitchStoresIt) {
  SAudioManager& audio = Start();
  EXPECT_EQ(SAudioManager::instance(), &audio);
  audio.SetSoundOpen(false);
  audio.SetMusicOpen(false);
  // The default of -1 tells a stored 0 from a value that was never written.
  EXPECT_EQ(Prefs::Store().GetInt(SAudioManager::S_PREF_SOUND_OPEN, -1), 0);
  EXPECT_EQ(Prefs::Store().GetInt(SAudioManager::S_PREF_MUSIC_OPEN, -1), 0);
  audio.SetSoundOpen(true);
  EXPECT_EQ(Prefs::Store().GetInt(SAudioManager::S_PREF_SOUND_OPEN, -1), 1);
}

TEST_F(AudioManagerTest, MusicOffAndOnRestartsTheLastMusic) {
  SAudioManager& audio = Start();
  audio.PlayMusic("Sound/篮球BGM");
  EXPECT_EQ(silent->currentMusic(), "篮球BGM");
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.SetMusicOpen(false);
  EXPECT_FALSE(silent->isMusicPlaying());
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.PlayMusic("Sound/篮球_狂热");  // asked for while off: remembered, not played
  EXPECT_FALSE(silent->isMusicPlaying());
  audio.SetMusicOpen(true);
  EXPECT_EQ(silent->currentMusic(), "篮球_狂热");
  // Two starts: the first request and the restart. The request made while music was off only
  // replaced the remembered name.
  EXPECT_EQ(silent->musicStarts(), 2);
  // An unknown name is reported and leaves the running music alone.
  audio.PlayMusic("Sound/no_such_music");
  EXPECT_THAT(errors, ::testing::ElementsAre(
                          "AudioManager->PlayMusic not found audio:Sound/no_such_music"));
  EXPECT_EQ(silent->currentMusic(), "篮球_狂热");
}

TEST_F(AudioManagerTest, ThreeLimitedRequestsInOneFramePlayOnce) {
  SAudioManager& audio = Start();
  // The first request uses up the limit of 1, so the other two are refused.
  for (int i = 0; i < 3; ++i)
    audio.PlayUISoundLimit("Sound/老虎机转动音效", 0.15f, 1);
  EXPECT_EQ(Played(Channel::UI).size(), 1u);
  audio.AdvanceLimits(0.1f);
  audio.PlayUISoundLimit("Sound/老虎机转动音效", 0.15f, 1);
  EXPECT_EQ(Played(Channel::UI).size(), 1u);  // the window is not over yet
  // 0.1 + 0.05 reaches the window of 0.15, so the place is free again: the next request plays, the
  // one after it is refused and the total is 2.
  audio.AdvanceLimits(0.05f);
  audio.PlayUISoundLimit("Sound/老虎机转动音效", 0.15f, 1);
  audio.PlayUISoundLimit("Sound/老虎机转动音效", 0.15f, 1);
  EXPECT_EQ(Played(Channel::UI).size(), 2u);
  // Game sounds keep their own windows, keyed by the clip's name in the clip form.
  const audio::AudioClip* clip = audio.backend().Load("Sound/老虎机转动音效");
  audio.PlaySoundLimit(clip, 0.15f, 1);
  audio.PlaySoundLimit(clip, 0.15f, 1);
  EXPECT_EQ(Played(Channel::Game).size(), 1u);
  // The clip form files its window under the bare clip name, the name form under the full name as
  // requested, folder included. A lookup must use the matching form.
  ASSERT_NE(audio.limitSounds().Find("老虎机转动音效"), nullptr);
  EXPECT_NE(audio.uiLimitSounds().Find("Sound/老虎机转动音效"), nullptr);
}

TEST_F(AudioManagerTest, WithSoundOffLimitedRequestsNeitherPlayNorCount) {
  SAudioManager& audio = Start();
  audio.SetSoundOpen(false);
  audio.PlayUISoundLimit("Sound/reward_gold_fly_tick", 0.05f, 1);
  audio.PlaySoundLimit("Sound/reward_gold_fly_tick", 0.05f, 1);
  audio.PlayUISound("Sound/通用点击按钮音效");
  EXPECT_TRUE(silent->played().empty());
  // Refused requests do not even create an entry, so the first request after switching on finds a
  // free window and plays.
  EXPECT_EQ(audio.uiLimitSounds().size(), 0u);
  EXPECT_EQ(audio.limitSounds().size(), 0u);
  audio.SetSoundOpen(true);
  audio.PlayUISoundLimit("Sound/reward_gold_fly_tick", 0.05f, 1);
  EXPECT_EQ(Played(Channel::UI).size(), 1u);
}

TEST_F(AudioManagerTest, MissingSoundsAreSilentAndTheLimitedNameFormSaysSo) {
  SAudioManager& audio = Start();
  audio.PlaySound("Sound/nothing_here");
  audio.PlayUISound("nothing_here");
  // Checked before the limited call, so the one error found later can only come from that call.
  EXPECT_TRUE(errors.empty());
  audio.PlayUISoundLimit("Sound/nothing_here", 1, 1);
  EXPECT_THAT(errors, ::testing::ElementsAre("AudioManager->not found audio:Sound/nothing_here"));
  EXPECT_TRUE(silent->played().empty());
}

TEST_F(AudioManagerTest, PausedGameHoldsGameSoundsButNotMusicOrUISounds) {
  SAudioManager& audio = Start();
  audio.PlayMusic("篮球BGM");
  SPlayer::SetRunning(false);  // a dialog opened
  EXPECT_TRUE(silent->globalPaused());
  EXPECT_TRUE(silent->isMusicPlaying());
  audio.PlaySound("进网");
  audio.PlayUISound("通用点击按钮音效");
  // The log holds the music, the game sound and the UI sound, in that order. A game sound asked
  // for during the pause is recorded and marked as held, not dropped.
  ASSERT_EQ(silent->played().size(), 3u);
  EXPECT_TRUE(silent->played()[1].whilePaused);
  EXPECT_FALSE(silent->played()[2].whilePaused);
  SPlayer::SetRunning(true);
  EXPECT_FALSE(silent->globalPaused());

  // With sound off the running switch leaves the global pause alone.
  audio.SetSoundOpen(false);
  SPlayer::SetRunning(false);
  EXPECT_FALSE(silent->globalPaused());
}

TEST_F(AudioManagerTest, NothingPlaysWhileTheAppIsInTheBackground) {
  SAudioManager& audio = Start();
  audio.OnApplicationPause(true);
  audio.PlaySound("进网");
  audio.PlayUISoundLimit("Sound/进网", 1, 1);
  EXPECT_TRUE(silent->played().empty());
  audio.OnApplicationPause(false);
  audio.PlaySound("进网");
  // One, not three: requests made in the background are dropped, not kept for the return.
  EXPECT_EQ(silent->played().size(), 1u);
}

TEST_F(AudioManagerTest, PackageSoundsAndTheUIPackageSwitch) {
  std::vector<bool> uiSwitch;
  // Installed before Start because the manager announces the switch as soon as it starts; that is
  // the leading true in the list below.
  SAudioManager::SetUISoundSwitchHandler([&](bool on) { uiSwitch.push_back(on); });
  SAudioManager& audio = Start();
  // The clip is found by the last part of the package url.
  audio.PlayFairyUISound("ui://SkinChip/抽卡");
  EXPECT_THAT(Played(Channel::UI), ::testing::ElementsAre("抽卡"));
  audio.SetSoundOpen(false);
  EXPECT_THAT(uiSwitch, ::testing::ElementsAre(true, false));
}

TEST_F(AudioManagerTest, DestroyedManagerLeavesNoInstanceOrListener) {
  {
    GameObject object("audio");
    SAudioManager::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    object.AddComponent<SAudioManager>();
    EXPECT_NE(SAudioManager::instance(), nullptr);
  }
  EXPECT_EQ(SAudioManager::instance(), nullptr);
  SPlayer::SetRunning(false);  // would reach a dead manager if it were still subscribed
  SPlayer::SetRunning(true);
}

}  // namespace
}  // namespace hd
