// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ui/g_root.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"

namespace hd {

/// Fresh UI state per test: no packages, a new root at the design size, an empty UI clock, the
/// estimated text metrics, and every error line captured.
class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    log::SetSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Reset();
    log::SetSink({});
  }
  static void Reset() {
    GRoot::Destroy();
    UIPackage::RemoveAllPackages();
    UIPackage::ClearPackageItemExtensions();
    UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
    UIClock::Clear();
    TextMetrics::SetMeasurer(nullptr);
  }
  /// Advances the UI clock in steps of `step` seconds.
  static void Advance(float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += step)
      GRoot::inst()->Update(step);
  }
  bool AnyErrorContains(std::initializer_list<std::string_view> parts) const {
    for (const auto& e : errors) {
      bool all = true;
      for (auto p : parts)
        all = all && e.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::string AllErrors() const {
    std::string out;
    for (const auto& e : errors)
      out += e + "\n";
    return out;
  }

  std::vector<std::string> errors;
};

}  // namespace hd
