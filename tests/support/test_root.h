// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "framework/s_data_manager.h"
#include "framework/s_json_meta.h"
#include "framework/s_player.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"

namespace hd::testing {

/// A minimal root for framework tests: a plain data manager, a configuration holder that only
/// counts its loads, and a log of lifecycle calls.
class TestRoot : public SPlayer {
 public:
  struct NoConfig : SJsonMeta {
    int loads = 0;
    void LoadConfig() override { ++loads; }
  };

  void OnInit() override {
    calls.push_back("root.OnInit");
    if (sharedLog != nullptr) sharedLog->push_back("root.OnInit");
  }
  SDataManager* CreateDataManager() override { return &dataManager; }
  SJsonMeta* CreateJsonMeta() override { return &config; }

  SDataManager dataManager;
  NoConfig config;
  std::vector<std::string> calls;
  std::vector<std::string>* sharedLog = nullptr;
};

/// Records the root's presenter calls into a shared log.
class RecordingPresenter : public SPresenter {
 public:
  RecordingPresenter(std::string name, std::vector<std::string>* log)
      : _name(std::move(name)), _log(log) {}

  void OnInit() override { Record("OnInit"); }
  void OnEnter() override { Record("OnEnter"); }
  void Update(float) override { ++updates; }
  void OnSecondTick() override { ++secondTicks; }
  void OnNewDay() override { Record("OnNewDay"); }
  void OnOfflineTimeTick(int64_t offline) override { offlineTimes.push_back(offline); }
  void EnterMainScene() override { Record("EnterMainScene"); }
  std::string_view logTag() const override { return _name; }

  int updates = 0;
  int secondTicks = 0;
  std::vector<int64_t> offlineTimes;

 private:
  void Record(const char* what) { _log->push_back(_name + "." + what); }
  std::string _name;
  std::vector<std::string>* _log;
};

/// Drives frames of a fixed length with the manual device clock.
struct FrameRunner {
  FrameDriver driver;
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i)
      driver.Step(dt);
  }
  void Seconds(double seconds, float dt = 1.0f / 60.0f) {
    Frames(static_cast<int>(seconds / dt + 0.5), dt);
  }
};

}  // namespace hd::testing
