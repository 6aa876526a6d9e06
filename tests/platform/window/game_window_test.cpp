/*
 * Checks the game window from input to picture: SDL events or queued taps go in, a frame runs, and
 * the outcome is read from callbacks, the frame driver's clock or a saved PNG. The fixture opens a
 * hidden window on a motionless scene, and its helpers turn a scene path into a screen point and
 * then a pixel. The scene, the UI root and the physics switch are shared by the whole process, so
 * set-up and tear-down reset them. Input has to be queued before the frame meant to handle it.
 */
#include "platform/window/game_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/frame_driver.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screenshot.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/resources.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/simulation_switch.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Points outside the picture read the nearest edge pixel instead of going out of bounds. The image
// must not be empty, since clamp needs its low bound to be no higher than its high one.
Rgb PixelAt(const PixelImage& img, float x, float y) {
  const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
  const int py = std::clamp(static_cast<int>(y), 0, img.height - 1);
  // Rows are packed at four bytes a pixel: in a 540-wide image, pixel (270, 450) starts at byte
  // (450 * 540 + 270) * 4 = 973080. Alpha is ignored.
  const uint8_t* p = img.rgba.data() + (static_cast<size_t>(py) * img.width + px) * 4;
  return {p[0], p[1], p[2]};
}

// An unweighted sum from 0 to 765; the brightness limits in the tests are on this scale.
int Brightness(Rgb c) {
  return c.r + c.g + c.b;
}

/// The main scene in a hidden 540×960 window on the fixed frame step, with a thrown ball
/// waiting at the start point and a few drop balls on the board, held still (physics off) so
/// the pictures can be checked at known places. Skips when no GL context can be made.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
    SimulationSwitch::physicsEnabled = false;
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.fixedDelta = FrameDriver::kDefaultFrameDelta;
    o.frames = 3;
    // Copied into the options here, so a derived fixture must fill `taps` before it calls this
    // SetUp.
    o.taps = taps;
    window = GameWindow::Create(o);
    if (!window) {
      // Hides the FrameDriver member of the same name inside this block.
      const char* driver = std::getenv("SDL_VIDEODRIVER");
      GTEST_SKIP() << "no OpenGL 3.3 context could be created (SDL_VIDEODRIVER="
                   << (driver ? driver : "unset") << "); the window is not tested here";
    }
    ASSERT_TRUE(SceneLoader::LoadScene("main").ok);
    ball = Resources::Instantiate("Main/BasketBall");
    ASSERT_NE(ball, nullptr);
    ball->SetLocalPosition(Scene::Instance().FindPath("StartBall")->worldPosition());
    for (int i = 0; i < 3; ++i) {
      GameObject* small = Resources::Instantiate("Main/small");
      ASSERT_NE(small, nullptr);
      // The balls sit at x = -40, 0 and 40; the picture test samples the last of them.
      small->SetLocalPosition({-40.0f + 40.0f * i, -10, -626});
    }
    window->ApplyWindowSize();
  }

  // Also runs after a skipped or failed set-up, when `window` may be null and the reset does
  // nothing. Physics is switched back on for later tests in the same process.
  void TearDown() override {
    GRoot::Destroy();
    window.reset();
    Scene::Instance().Clear();
    SimulationSwitch::physicsEnabled = true;
  }

  /// Runs `frames` frames and returns the last one's picture.
  PixelImage Render(int frames = 1) {
    // Each call writes the same file, so an earlier picture survives only in the PixelImage that
    // was returned.
    const std::string path = (dir / "frame.png").string();
    for (int i = 0; i < frames; ++i) {
      // Asked for just before the last frame, so that frame is the one saved. `frames` must be at
      // least 1, or LoadPng finds an old file or none.
      if (i == frames - 1) window->RequestScreenshot(path);
      window->Frame(driver, FrameDriver::kDefaultFrameDelta);
    }
    // HD_KEEP_FRAME=file.png keeps the picture, to look at when a colour check fails.
    if (std::getenv("HD_KEEP_FRAME"))
      std::filesystem::copy_file(path, std::getenv("HD_KEEP_FRAME"),
                                 std::filesystem::copy_options::overwrite_existing);
    return LoadPng(path);
  }

  // The offset is added in world axes, without the object's own rotation or scale. An unknown path
  // fails the expectation but yields a zero vector, so the test reports it and carries on instead
  // of crashing.
  Vec3 OnScreen(std::string_view path, Vec3 offset = {}) {
    GameObject* o = Scene::Instance().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? Camera::main()->WorldToUIPoint(o->worldPosition() + offset) : Vec3{};
  }

  // The projected point is used as a pixel position with no scaling, so both must share one
  // coordinate system, as they do at the fixture's 540×960.
  Rgb PixelOf(const PixelImage& img, std::string_view path, Vec3 offset = {}) {
    const Vec3 p = OnScreen(path, offset);
    return PixelAt(img, p.x, p.y);
  }

  std::vector<ScriptedTap> taps;
  testing::TempDir dir;
  std::unique_ptr<GameWindow> window;
  // GoogleTest builds a new fixture for each test, so this clock and frame count carry over
  // between Render calls but not between tests.
  FrameDriver driver;
  GameObject* ball = nullptr;
};

