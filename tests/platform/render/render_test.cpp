// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/render_context.h"
#include "platform/render/screenshot.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

/// Makes a context or skips the test, saying why: a machine without any GL cannot run these.
std::unique_ptr<RenderContext> ContextOrSkip() {
  RenderOptions o;
  o.hidden = true;
  o.vsync = false;
  // Failure shows up as a null pointer. The skip itself happens in REQUIRE_GL, which callers have
  // to apply to the result before using it.
  auto ctx = RenderContext::Create(o);
  return ctx;
}

// This has to be a macro because GTEST_SKIP returns from the function it is written in. Used in
// SetUp, it also keeps the test body from running.
#define REQUIRE_GL(ctx)                                                                       \
  if (!(ctx))                                                                                 \
  GTEST_SKIP() << "no OpenGL 3.3 context could be created (SDL_VIDEODRIVER="                  \
               << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "unset") \
               << "); rendering is not tested here"

/// Share of pixels that differ from the top-left pixel (the background).
double ForegroundShare(const PixelImage& img) {
  if (img.rgba.empty()) return 0;
  const uint8_t* bg = img.rgba.data();
  size_t differ = 0;
  const size_t n = img.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = img.rgba.data() + i * 4;
    // Alpha is ignored. The three channel differences are summed, so a pixel off by 8 in each
    // gives 24 and still counts as background, while 9, 8 and 8 give 25 and count as foreground.
    if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24) ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(n);
}

TEST(RenderUiCommand, RendersASampleItemOfEveryPackageToAPng) {
  {
    // Only answers whether this machine can render. The inner scope destroys the context before
    // the commands below start and create their own.
    auto probe = ContextOrSkip();
    REQUIRE_GL(probe);
  }
  UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  const auto packages = UIPackage::ListPackageFiles();
  ASSERT_FALSE(packages.empty());
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("hoopdrop_render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& name : packages) {
    UIPackage* pkg = UIPackage::AddPackage(name);
    ASSERT_NE(pkg, nullptr) << name;
    // The sample is the package's largest component: the one with most to show.
    const PackageItem* sample = nullptr;
    for (const auto& item : pkg->items()) {
      if (item->type != PackageItemType::Component) continue;
      // The strict comparison keeps the earlier item when two areas are equal.
      if (!sample || item->width * item->height > sample->width * sample->height)
        sample = item.get();
    }
    ASSERT_NE(sample, nullptr) << name << " has no component";
    const fs::path png = dir / (name + ".png");
    // Runs the real binary through the shell. The offscreen driver removes the need for a display,
    // and the quotes keep paths with spaces in one piece.
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen '") + HOOPDROP_BINARY +
                            "' --render-ui '" + sample->url() + "' --screenshot '" + png.string() +
                            "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const PixelImage img = LoadPng(png.string());
    ASSERT_EQ(img.width, 540) << png;
    ASSERT_EQ(img.height, 960) << png;
    EXPECT_GT(CountDistinctColors(img), 16u) << sample->url() << " looks blank";
    // At 540 by 960 there are 518,400 pixels, so more than 25,920 must differ from the corner
    // pixel.
    EXPECT_GT(ForegroundShare(img), 0.05) << sample->url() << " draws almost nothing";
  }
  // Reached only if no ASSERT returned early, so after such a failure the pictures stay on disk.
  fs::remove_all(dir);
}

TEST(RenderUiCommand, UnknownItemFailsWithoutWritingAFile) {
  const fs::path png =
      fs::temp_directory_path() / ("hoopdrop_none_" + std::to_string(getpid()) + ".png");
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen '") + HOOPDROP_BINARY +
                          "' --render-ui ui://Common/NoSuchItem --screenshot '" + png.string() +
                          "' 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  // system() gives a wait status, not the exit code: on Linux an exit code of 2 arrives as 512.
  // Code 1 is taken as having no context and skips; an unknown item has to give 2.
  if (WEXITSTATUS(rc) == 1) GTEST_SKIP() << "no OpenGL context for the command";
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  EXPECT_FALSE(fs::exists(png));
}

