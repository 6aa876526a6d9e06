// SPDX-License-Identifier: MIT
#include "sdk/analytics_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace hd {
namespace {

// Writes statistics events from the default SDK proxy to a text file. Open stores the file in a
// function-local static and installs WriteLine as the proxy's sink, which formats, writes and
// flushes each event. That stored pointer is the only state, and null means closed. Close removes
// the sink before it closes the file.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

std::unique_ptr<std::FILE, FileCloser>& LogFile() {
  static std::unique_ptr<std::FILE, FileCloser> file;
  return file;
}

nlohmann::ordered_json OptionalText(const std::optional<std::string_view>& v) {
  // An absent value becomes a default json, which prints as null; a present but empty text stays a
  // string.
  return v ? nlohmann::ordered_json(std::string(*v)) : nlohmann::ordered_json();
}

void WriteLine(const SdkStaticsEvent& event) {
  std::FILE* file = LogFile().get();
  if (file == nullptr) return;
  const std::string line = AnalyticsLog::ToJsonLine(event);
  // A failed write is logged and the file stays open, so later events are still tried.
  if (std::fprintf(file, "%s\n", line.c_str()) < 0 || std::fflush(file) != 0) {
    log::Error(std::string("AnalyticsLog: cannot write the analytics log: ") +
               std::strerror(errno));
  }
}

}  // namespace

// The ordered json type keeps keys in insertion order, and the indent of -1 keeps each event on
// one line.
std::string AnalyticsLog::ToJsonLine(const SdkStaticsEvent& event) {
  nlohmann::ordered_json line;
  line["channel"] = event.channel;
  line["name"] = std::string(event.eventName);
  line["ebk1"] = OptionalText(event.ebk1);
  line["ebk2"] = OptionalText(event.ebk2);
  nlohmann::ordered_json extras = nlohmann::ordered_json::object();
  if (event.expands != nullptr) {
    for (const auto& [key, value] : *event.expands)
      extras[key] = value;
  }
  line["extras"] = std::move(extras);
  // Event texts come from the game; a stray invalid byte is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsLog::Open(const std::string& path) {
  // The old log is closed first, so a failed Open leaves no log open.
  Close();
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) {
    log::Error("AnalyticsLog: cannot open " + path + " for appending: " + std::strerror(errno));
    return false;
  }
  LogFile().reset(file);
  SdkDefaultProxy::SetStaticsSink(WriteLine);
  return true;
}

void AnalyticsLog::Close() {
  if (LogFile() == nullptr) return;
  SdkDefaultProxy::SetStaticsSink({});
  LogFile().reset();
}

bool AnalyticsLog::IsOpen() {
  return LogFile() != nullptr;
}

}  // namespace hd
