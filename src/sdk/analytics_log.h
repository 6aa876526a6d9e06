// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "sdk/sdk_default_proxy.h"

namespace hd {

/// The developer's view of analytics off the phone: every event the off-device SDK receives is
/// appended to a file as one JSON object per line,
///   {"channel":512,"name":"c_index","ebk1":"5","ebk2":null,"extras":{}}
/// with absent values as null and the extra pairs in the order sent. Each line is flushed as it
/// is written, so the file is complete up to the last event even if the run dies. Main thread.
class AnalyticsLog {
 public:
  /// Opens `path` for appending and installs the sink; false (logged) when it cannot be
  /// opened, and nothing is installed.
  static bool Open(const std::string& path);
  /// Removes the sink and closes the file.
  static void Close();
  static bool IsOpen();

  /// The line for one event, without the newline.
  static std::string ToJsonLine(const SdkStaticsEvent& event);
};

}  // namespace hd
