// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/util.h"
#include "game/config/game_core_config.h"
#include "game/config/game_core_text.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace hd::test {

/// Records every log line while alive; afterwards lines are dropped until the fixture ends.
class LogCapture {
 public:
  LogCapture() {
    log::SetSink([this](log::Level level, std::string_view line) {
      lines_.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() {
    log::SetSink([](log::Level, std::string_view) {});
  }

  size_t Count(log::Level level) const {
    size_t n = 0;
    for (const auto& [l, text] : lines_)
      n += l == level ? 1 : 0;
    return n;
  }
  bool Contains(std::string_view part) const {
    for (const auto& [l, text] : lines_) {
      if (text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  /// Whether `parts` appear in this order, each in a later line than the one before.
  bool ContainsInOrder(const std::vector<std::string>& parts) const {
    size_t next = 0;
    for (const auto& [l, text] : lines_) {
      if (next < parts.size() && text.find(parts[next]) != std::string::npos) ++next;
    }
    return next == parts.size();
  }
  const std::vector<std::pair<log::Level, std::string>>& lines() const { return lines_; }

 private:
  std::vector<std::pair<log::Level, std::string>> lines_;
};

/// The reference document with other version numbers.
inline GameCoreConfig Versioned(int32_t version, int32_t subVersion, int32_t minSubVersion) {
  GameCoreConfig c = GameCoreConfig::BuiltIn();
  c.version = version;
  c.subVersion = subVersion;
  c.minSubVersion = minSubVersion;
  return c;
}

inline std::shared_ptr<GameCoreConfig> Shared(GameCoreConfig c) {
  return std::make_shared<GameCoreConfig>(std::move(c));
}

/// A fresh in-memory settings store and debug logging as configured, for each test.
class ConfigStoreFixture {
 public:
  ConfigStoreFixture() {
    Prefs::Reset();
    Util::IsLog = true;
    log::SetSink([](log::Level, std::string_view) {});  // debug lines are long; keep runs quiet
  }
  ~ConfigStoreFixture() {
    log::SetSink({});
    Util::IsLog = false;
    Prefs::Reset();
  }
};

}  // namespace hd::test