TEST(RenderUiCommand, ListUiPrintsEveryItemAddress) {
  const fs::path out = fs::temp_directory_path() / ("hoopdrop_list_" + std::to_string(getpid()));
  // No video driver is set and no missing context is tolerated here, so listing has to succeed on
  // machines that cannot render.
  const std::string cmd =
      std::string("'") + HOOPDROP_BINARY + "' --list-ui > '" + out.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  fs::remove(out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ui://Common/BtnYellow"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ui://Loading/LoadingPanel"), lines.end());
  // Every line has to parse, so a stray message on standard output would fail the test too.
  for (const auto& l : lines)
    EXPECT_TRUE(UIPackage::ParseURL(l).has_value()) << l;
}

// Draws the global GRoot tree in a hidden window and reads the pixels back. Tests add objects to
// the root, call Frame and sample single points. SetUp makes the stage as large as the drawable
// area, so at the 540 by 960 design size one tree unit is one pixel.
class RenderPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    GRoot::Destroy();
    UIClock::Clear();
    ctx = ContextOrSkip();
    REQUIRE_GL(ctx);
    GRoot::inst()->SetStageSize(static_cast<float>(ctx->drawableWidth()),
                                static_cast<float>(ctx->drawableHeight()));
  }
  void TearDown() override {
    // The tree goes while the context is still alive. This also runs after a skip in SetUp, when
    // ctx is null and the reset does nothing.
    GRoot::Destroy();
    ctx.reset();
  }
  PixelImage Frame() {
    ctx->BeginFrame(Color{0, 0, 0, 255});
    ctx->DrawUI(*GRoot::inst());
    ctx->EndFrame();
    // Read before Present, because the back buffer's content is undefined once the buffers are
    // swapped.
    PixelImage img = ctx->ReadPixels();
    ctx->Present();
    return img;
  }
  // Four bytes per pixel, rows from the top: in a 540-wide image, (70, 80) starts at byte (80 *
  // 540 + 70) * 4 = 173,080. There is no bounds check, and the pointer is valid only as long as
  // img.
  static const uint8_t* At(const PixelImage& img, int x, int y) {
    return img.rgba.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  }
  std::unique_ptr<RenderContext> ctx;
};

TEST_F(RenderPixels, ShapesLandWhereTheTreeSaysWithAlphaGreyAndRotation) {
  auto red = std::make_shared<GGraph>();
  red->DrawRect(100, 100, 0, {}, Color{255, 0, 0, 255});
  red->SetXY(20, 30);
  auto gray = std::make_shared<GGraph>();
  gray->DrawRect(100, 100, 0, {}, Color{255, 0, 0, 255});
  gray->SetXY(200, 30);
  gray->SetGrayed(true);
  auto faded = std::make_shared<GGraph>();
  faded->DrawRect(100, 100, 0, {}, Color{0, 0, 255, 255});
  faded->SetXY(360, 30);
  faded->SetAlpha(0.5f);
  // A thin bar turned a quarter about its centre becomes a tall one.
  auto bar = std::make_shared<GGraph>();
  bar->DrawRect(200, 20, 0, {}, Color{0, 255, 0, 255});
  bar->SetXY(170, 400);
  bar->SetPivot(0.5f, 0.5f);
  // The bar's centre is (270, 410). Unrotated it covers x 170 to 370 and y 400 to 420; turned, x
  // 260 to 280 and y 310 to 510. So (270, 330) is hit only after the turn and (190, 410) only
  // before it.
  bar->SetRotation(90);
  for (auto& o : {GObjectPtr(red), GObjectPtr(gray), GObjectPtr(faded), GObjectPtr(bar)}) {
    GRoot::inst()->AddChild(o);
  }
  const PixelImage img = Frame();
  ASSERT_EQ(img.width, 540);
  const uint8_t* r = At(img, 70, 80);
  EXPECT_GT(r[0], 240);
  EXPECT_LT(r[1], 10);
  EXPECT_EQ(At(img, 10, 10)[0], 0) << "outside stays background";
  const uint8_t* g = At(img, 250, 80);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_EQ(g[1], g[2]);
  // Equal channels alone would also hold for black, so this shows that the grey square was drawn
  // at all.
  EXPECT_GT(g[0], 40);
  const uint8_t* f = At(img, 410, 80);
  // Blue 255 at half alpha over black is 127.5; the tolerance leaves room for rounding.
  EXPECT_NEAR(f[2], 128, 6);
  EXPECT_GT(At(img, 270, 330)[1], 240) << "rotated bar reaches up";
  EXPECT_LT(At(img, 190, 410)[1], 10) << "the unrotated bar's end stays empty";
}

