// SPDX-License-Identifier: MIT
// Feeds arbitrary text to the UI package loader, then builds, lays out, touches and animates
// every item it accepted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log.h"
#include "platform/ui/g_root.h"
#include "platform/ui/transition.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"

namespace {

bool Init() {
  hd::log::SetMinLevel(hd::log::Level::Error);
  hd::log::SetSink([](hd::log::Level, std::string_view) {});
  // No real packages: addresses into other packages must fail cleanly, not load assets.
  hd::UIPackage::SetAssetsDir("/nonexistent-hoopdrop-fuzz");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = Init();
  (void)init;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hd::UIPackage* pkg = hd::UIPackage::AddPackageFromText(text, "fuzz.json");
  if (pkg) {
    hd::GRoot* root = hd::GRoot::inst();
    for (const auto& item : pkg->items()) {
      hd::GObjectPtr obj = hd::UIPackage::CreateObjectFromItem(*item);
      if (!obj) continue;
      root->AddChild(obj);
      root->Click(obj.get());
      root->Update(0.1f);
      if (auto* com = obj->As<hd::GComponent>()) {
        for (const auto& t : com->transitions())
          t->Play({}, 2);
        root->Update(0.5f);
      }
    }
    root->SetStageSize(1080, 2400);
    root->Update(1.0f);
  }
  hd::GRoot::Destroy();
  hd::UIClock::Clear();
  hd::UIPackage::RemoveAllPackages();
  return 0;
}