TEST_F(WindowTest, FramesShowTheBasketTheBallsTheFloorAndTheHoles) {
  const PixelImage img = Render(3);
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  EXPECT_GT(CountDistinctColors(img), 200u) << "the frame looks blank";

  // Material colours reach the screen where the camera puts each object.
  // Off the centre, where the seams cross.
  const Vec3 ballAt = Camera::main()->WorldToUIPoint(ball->worldPosition() + Vec3{4, 4, 0});
  const Rgb ballPx = PixelAt(img, ballAt.x, ballAt.y);
  EXPECT_GT(ballPx.r, 120) << "the waiting ball is orange";
  // Red alone would let grey through: (200, 200, 200) passes the limit of 120 but fails here, as
  // 200 is not above 260.
  EXPECT_GT(ballPx.r, ballPx.b + 60);
  // The front of the hoop (its near rim) is orange too.
  const Rgb rim = PixelOf(img, "Basket/Circle", {0, 0, 25});
  EXPECT_GT(rim.r, rim.b + 60) << "hoop rim";
  // The backboard is bright, the wall around it is not.
  const Rgb board = PixelOf(img, "Basket/Circle/Backboard", {30, 10, 0});
  EXPECT_GT(Brightness(board), 450) << "backboard";
  const Rgb wall = PixelOf(img, "Basket", {0, 150, -60});
  // The backboard must average over 150 a channel and the wall under 100, so the two cannot pass
  // with the same colour.
  EXPECT_LT(Brightness(wall), 300) << "back wall";
  // The wooden shelf's front edge, seen from below: brown.
  const Rgb floor = PixelOf(img, "Floor", {0, -1, 69});
  EXPECT_GT(floor.r, floor.b + 30) << "floor";
  // A hole's mouth is darker than its rim and than the board above it.
  const Rgb mouth = PixelOf(img, "Holes/Hole_3", {0, 2, 1});
  const Rgb above = PixelOf(img, "Holes/Hole_3", {0, 40, 1});
  // Compared with a neighbouring point plus a margin of 40, so the check does not depend on how
  // bright the board is overall.
  EXPECT_LT(Brightness(mouth) + 40, Brightness(above)) << "hole";
  // A drop ball on the board is gold.
  const Vec3 smallAt = Camera::main()->WorldToUIPoint({40, -10, -626});
  const Rgb small = PixelAt(img, smallAt.x, smallAt.y);
  EXPECT_GT(small.r, 150);
  EXPECT_GT(small.g, 100);
  EXPECT_LT(small.b, small.g);
}

TEST_F(WindowTest, LitHolesAndParticleBurstsShow) {
  // Taken before the light and the burst are switched on, as the baseline for both comparisons
  // below.
  const PixelImage before = Render();
  Scene::Instance().FindPath("LightHole/Light_2")->SetActive(true);
  auto* burst = Scene::Instance().FindPath("ParGood")->GetComponent<ParticleEffect>();
  burst->Play();
  const PixelImage after = Render(6);

  // A lit hole glows yellow where there was the grey-blue rim or the dark mouth.
  const Rgb lit = PixelOf(after, "LightHole/Light_2");
  // Both pictures are sampled at the same projected point, which relies on the camera standing
  // still between them.
  const Rgb unlit = PixelOf(before, "LightHole/Light_2");
  EXPECT_GT(lit.r, 200);
  EXPECT_GT(lit.g, 150);
  EXPECT_LT(lit.b, lit.r - 80);
  EXPECT_GT(unlit.b, unlit.r - 40) << "not yellow before";

  // The burst brightens the area round the basket.
  const Vec3 centre = OnScreen("ParGood");
  int64_t gained = 0;
  // 29 steps each way give 841 samples, so a gain of 3000 is under 4 per sample on average. Pixels
  // that got darker count as 0 and cannot cancel the gain.
  for (int dy = -70; dy <= 70; dy += 5) {
    for (int dx = -70; dx <= 70; dx += 5) {
      const float x = centre.x + static_cast<float>(dx), y = centre.y + static_cast<float>(dy);
      gained += std::max(0, Brightness(PixelAt(after, x, y)) - Brightness(PixelAt(before, x, y)));
    }
  }
  EXPECT_GT(gained, 3000) << "no visible burst";
  EXPECT_EQ(window->sceneRenderer().stats().particles, SceneRenderer::kBurstParticles);
}

