// Stored game records as the settings store hands them over. Byte 0 picks the record and
// whether the rest is stored as Base64 (as the game writes it) or as it is; the load must
// never crash, every number it keeps must be in range, and what it saves must load back the
// same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/s_data_manager.h"
#include "fuzz_common.h"
#include "game/data/data_manager.h"
#include "platform/base64.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  if (size < 1) return 0;
  const auto& keys = hd::DataManager::kRecordKeys;
  const std::string key(keys[data[0] % keys.size()]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  hd::DataManager::ResetInstance();
  hd::Prefs::Reset();
  hd::Prefs::Store().SetString(key,
                               (data[0] / keys.size()) % 2 == 0 ? hd::base64::Encode(text) : text);
  hd::DataManager& manager = hd::DataManager::instance();
  manager.CheckInit();
  hd::ISDataOption* option = hd::SDataManager::FindOption(key);
  hd::fuzz::Require(option != nullptr);
  hd::fuzz::Require(option->ClampToRanges().empty());  // the load clamped everything
  const std::string saved = option->EncodeJson();
  hd::fuzz::Require(!option->DecodeJson(saved).has_value());
  hd::fuzz::Require(option->EncodeJson() == saved);
  hd::DataManager::ResetInstance();
  hd::Prefs::Reset();
  return 0;
}
