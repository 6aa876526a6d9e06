// The static tables (CfgItems, CfgConstValue, CfgMystery, CfgBandit), strictly decoded:
// byte 0 picks the table, the rest is its file. A table that decodes writes nothing odd back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "game/config/cfg_items.h"
#include "game/config/cfg_tables.h"
#include "game/config/config_json.h"

namespace {

template <typename T>
void Decode(const std::string& text) {
  std::string error;
  const std::optional<T> table = hd::DecodeConfigText<T>(text, error);
  hd::fuzz::Require(table.has_value() || !error.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      Decode<hd::CfgItems>(text);
      break;
    case 1:
      Decode<hd::CfgConstValue>(text);
      break;
    case 2:
      Decode<hd::CfgMystery>(text);
      break;
    default:
      Decode<hd::CfgBandit>(text);
      break;
  }
  return 0;
}