TEST_F(WindowTest, TapsReachTheUiObjectUnderThem) {
  auto button = std::make_shared<GGraph>();
  button->SetName("target");
  // The button covers x 200 to 340 and y 400 to 500: (270, 450) is its centre and (201, 401) lies
  // just inside its corner.
  button->SetXY(200, 400);
  button->SetSize(140, 100);
  button->DrawRect(140, 100, 0, {}, Color{40, 160, 90, 255});
  int clicks = 0;
  button->OnClick(this, [&] { ++clicks; });
  GRoot::inst()->AddChild(button);

  window->QueueTap({270, 450});  // on it
  Render();
  EXPECT_EQ(clicks, 1);
  window->QueueTap({20, 20});  // beside it
  Render();
  EXPECT_EQ(clicks, 1);

  // Through the scripted path: the tap at frame N arrives in frame N's events.
  window->onFrame = [&](GameWindow& w) {
    // Equality queues the tap once; with >= every later frame would tap again. Two frames have run
    // by now, and the next two still stop short of frame 5.
    if (w.frame() == 5) w.QueueTap({201, 401});
  };
  Render(2);
  EXPECT_EQ(clicks, 1) << "frame 5 has not run yet";
  Render(2);
  EXPECT_EQ(clicks, 2);

  // The button is drawn over the scene.
  const PixelImage img = Render();
  const Rgb px = PixelAt(img, 270, 450);
  // The fill colour is known exactly, so the tolerance is a tight 8 instead of the loose limits
  // used for scene objects.
  EXPECT_NEAR(px.g, 160, 8);
  EXPECT_NEAR(px.r, 40, 8);
}

