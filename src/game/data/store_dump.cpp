// SPDX-License-Identifier: MIT
#include "game/data/store_dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "framework/game_time_text.h"
#include "game/data/data_manager.h"
#include "platform/base64.h"
#include "platform/data_paths.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "platform/utf8.h"

namespace hd {
namespace {

using Json = nlohmann::ordered_json;

// Exact, case-sensitive match against the data manager's list of record keys.
bool IsRecordKey(std::string_view key) {
  const auto& keys = DataManager::kRecordKeys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Undoes the stored form in steps: Base64, UTF-8 check, nesting check, JSON parse. A failure at
// any step gives nullopt, which makes DumpStoreJson show the stored text instead.
std::optional<Json> DecodeRecord(const std::string& text) {
  auto bytes = base64::Decode(text);
  if (!bytes || !utf8::IsValid(*bytes)) return std::nullopt;
  if (auto deep = JsonDepthProblem(*bytes)) {
    // Shown as the stored text: printing the decoded document would recurse once per level.
    log::Error("dump-store: a stored record is " + *deep + "; shown as stored");
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, so the next check must
  // run before the result is used.
  Json json = Json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// The time record is parsed by GameTimeText, not as JSON, and its four values are named here by
// position. Their order must match what Parse returns.
std::optional<Json> DecodeGameTime(const std::string& text) {
  auto bytes = base64::Decode(text);
  if (!bytes) return std::nullopt;
  auto parsed = GameTimeText::Parse(*bytes);
  if (parsed.status != GameTimeText::Status::Ok) return std::nullopt;
  Json json = Json::object();
  json["time"] = parsed.values[0];
  json["createTime"] = parsed.values[1];
  json["playTime"] = parsed.values[2];
  json["loginTime"] = parsed.values[3];
  return json;
}

// 0.1f printed as 0.1, not as the double 0.10000000149011612.
Json FloatJson(float value) {
  // JSON has no NaN or infinity, so these become null.
  if (!std::isfinite(value)) return Json(nullptr);
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // which fits well within 32 characters and leaves room for the terminator that to_chars does not
  // add.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return Json(static_cast<double>(value));
  *end = '\0';
  // Reading the short text back as a double gives the value whose own shortest form is that text,
  // so the dump prints the same digits.
  return Json(std::strtod(buffer, nullptr));
}

}  // namespace

std::string DumpStoreJson(const ISettingsStore& store) {
  Json dump = Json::object();
  for (const auto& [key, value] : store.Entries()) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      dump[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      dump[key] = FloatJson(*f);
    } else {
      // What is neither int32_t nor float must be a string here; std::get throws if the variant
      // holds another type.
      const std::string& text = std::get<std::string>(value);
      std::optional<Json> decoded;
      if (IsRecordKey(key)) decoded = DecodeRecord(text);
      if (key == GameTimeText::kKey) decoded = DecodeGameTime(text);
      // An undecoded text becomes a JSON string, so even text that looks like JSON is quoted and
      // escaped.
      dump[key] = decoded ? std::move(*decoded) : Json(text);
    }
  }
  // Bad bytes in a raw text are shown as U+FFFD rather than failing the whole dump.
  return dump.dump(2, ' ', false, Json::error_handler_t::replace);
}

int RunDumpStore(const std::optional<std::filesystem::path>& dataDir, std::FILE* out) {
  const std::filesystem::path dir = DataPaths::ResolveDataDir(dataDir);
  const std::filesystem::path file = DataPaths::SettingsFile(dir);
  std::error_code ec;
  // The error_code overload makes a failed lookup return false instead of throwing.
  if (dir.empty() || !std::filesystem::exists(file, ec)) {
    log::Info("dump-store: no settings database at \"" + file.string() + "\"");
    // An empty in-memory store prints "{}", so a reader of the output gets valid JSON here too.
    std::fprintf(out, "%s\n", DumpStoreJson(MemorySettingsStore()).c_str());
    return 0;
  }
  SqliteSettingsStore store(file, /*repairDamaged=*/false);
  std::fprintf(out, "%s\n", DumpStoreJson(store).c_str());
  // The JSON is printed before this check, so output can accompany exit code 1.
  return store.isPersistent() ? 0 : 1;
}

}  // namespace hd
