#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/settings_store.h"

namespace hd::store_recovery {

/// What could still be read from a damaged settings database.
struct Recovered {
  std::map<std::string, SettingValue, std::less<>> values;
  /// Rows SQLite could still read.
  size_t fromRows = 0;
  /// Records found in the raw bytes: a key followed by Base64 of a JSON object, as the game
  /// stores its records, where the rows around it no longer read.
  size_t fromBytes = 0;
};

/// Reads what it can from the database at `file` without changing it: every row up to the
/// first unreadable page, then the raw bytes for stored records that still decode.
Recovered Recover(const std::filesystem::path& file);

/// Moves `file` (and its write-ahead log) aside to "<file>.broken-<UTC time>", never
/// replacing an existing file, and returns the new path; empty with `error` set on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, int64_t unixSeconds,
                                std::string& error);

}  // namespace hd::store_recovery