TEST_F(WindowTest, ResizingKeepsTheUiFittedAndTapsOnTarget) {
  auto button = std::make_shared<GGraph>();
  button->SetXY(400, 800);
  button->SetSize(100, 100);
  button->DrawRect(100, 100, 0, {}, Color::White());
  int clicks = 0;
  button->OnClick(this, [&] { ++clicks; });
  GRoot::inst()->AddChild(button);

  struct Case {
    int w, h;
    // The scale is the smaller of w / 540 and h / 960, and the root size is the window size
    // divided by it. For 270×960 that is min(0.5, 1) = 0.5, giving a root of 540×1920.
    float scale, rootW, rootH;
  };
  // Taller or wider than portrait: the short side fits 540×960 and the other one grows.
  const Case cases[] = {{1080, 1920, 2, 540, 960},
                        {1080, 960, 1, 1080, 960},
                        {270, 960, 0.5f, 540, 1920},
                        {540, 960, 1, 540, 960}};
  int expected = 0;
  for (const Case& c : cases) {
    SDL_SetWindowSize(window->context().window(), c.w, c.h);
    Render();  // the size change arrives as a window event
    // The first case doubles the width, so a driver that ignores the request is found on the first
    // pass, before the scale is checked.
    if (window->context().drawableWidth() != c.w) {
      GTEST_SKIP() << "this video driver does not resize windows (" << SDL_GetCurrentVideoDriver()
                   << ")";
    }
    GRoot* root = GRoot::inst();
    EXPECT_FLOAT_EQ(root->contentScaleFactor(), c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(root->width(), c.rootW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(root->height(), c.rootH) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(Camera::main()->screenWidth(), static_cast<float>(c.w));
    EXPECT_FLOAT_EQ(Camera::main()->screenHeight(), static_cast<float>(c.h));
    // A tap in design coordinates still lands on the same object.
    window->QueueTap({450, 850});
    Render();
    // `clicks` is not reset between cases, so the expected total grows by one each time. The macro
    // evaluates its arguments once, which makes the increment here count once.
    EXPECT_EQ(clicks, ++expected) << c.w << "x" << c.h;
  }
}

/// Records the app-pause notifications it is sent.
struct PauseRecorder : Component {
  // One entry per notification, in order, so a repeated pause would show up as an extra element.
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(WindowTest, MinimisingPausesTheAppAndF12WritesATimestampedScreenshot) {
  auto* recorder = Scene::Instance().CreateObject("recorder")->AddComponent<PauseRecorder>();
  std::vector<std::string> written;
  window->onScreenshot = [&](const std::string& path) { written.push_back(path); };
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());  // F12 shots go to the working directory

  // The ASSERT leaves just the lambda, so a failed push does not end the test and the working
  // directory is still put back below.
  auto push = [&](SDL_Event e) {
    // This also serves the F12 event: SDL's window and keyboard events both keep windowID straight
    // after type and timestamp.
    e.window.windowID = SDL_GetWindowID(window->context().window());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  SDL_Event minimise{};
  minimise.type = SDL_WINDOWEVENT;
  minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(minimise);
  push(minimise);  // a repeat is not a second pause
  window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  SDL_Event restore = minimise;
  restore.window.event = SDL_WINDOWEVENT_RESTORED;
  push(restore);
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  push(f12);
  // SDL hands events out in the order they were pushed, so the restore is handled before F12
  // within this one frame.
  window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  std::filesystem::current_path(cwd);

  EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));
  ASSERT_EQ(written.size(), 1u);
  const std::filesystem::path shot = written[0];
  // The temp folder may be reached through a symbolic link, while the working directory is
  // reported resolved; canonical makes the two comparable.
  EXPECT_EQ(shot.parent_path(), std::filesystem::canonical(dir.path()));
  // rfind from position 0 can match at the very start only, which makes it a prefix test.
  EXPECT_EQ(shot.filename().string().rfind("hoopdrop-", 0), 0u) << shot;
  EXPECT_EQ(shot.extension(), ".png");
  EXPECT_EQ(LoadPng(shot.string()).width, 540);
}

// The const_cast is there to call context(); SDL_GetWindowID just reads the window.
SDL_Event WindowEvent(const GameWindow& window, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.windowID = SDL_GetWindowID(const_cast<GameWindow&>(window).context().window());
  return e;
}

// Zero initialisation leaves `repeat` at 0, which marks a first press, and the window id at 0.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

TEST_F(WindowTest, LosingTheFocusStopsTheGameClockUntilItComesBack) {
  auto* recorder = Scene::Instance().CreateObject("recorder")->AddComponent<PauseRecorder>();
  window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  const double before = driver.gameSeconds();
  const int64_t framesBefore = driver.framesRun();

  SDL_Event lost = WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&lost), 1);
  // The first of these calls also handles the focus event, so the pause has to take hold before
  // that same frame steps the clock.
  for (int i = 0; i < 5; ++i)
    window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  EXPECT_TRUE(window->paused());
  // Exact equality on a double is intended: even one added step must fail.
  EXPECT_EQ(driver.gameSeconds(), before);
  EXPECT_EQ(driver.framesRun(), framesBefore);

  SDL_Event gained = WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(SDL_PushEvent(&gained), 1);
  window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  EXPECT_FALSE(window->paused());
  // A single frame both handles the returning focus and advances the clock, so no frame is lost on
  // resuming.
  EXPECT_GT(driver.gameSeconds(), before);
  EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, KeysThrowGoBackAndLeaveF12ToTheScreenshot) {
  int throws = 0, backs = 0;
  window->onThrow = [&] { ++throws; };
  window->onBack = [&] { ++backs; };
  struct KeyCase {
    SDL_Event event;
    int throws, backs;
  };
  const KeyCase cases[] = {
      {Key(SDLK_SPACE), 1, 0},  {Key(SDLK_RETURN), 1, 0}, {Key(SDLK_KP_ENTER), 1, 0},
      {Key(SDLK_ESCAPE), 0, 1}, {Key(SDLK_a), 0, 0},      {Key(SDLK_RETURN, KMOD_LALT), 0, 0},
  };
  for (const KeyCase& c : cases) {
    throws = backs = 0;
    // SDL_PushEvent takes a non-const pointer, and the table is const.
    SDL_Event e = c.event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window->Frame(driver, FrameDriver::kDefaultFrameDelta);
    EXPECT_EQ(throws, c.throws) << SDL_GetKeyName(c.event.key.keysym.sym);
    EXPECT_EQ(backs, c.backs) << SDL_GetKeyName(c.event.key.keysym.sym);
    // Alt+Enter toggled full screen (where the driver can); put it back.
    if (window->fullscreen()) window->ToggleFullscreen();
  }
  // SDL sets `repeat` on the key-down events it generates while a key is held.
  SDL_Event repeat = Key(SDLK_SPACE);
  repeat.key.repeat = 1;
  ASSERT_EQ(SDL_PushEvent(&repeat), 1);
  throws = 0;
  window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  EXPECT_EQ(throws, 0) << "a held key throws once";
}

