// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/screenshot.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

struct GameRun {
  int exitCode = -1;
  std::string out;
};

/// Runs the game binary with `env` in front (environment changes) and collects stdout.
GameRun RunGame(const std::string& env, const std::string& args) {
  const std::string command = env + " '" HOOPDROP_BINARY "' " + args + " 2>/dev/null";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buf;
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string LastLine(const std::string& text) {
  const size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class WindowSessionTest : public ::testing::Test {
 protected:
  std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }
  testing::TempDir dir;
};

TEST_F(WindowSessionTest, ScriptedRunWritesTheLastFrameAndTheHeadlessSummary) {
  const std::string png = (dir / "shot.png").string();
  const GameRun run =
      RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
              "--frames 4 --screenshot '" + png + "' --tap 270,480@1 --seed 7 --json " + Data());
  if (run.exitCode == 3) GTEST_SKIP() << "no OpenGL context here: " << run.out;
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("screenshot written to"), std::string::npos) << run.out;
  const auto summary = nlohmann::json::parse(LastLine(run.out), nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["frames"], 4);
  EXPECT_EQ(summary["seed"], 7);
  // The same fields as a headless run's summary.
  const GameRun headless =
      RunGame("SDL_AUDIODRIVER=dummy", "--headless --frames 4 --seed 7 --json " + Data());
  ASSERT_EQ(headless.exitCode, 0);
  const auto expected = nlohmann::json::parse(LastLine(headless.out), nullptr, false);
  ASSERT_TRUE(expected.is_object()) << headless.out;
  for (const auto& [key, value] : expected.items())
    EXPECT_TRUE(summary.contains(key)) << key;
  EXPECT_EQ(summary.size(), expected.size());

  const PixelImage img = LoadPng(png);
  EXPECT_EQ(img.width, 540);
  EXPECT_EQ(img.height, 960);
  EXPECT_GT(CountDistinctColors(img), 200u) << "the frame looks blank";
}

TEST_F(WindowSessionTest, AutoplayInTheWindowPlaysTheSameGameAsHeadless) {
  // The window's autoplay taps the HUD's shoot area through mouse events; the headless one
  // through the UI tree's touch handling. Same seed, same start, same frames: the same throws
  // and pay-outs. (Without the money switch: the bot would spend these seconds on the redeem
  // introduction.)
  const std::string args =
      "--frames 600 --autoplay --seed 11 --start-time 1750000000 --json --hide-real-money ";
  const GameRun window = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                                 args + "--data-dir '" + (dir / "w").string() + "'");
  if (window.exitCode == 3) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_EQ(window.exitCode, 0) << window.out;
  const GameRun headless = RunGame(
      "SDL_AUDIODRIVER=dummy", "--headless " + args + "--data-dir '" + (dir / "h").string() + "'");
  ASSERT_EQ(headless.exitCode, 0) << headless.out;
  const auto w = nlohmann::json::parse(LastLine(window.out), nullptr, false);
  const auto h = nlohmann::json::parse(LastLine(headless.out), nullptr, false);
  ASSERT_TRUE(w.is_object()) << window.out;
  ASSERT_TRUE(h.is_object()) << headless.out;
  EXPECT_GT(h["throws"].get<int>(), 3) << "the bot should have thrown";
  EXPECT_EQ(w, h);
}

/// A first start's taps through the tutorial, which opens once the 15 s loading screen ends
/// (frame 900) and takes taps 0.6 s later, one page turn per 0.5 s at most.
constexpr const char* kTutorialTaps =
    "--tap 270,700@950 --tap 270,700@990 --tap 270,700@1030 --tap 270,700@1070";

TEST_F(WindowSessionTest, AClickThrowsOnAFreshSave) {
  // A first start shows the loading screen for 15 s, then the tutorial: four taps page through
  // it, closing it grants the new-player gift, and a click on the shoot area throws. (Without
  // the money switch: with it, the redeem introduction comes first and the tutorial after it.)
  const std::string data = "--data-dir '" + (dir / "fresh").string() + "'";
  const GameRun run = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                              std::string("--frames 1400 ") + kTutorialTaps +
                                  " --tap 270,700@1200 --seed 5 --hide-real-money " + data);
  if (run.exitCode == 3) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_EQ(run.exitCode, 0);
  const GameRun dump = RunGame("", "--dump-store " + data);
  const auto store = nlohmann::json::parse(dump.out, nullptr, false);
  ASSERT_TRUE(store.is_object()) << dump.out;
  EXPECT_EQ(store["GameData"]["giftBasketball"], 0);
  EXPECT_EQ(store["GameData"]["basketBallCnt"], 49) << "50 granted, one thrown";
}

