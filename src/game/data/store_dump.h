// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace hd {

/// Every stored setting as one JSON object in key order, for people and tests: the record
/// keys and "S_GameTimeData" decoded from Base64 to their JSON (the time record as
/// {"time", "createTime", "playTime", "loginTime"}), other texts as texts, ints and floats as
/// numbers. A value that does not decode is shown as its raw text.
std::string DumpStoreJson(const ISettingsStore& store);

/// `--dump-store`: prints DumpStoreJson of the settings database in `dataDir` (or the default
/// data directory) to `out`, without creating anything when there is no database yet.
/// Returns the process exit code: 1 when the database exists but cannot be read.
int RunDumpStore(const std::optional<std::filesystem::path>& dataDir, std::FILE* out);

}  // namespace hd