TEST_F(WindowTest, AControllersAThrowsAndBGoesBack) {
  int throws = 0, backs = 0;
  window->onThrow = [&] { ++throws; };
  window->onBack = [&] { ++backs; };
  // X stands for a button with no action: it must leave both totals at 1.
  for (Uint8 button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    e.cbutton.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window->Frame(driver, FrameDriver::kDefaultFrameDelta);
  }
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(backs, 1);
}

class ScriptedWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which copies the taps into the window options. The third value is
    // the frame: two taps arrive at frame 1 and one at frame 2.
    taps = {{270, 450, 1}, {20, 20, 1}, {270, 450, 2}};
    WindowTest::SetUp();
  }
};

TEST_F(ScriptedWindowTest, RunDeliversTheScriptedTapsAndWritesTheLastFrame) {
  auto button = std::make_shared<GGraph>();
  button->SetXY(200, 400);
  button->SetSize(140, 100);
  std::vector<int64_t> clickedAt;
  // `window` is looked up when the click fires, so this records the frame number of the
  // replacement window made below.
  button->OnClick(this, [&] { clickedAt.push_back(window->frame()); });
  GRoot::inst()->AddChild(button);
  // Run needs the screenshot path in its options: make a fresh window for it.
  window.reset();
  WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  o.fixedDelta = FrameDriver::kDefaultFrameDelta;
  o.frames = 4;
  o.taps = taps;
  o.screenshotPath = (dir / "last.png").string();
  window = GameWindow::Create(o);
  ASSERT_NE(window, nullptr);
  // A new driver starts its count at zero, so framesRun() can be compared with the 4 frames asked
  // for.
  FrameDriver fresh;
  EXPECT_TRUE(window->Run(fresh));
  EXPECT_EQ(fresh.framesRun(), 4);
  // The tap at (20, 20) misses the button, leaving one click at frame 1 and one at frame 2.
  EXPECT_EQ(clickedAt, (std::vector<int64_t>{1, 2}));
  const PixelImage img = LoadPng(o.screenshotPath);
  EXPECT_EQ(img.width, 540);
  EXPECT_GT(CountDistinctColors(img), 200u);
}

TEST(ScriptedTapParse, AcceptsXYAtFrameOnly) {
  struct Case {
    const char* text;
    // When false, the numbers after it are filler and are not compared.
    bool ok;
    float x, y;
    int64_t frame;
  };
  const Case cases[] = {
      {"270,800@30", true, 270, 800, 30},
      {"12.5,-3@0", true, 12.5f, -3, 0},
      {"270,800", false, 0, 0, 0},
      {"270@30", false, 0, 0, 0},
      {"270,800@", false, 0, 0, 0},
      {"270,800@-1", false, 0, 0, 0},
      {"270,800@3x", false, 0, 0, 0},
      {"a,b@1", false, 0, 0, 0},
      {",@1", false, 0, 0, 0},
      {"1@2,3", false, 0, 0, 0},
      {"inf,2@1", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto tap = ParseScriptedTap(c.text);
    // Once this passes, an empty result means the row was meant to be refused, so the loop can
    // skip its values.
    ASSERT_EQ(tap.has_value(), c.ok) << c.text;
    if (!tap) continue;
    EXPECT_FLOAT_EQ(tap->x, c.x) << c.text;
    EXPECT_FLOAT_EQ(tap->y, c.y) << c.text;
    EXPECT_EQ(tap->frame, c.frame) << c.text;
  }
}

}  // namespace
}  // namespace hd
