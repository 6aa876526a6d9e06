// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "framework/s_event_dispatch.h"

namespace hd {

/// The risk switch that money-related content consults before it is shown. It is never turned
/// on in this game, so everything shown "while the switch is off" is always shown; the change
/// event still fires when the audit A/B group reports (`GameTagHelper::OnAuditAbChange`).
/// Main thread only.
class RiskControllerMgr {
 public:
  enum class EventType : int32_t { OnABSwitchChange = 0 };

  static constexpr const char* LOG = "AuditMode";
  static constexpr const char* HAD_SET_RISK = "had_set_risk";
  static constexpr const char* RISK_FLAG = "risk_flag";

  static RiskControllerMgr& Instance();

  /// Always false.
  bool IsOpen() const { return false; }

  /// Remembers which A/B group and member would carry the switch. Does not change `IsOpen`;
  /// the game does not call it.
  void Init(std::string abKey, std::string contentKey);
  const std::string& abKey() const { return _abKey; }
  const std::string& contentKey() const { return _contentKey; }

  SEventDispatch<EventType> listener;

 private:
  RiskControllerMgr() = default;
  std::string _abKey;
  std::string _contentKey;
};

}  // namespace hd
