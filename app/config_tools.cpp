#include "config_tools.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "game/config/json_meta.h"
#include "platform/assets.h"
#include "platform/data_paths.h"
#include "platform/memory_settings_store.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"

namespace hd::app {

bool UseAssetsDir(const std::string& dir) {
  return Assets::SetRoot(dir);
}

namespace {

// The stored settings the game would start with, opened for reading; an empty store when
// there is no database yet (printing must not create one).
std::unique_ptr<ISettingsStore> OpenStoredSettings(const std::string& dataDir) {
  std::optional<std::filesystem::path> overrideDir;
  if (!dataDir.empty()) overrideDir = dataDir;
  const std::filesystem::path dir = DataPaths::ResolveDataDir(overrideDir);
  const std::filesystem::path file = DataPaths::SettingsFile(dir);
  std::error_code ec;
  if (dir.empty() || !std::filesystem::exists(file, ec)) {
    return std::make_unique<MemorySettingsStore>();
  }
  return std::make_unique<SqliteSettingsStore>(file);
}

}  // namespace

int PrintConfig(const std::string& dataDir, std::FILE* out) {
  // The A/B choice reads the stored document and version: install the store first.
  Prefs::Install(OpenStoredSettings(dataDir));
  JsonMeta& meta = JsonMeta::instance();
  meta.LoadConfig();
  const std::string text = WriteConfig(*meta.coreConfig).dump(2);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace hd::app
