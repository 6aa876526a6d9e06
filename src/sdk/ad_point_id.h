// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sdk/sdk_statics_bean.h"

namespace hd {

/// One advert point: where in the game an advert is offered. Immutable, created statically,
/// alive for the whole run; code passes `const AdPointId*` and treats null as "no point".
///
/// `eventTag` is also ebk1 of the point's statistics record; `position` is the SDK's advert
/// kind (open, interstitial, rewarded video); `name` is the point's constant name
/// ("VIDEO_GET_BALL"), which the advert counters use in their keys, so it must never change.
class AdPointId {
 public:
  static constexpr int32_t OPEN_PID = 1001;
  static constexpr int32_t COM_FULL_PID = 1201;
  static constexpr int32_t COM_VIDEO_PID = 1401;

  AdPointId(std::string name, std::string eventTag, int32_t position);
  AdPointId(const AdPointId&) = delete;
  AdPointId& operator=(const AdPointId&) = delete;

  const std::string& eventTag() const { return _eventTag; }
  int32_t position() const { return _position; }
  const SdkStaticsBean& staticsBean() const { return _staticsBean; }
  const std::string& name() const { return _name; }
  const std::string& ToString() const { return _name; }

  static const AdPointId OPEN_AD;
  static const AdPointId FULL_SLOT_REWARD;
  static const AdPointId FULL_FEVER_REWARD;
  static const AdPointId FULL_SKIN_CHIP;
  static const AdPointId VIDEO_GET_BALL;
  static const AdPointId VIDEO_ENLARGE;
  static const AdPointId VIDEO_LIGHT;
  static const AdPointId VIDEO_CLEAR;
  static const AdPointId VIDEO_SLOT_AGAIN;
  static const AdPointId VIDEO_FEVER_DOUBLE;
  static const AdPointId VIDEO_MORE_SKIN;
  static const AdPointId VIDEO_MORE_SKIN_BUBBLE;

  /// Every point above, in declaration order.
  static std::span<const AdPointId* const> All();
  /// The point named `name`, or null.
  static const AdPointId* FindByName(std::string_view name);

 private:
  std::string _name;
  std::string _eventTag;
  int32_t _position;
  SdkStaticsBean _staticsBean;
};

}  // namespace hd
