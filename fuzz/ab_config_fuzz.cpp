// SPDX-License-Identifier: MIT
// Drives the A/B tuning paths with arbitrary bytes: a delivered text as is, the bytes as the
// JSON inside valid Base64 (so the decoder and the checks see every shape), and a stored text
// read at start-up. Whatever comes in, the result must be the document in force or a
// document whose tables can be drawn from.
//
// Byte 0 picks the path and the stored play version; the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "framework/util.h"
#include "game/config/game_core_config_check.h"
#include "game/config/game_core_text.h"
#include "game/config/s_game_core_ab_manager.h"
#include "game/config/threshold_lookup.h"
#include "platform/base64.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {

using hd::GameCoreConfig;

void Require(bool ok) {
  if (!ok) std::abort();
}

// Every draw the reward calculation can make at a few ratios must find a positive column.
template <typename Rows>
void RequireDrawable(const std::vector<double>& ratios, const Rows& rows) {
  for (double ratio : {0.0, 1.0, 4999.5, 6000.0, 9950.0, 9999.0, 10000.0}) {
    const int32_t column = hd::DownwardThresholdIndex(ratios, ratio);
    Require(column >= 0);
    int64_t total = 0;
    for (const auto& row : rows)
      total += row.weights.at(static_cast<size_t>(column));
    Require(total > 0);
  }
}

void CheckInForce(const std::shared_ptr<GameCoreConfig>& result,
                  const std::shared_ptr<GameCoreConfig>& previous) {
  Require(result != nullptr);
  if (result == previous) return;
  Require(!hd::FindConfigProblem(*result).has_value());
  RequireDrawable(result->goldBallRatios, result->goldBallMultiples);
  RequireDrawable(result->blueBallRatios, result->blueBallMultiples);
  RequireDrawable(result->slotWeightsRatios, result->slotWeights);
  // What was accepted writes out and reads back unchanged.
  std::string error;
  auto back = hd::DecodeConfigText<GameCoreConfig>(hd::WriteConfig(*result).dump(), error);
  Require(back.has_value() && *back == *result);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hd::log::SetSink([](hd::log::Level, std::string_view) {});
  hd::Util::IsLog = true;  // the debug lines are part of the path under test
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const auto shipped = std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn());
  const uint8_t mode = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  hd::Prefs::Reset();
  hd::ISettingsStore& store = hd::Prefs::Store();
  if (mode & 1) store.SetInt(hd::SGameCoreAbManager::kPlayCoreDataVersionKey, 1);

  switch ((mode >> 1) % 3) {
    case 0:
      CheckInForce(hd::SGameCoreAbManager::UpdateABGameCoreData(shipped, text), shipped);
      break;
    case 1:
      CheckInForce(hd::SGameCoreAbManager::UpdateABGameCoreData(shipped, hd::base64::Encode(text)),
                   shipped);
      break;
    default:
      store.SetString(hd::SGameCoreAbManager::kAbGameCoreDataKey, hd::base64::Encode(text));
      CheckInForce(hd::SGameCoreAbManager::LoadFromAbGameCoreData(shipped), shipped);
      break;
  }
  return 0;
}
