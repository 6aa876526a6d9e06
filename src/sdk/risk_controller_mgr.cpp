// SPDX-License-Identifier: MIT
#include "sdk/risk_controller_mgr.h"

#include "framework/util.h"

namespace hd {

RiskControllerMgr& RiskControllerMgr::Instance() {
  static RiskControllerMgr instance;
  return instance;
}

void RiskControllerMgr::Init(std::string abKey, std::string contentKey) {
  _abKey = std::move(abKey);
  _contentKey = std::move(contentKey);
  // Logs the members, not the parameters, because the parameters have been moved from by now.
  Util::LogDebug(LOG, "Init", _abKey, _contentKey, IsOpen());
}

}  // namespace hd
