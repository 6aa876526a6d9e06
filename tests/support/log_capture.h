// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace hd::testing {

/// Captures every log line while alive; restores the stderr sink afterwards.
class LogCapture {
 public:
  struct Line {
    log::Level level;
    std::string text;
  };

  LogCapture() {
    // The callback is handed a view of the text, so each line is copied into its own string to
    // outlast the call.
    log::SetSink([this](log::Level level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  // No earlier sink is remembered, so captures don't nest: the first one destroyed ends the
  // capture.
  ~LogCapture() { log::SetSink(nullptr); }
  // The sink holds this object's address; a destroyed copy would clear it too.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : lines) {
      if (line.level == log::Level::Error) errors.push_back(line.text);
    }
    return errors;
  }

  std::vector<Line> lines;
};

}  // namespace hd::testing