TEST_F(RenderPixels, ClippingContainersCutTheirChildren) {
  auto box = std::make_shared<GComponent>();
  box->SetXY(100, 100);
  box->SetSize(100, 100);
  box->SetOverflow(Overflow::Hidden);
  auto big = std::make_shared<GGraph>();
  big->DrawRect(300, 300, 0, {}, Color::White());
  // On the stage the child spans 50 to 350 both ways, but the box shows only 100 to 200. The
  // points (90, 150) and (150, 210) lie inside the child and outside the box, so only clipping can
  // keep them black.
  big->SetXY(-50, -50);
  box->AddChild(big);
  GRoot::inst()->AddChild(box);
  const PixelImage img = Frame();
  EXPECT_GT(At(img, 150, 150)[0], 240);
  EXPECT_EQ(At(img, 90, 150)[0], 0);
  EXPECT_EQ(At(img, 150, 210)[0], 0);
}

TEST_F(RenderPixels, ContentScaleFitsTheDesignToTheWindow) {
  auto full = std::make_shared<GGraph>();
  full->DrawRect(540, 960, 0, {}, Color{255, 255, 0, 255});
  GRoot::inst()->AddChild(full);
  // Half-size window: the 540×960 design must still cover it exactly.
  GRoot::inst()->SetStageSize(270, 480);
  const PixelImage img = Frame();
  // The scale is 270 / 540 = 0.5, so (269, 479) is the last covered pixel. The image read back
  // keeps the window's full size, which is why (300, 500) can be sampled.
  EXPECT_GT(At(img, 269, 479)[0], 240);
  EXPECT_LT(At(img, 300, 500)[0], 10) << "nothing beyond the design's scaled size";
}

TEST_F(RenderPixels, PictureFilesBecomeTexturesAndGreyCopies) {
  const fs::path dir = fs::temp_directory_path() / ("hoopdrop_pic_" + std::to_string(getpid()));
  fs::create_directories(dir / "ui");
  PixelImage pic;
  pic.width = 8;
  pic.height = 8;
  pic.rgba.assign(8 * 8 * 4, 0);
  // One flat colour, so stretching 8 pixels to 100 leaves the sampled centres unchanged.
  for (size_t i = 0; i < 64; ++i) {
    pic.rgba[i * 4 + 0] = 30, pic.rgba[i * 4 + 1] = 200, pic.rgba[i * 4 + 2] = 90,
                     pic.rgba[i * 4 + 3] = 255;
  }
  ASSERT_TRUE(SavePng((dir / "ui" / "dot.png").string(), pic));
  std::ofstream((dir / "ui" / "Pics.json").string())
      << R"({"package":"Pics","items":[{"name":"dot","type":"image","file":"dot.png"},
            {"name":"Panel","width":300,"height":100,"children":[
              {"kind":"image","name":"a","src":"dot","width":100,"height":100},
              {"kind":"image","name":"b","src":"dot","x":150,"width":100,"height":100,"grayed":true}]}]})";
  UIPackage::RemoveAllPackages();
  UIPackage::SetAssetsDir(dir.string());
  // No AddPackage call comes first, so creating by address has to load Pics from the assets folder
  // just set.
  GObjectPtr panel = UIPackage::CreateObjectFromURL("ui://Pics/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(UIPackage::GetItemByURL("ui://Pics/dot")->width, 8) << "size read from the PNG";
  GRoot::inst()->AddChild(panel);
  const PixelImage img = Frame();
  const uint8_t* a = At(img, 50, 50);
  EXPECT_NEAR(a[1], 200, 4);
  EXPECT_NEAR(a[0], 30, 4);
  // The second image covers x 150 to 250, so this is its centre.
  const uint8_t* b = At(img, 200, 50);
  EXPECT_EQ(b[0], b[1]);
  EXPECT_EQ(b[1], b[2]);
  UIPackage::RemoveAllPackages();
  // The assets folder is shared static state, so it is put back for tests that run later in this
  // process.
  UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hd
