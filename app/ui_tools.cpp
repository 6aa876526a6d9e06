/*
 * Two command-line tools for the UI packages: one prints the URLs of the packages' items, the
 * other draws a single item once in a hidden context and can save the picture. Both point the
 * package loader at the assets folder before loading anything, and both return a process exit
 * code.
 */
#include "ui_tools.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/render/render_context.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"

namespace hd::tools {

namespace fs = std::filesystem;

int ListUi(const std::string& assetsDir, std::ostream& out) {
  UIPackage::SetAssetsDir(assetsDir);
  int code = 0;
  for (const auto& name : UIPackage::ListPackageFiles()) {
    UIPackage* pkg = UIPackage::AddPackage(name);
    if (!pkg) {
      // A package that fails to load does not end the listing; the rest are still printed, and the
      // exit code records the failure.
      code = 1;
      continue;
    }
    for (const auto& item : pkg->items())
      out << item->url() << '\n';
  }
  return code;
}

int RenderUi(const RenderUiOptions& options) {
  // No display and no driver chosen: render offscreen (EGL), so this works on a build machine.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  UIPackage::SetAssetsDir(options.assetsDir);
  RenderOptions ro;
  ro.width = options.width;
  ro.height = options.height;
  ro.hidden = true;
  ro.vsync = false;
  ro.title = "hoopdrop --render-ui";
  auto ctx = RenderContext::Create(ro);
  if (!ctx) {
    log::Error("--render-ui: no OpenGL context could be created");
    return 1;
  }
  GRoot* root = GRoot::inst();
  root->SetStageSize(static_cast<float>(ctx->drawableWidth()),
                     static_cast<float>(ctx->drawableHeight()));
  GObjectPtr obj = UIPackage::CreateObjectFromURL(options.url);
  if (!obj) {
    // The UI tree is destroyed while the GL context still exists, as ctx is released only on
    // return.
    GRoot::Destroy();
    return 2;
  }
  GObject* raw = root->AddChild(obj);
  raw->Center();
  // Let autoplaying transitions and movie clips settle on their first state.
  root->Update(0);
  ctx->BeginFrame(Color{43, 43, 43, 255});
  ctx->DrawUI(*root);
  ctx->EndFrame();
  // Read before Present, since OpenGL leaves the back buffer undefined after a swap.
  PixelImage image = ctx->ReadPixels();
  ctx->Present();
  log::Info("--render-ui: " + options.url + " (" + std::to_string(ctx->drawer().stats().objects) +
            " objects, " + std::to_string(ctx->drawer().stats().vertices) + " vertices) on " +
            ctx->glVersion());
  GRoot::Destroy();
  // Without a screenshot path, having rendered the item is enough for success.
  if (options.screenshot.empty()) return 0;
  return SavePng(options.screenshot, image) ? 0 : 1;
}

}  // namespace hd::tools
