// --dump-store's decoder: the bytes stored under a record key, the time record's key or any
// other key, in Base64 or as they are. The dump must always be one valid JSON object.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_common.h"
#include "game/data/data_manager.h"
#include "game/data/store_dump.h"
#include "platform/base64.h"
#include "platform/memory_settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  if (size < 1) return 0;
  static const char* const kKeys[] = {"GameData",     "AdData",         "RedeemData",  "BagData",
                                      "SkinChipData", "S_GameTimeData", "ball_perfect"};
  const std::string key = kKeys[data[0] % 7];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  hd::MemorySettingsStore store;
  store.SetString(key, (data[0] / 7) % 2 == 0 ? hd::base64::Encode(text) : text);
  store.SetInt("n", static_cast<int32_t>(size));
  const std::string dump = hd::DumpStoreJson(store);
  const auto parsed = nlohmann::json::parse(dump, nullptr, /*allow_exceptions=*/false);
  hd::fuzz::Require(parsed.is_object() && parsed.contains(key));
  return 0;
}
