/*
 * Salvages settings from a damaged SQLite database and moves its files out of the way. Recover
 * first reads what rows SQLite can still deliver, then searches the raw bytes for records whose
 * keys the rows did not give; both passes fill one Recovered, whose counters tell them apart.
 * MoveAside renames the database together with its log and shared-memory files. For the same path,
 * Recover has to run first, since after the move nothing is left there to read.
 */
#include "platform/store_recovery.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base64.h"
#include "platform/json_depth.h"
#include "platform/utf8.h"

namespace hd::store_recovery {
namespace {

void RecoverRows(const std::filesystem::path& file, Recovered& out) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually allocates a handle even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr) ==
      SQLITE_OK) {
    // Rows come until the first page that does not read; what follows is left to the bytes.
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (keyText == nullptr) continue;
      std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
      switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(statement, 1);
          // Inside the switch, `continue` goes on to the next row, so skipped values are not
          // counted in fromRows.
          if (v < INT32_MIN || v > INT32_MAX) continue;
          out.values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
          break;
        }
        case SQLITE_FLOAT:
          out.values.insert_or_assign(std::move(key),
                                      static_cast<float>(sqlite3_column_double(statement, 1)));
          break;
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
          out.values.insert_or_assign(
              std::move(key),
              std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 1))));
          break;
        }
        default:
          continue;
      }
      ++out.fromRows;
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBase64Char(char c) {
  return IsKeyChar(c) || c == '+' || c == '/' || c == '=';
}

// Stored records are Base64 of a JSON object, so their text starts "eyJ" (Base64 of '{"') and
// sits right after its key in the row's bytes.
void RecoverBytes(const std::filesystem::path& file, Recovered& out) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (size_t at = bytes.find("eyJ"); at != std::string::npos; at = bytes.find("eyJ", at + 1)) {
    // Walks back over key characters to the nearest other byte: "profile" directly before "eyJ"
    // becomes the key. With no key character there, the match is skipped.
    size_t keyStart = at;
    while (keyStart > 0 && IsKeyChar(bytes[keyStart - 1]))
      --keyStart;
    if (keyStart == at) continue;
    const std::string key = bytes.substr(keyStart, at - keyStart);
    // Values read as rows win over raw bytes, and among the byte matches the first in the file
    // wins.
    if (out.values.count(key) != 0) continue;
    size_t end = at;
    while (end < bytes.size() && IsBase64Char(bytes[end]))
      ++end;
    // The longest prefix that is whole Base64 and decodes to a JSON object.
    for (size_t length = (end - at) / 4 * 4; length >= 8; length -= 4) {
      const std::string text = bytes.substr(at, length);
      const std::optional<std::string> json = base64::Decode(text);
      if (!json || !utf8::IsValid(*json) || JsonDepthProblem(*json)) continue;
      // Without exceptions a parse error gives a discarded value, which is not an object and so
      // fails the next test.
      const auto doc = nlohmann::json::parse(*json, nullptr, /*allow_exceptions=*/false);
      if (!doc.is_object()) continue;
      // Stores the Base64 text as it stood in the row, not the decoded JSON.
      out.values.emplace(key, text);
      ++out.fromBytes;
      break;
    }
  }
}

std::string UtcStamp(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  // The stamp takes 16 characters plus the terminator; second 0 gives "19700101T000000Z".
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace

Recovered Recover(const std::filesystem::path& file) {
  Recovered out;
  RecoverRows(file, out);
  RecoverBytes(file, out);
  return out;
}

std::filesystem::path MoveAside(const std::filesystem::path& file, int64_t unixSeconds,
                                std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".broken-" + UtcStamp(unixSeconds);
  fs::path target = base;
  std::error_code ec;
  // On POSIX a rename replaces an existing file, so a free name is looked for first: the plain
  // one, then "-2", "-3" and on.
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    error = "cannot move it to " + target.string() + ": " + ec.message();
    return {};
  }
  // The log belongs to the old file: left in place it would be read into the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    // The suffix follows the full new name, so SQLite still finds the log beside the moved
    // database.
    if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

}  // namespace hd::store_recovery