TEST_F(WindowSessionTest, WrongFlagsAreRefusedBeforeAnyWindowOpens) {
  struct Case {
    const char* args;
    int exitCode;
  };
  const Case cases[] = {
      {"--frames 2 --tap 10,20", 2},             // not X,Y@FRAME
      {"--frames 2 --tap 10,20@-3", 2},          // negative frame
      {"--screenshot x.png", 2},                 // a window screenshot needs a frame count
      {"--headless --frames 2 --tap 1,2@0", 2},  // taps need the window
      {"--headless --frames 2 --screenshot x.png", 2},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                                std::string(c.args) + " " + Data());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
  }
}

TEST_F(WindowSessionTest, NoDisplayForAnInteractiveWindowExitsWithCode3) {
  // SDL would fall back to an invisible offscreen window: a game nobody can see must not
  // start and run forever.
  const GameRun run =
      RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", Data());
  EXPECT_EQ(run.exitCode, 3);
}

// The share of pixels that differ between two frames of the same size.
double DifferingShare(const PixelImage& a, const PixelImage& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
  size_t differ = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
      ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
}

// The player's path in the window: the loading screen (15 s on a first start), the HUD, taps on
// its shoot area throwing balls that pay through the holes and the flying numbers. Under Xvfb
// when it is installed, else on the offscreen driver.
TEST_F(WindowSessionTest, LoadingScreenThenHudThenTapsThrowAndPay) {
  const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
  const std::string env = xvfb ? "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24'"
                               : "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  auto shot = [&](const char* name, int frames, const std::string& taps) {
    const std::string png = (dir / name).string();
    const std::string data = "--data-dir '" + (dir / name).string() + ".data'";
    const GameRun run =
        RunGame(env, "--frames " + std::to_string(frames) + " --screenshot '" + png +
                         "' --seed 3 " + taps + " --json --hide-real-money " + data);
    return std::make_pair(run, png);
  };
  const std::string taps =
      std::string(kTutorialTaps) + " --tap 270,700@1180 --tap 270,700@1240 --tap 270,700@1300";
  const auto [loadingRun, loadingPng] = shot("loading.png", 60, "");
  if (loadingRun.exitCode == 3) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_EQ(loadingRun.exitCode, 0) << loadingRun.out;
  const auto [restRun, restPng] = shot("rest.png", 1000, "");
  const auto [flightRun, flightPng] =
      shot("flight.png", 1270, std::string(kTutorialTaps) + " --tap 270,700@1180");
  const auto [paidRun, paidPng] = shot("paid.png", 2000, taps);
  ASSERT_EQ(restRun.exitCode, 0) << restRun.out;
  ASSERT_EQ(flightRun.exitCode, 0) << flightRun.out;
  ASSERT_EQ(paidRun.exitCode, 0) << paidRun.out;

  const PixelImage loading = LoadPng(loadingPng);
  const PixelImage rest = LoadPng(restPng);
  const PixelImage flight = LoadPng(flightPng);
  for (const PixelImage* image : {&loading, &rest, &flight}) {
    EXPECT_GT(CountDistinctColors(*image), 200u) << "a frame looks blank";
  }
  EXPECT_GT(DifferingShare(loading, rest), 0.2) << "the HUD replaced the loading screen";
  EXPECT_GT(DifferingShare(rest, flight), 0.002) << "a thrown ball shows";
  EXPECT_GT(DifferingShare(loading, flight), 0.2);

  const auto rested = nlohmann::json::parse(LastLine(restRun.out), nullptr, false);
  ASSERT_TRUE(rested.is_object()) << restRun.out;
  EXPECT_EQ(rested["throws"], 0) << "no tap, no throw";
  const auto paid = nlohmann::json::parse(LastLine(paidRun.out), nullptr, false);
  ASSERT_TRUE(paid.is_object()) << paidRun.out;
  EXPECT_EQ(paid["throws"], 3);
  EXPECT_GT(paid["gold"].get<int64_t>(), 0) << "the holes paid gold";
  // Every drop ball has landed and its flying number credited: the balance is the ledger.
  EXPECT_EQ(paid["dropBallsEnded"], paid["dropBallsSpawned"]);
  EXPECT_EQ(paid["gold"], paid["ledger"]["gold"]);
}

}  // namespace
}  // namespace hd
