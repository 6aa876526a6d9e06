// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk_types.h"

namespace hd {

/// The common form of the redeem and skin-chip trackers: log the event under the tracker's tag
/// (with logging on), then send it on channel 512 straight to the SDK facade. Main thread only.
class StaticsEventTrack {
 public:
  static void Track512(std::string_view tag, const std::string& eventName,
                       std::optional<std::string_view> ebk1 = std::nullopt,
                       std::optional<std::string_view> ebk2 = std::nullopt,
                       const StaticsMap* expands = nullptr);
};

/// Redeem screens' events (catalogue names).
class RedeemEventTrack {
 public:
  static void Track512(const std::string& eventName,
                       std::optional<std::string_view> ebk1 = std::nullopt,
                       std::optional<std::string_view> ebk2 = std::nullopt,
                       const StaticsMap* expands = nullptr) {
    StaticsEventTrack::Track512("RedeemEventTrack", eventName, ebk1, ebk2, expands);
  }

  /// A redeem tutorial step (2001..2005).
  static void SGuide(int32_t stepId);
  static void SRedeem();
  /// `refused`: the exchange was not allowed ("1"), else "0".
  static void CRedeem(int32_t outType, bool refused);
  static void DRedeemSus(int32_t gameType);
  static void SInstructions();
  static void SNewGift(int32_t mainGame);
  static void GetNewGift();
  static void CRedeemEnter();
  static void RedeemClose();
  static void SChooseFirstGame();
  static void SChooseNextGame();
  static void ChooseFirstGame(int32_t game);
  static void ChooseNextGame(int32_t pick1, int32_t pick2);
};

/// Skin-chip screens' and lucky star's events (catalogue names).
class SkinChipEventTrack {
 public:
  static void Track512(const std::string& eventName,
                       std::optional<std::string_view> ebk1 = std::nullopt,
                       std::optional<std::string_view> ebk2 = std::nullopt,
                       const StaticsMap* expands = nullptr) {
    StaticsEventTrack::Track512("SkinChipEventTrack", eventName, ebk1, ebk2, expands);
  }

  static void SkinRedeem();
  static void SkinShow(int32_t game);
  static void SkinRedeemSus(int32_t game);
  /// `curCount` chips now held, in 1/10000 units; `skinId` the skin's position.
  static void GetSkinFragments(int64_t curCount, int32_t game, int32_t skinId);
  static void SkinStarShow();
  static void SkinStarUiShow();
  static void CSkinStar();
  static void SkinStarMiss();
  /// "0" or "1": the reward way taken; "2": closed without reward.
  static void CSkinStarUi(int32_t answer);
};

}  // namespace hd
