// SPDX-License-Identifier: MIT
// GameTagHelper's advert entry points that take an advert point; the start-up, the sync and
// the other platform services are in game_tag_helper.cpp.
#include "framework/util.h"
#include "game/player.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_tag_helper.h"

namespace hd {

// Only a non-null point gets as far as an advert. Both paths end in OnSDKVideoAdFinish: the test
// path calls it at once, the normal path hands it over as the completion. The lambda holds the raw
// `pointId` and `this`, so both must still exist when the SDK calls back.
void GameTagHelper::ClickVideoButton(const AdPointId* pointId) {
  if (pointId == nullptr) return;
  if (Util::IsTestMode && SkipVideoAd) {
    OnSDKVideoAdFinish(pointId);
    return;
  }
  SdkMgr::Instance().Load2ShowRewardAd(pointId->position(), &pointId->staticsBean(),
                                       [this, pointId] { OnSDKVideoAdFinish(pointId); });
}

void GameTagHelper::OnSDKVideoAdFinish(const AdPointId* pointId) {
  // A finish is dropped, with a log line, until the helper is initialised and a presenter exists.
  if (!_isInit || Player::ad == nullptr) {
    Util::LogDebug(TAG,
                   std::string(pointId != nullptr ? pointId->name() : "null") + " has no init");
    return;
  }
  Player::ad->OnVideoAdFinish(pointId);
}

bool GameTagHelper::ShowFullAd(const AdPointId* pointId) {
  // Skipping answers false and reports no completion, so the caller sees the same result as for a
  // null point.
  if (Util::IsTestMode && SkipVideoAd) return false;
  if (pointId == nullptr) return false;
  // Sends a bean holding just the event tag, not the point's own bean. It is a local, so its
  // address is good for the duration of the call only.
  const SdkStaticsBean bean = SdkStaticsBean::Builder().SetEbk1(pointId->eventTag()).Build();
  return SdkMgr::Instance().Load2ShowAd(pointId->position(), &bean, nullptr);
}

bool GameTagHelper::ShowOpenAd(const AdPointId* pointId) {
  if (pointId == nullptr) return false;
  return SdkMgr::Instance().ShowOpenAd(pointId->position(), &pointId->staticsBean(), nullptr);
}

void GameTagHelper::LoadVideo(const AdPointId* pointId) {
  // A null point still loads something: the common video position.
  SdkMgr::Instance().LoadRewardAd(pointId != nullptr ? pointId->position()
                                                     : AdPointId::COM_VIDEO_PID);
}

void GameTagHelper::LoadFullAd(const AdPointId* pointId) {
  SdkMgr::Instance().LoadAd(pointId != nullptr ? pointId->position() : AdPointId::COM_FULL_PID);
}

void GameTagHelper::LoadAd(const AdPointId* pointId) {
  if (pointId == nullptr) return;
  // The position alone picks the loader: COM_VIDEO_PID goes to the reward loader, every other
  // position to the plain one.
  if (pointId->position() == AdPointId::COM_VIDEO_PID) {
    SdkMgr::Instance().LoadRewardAd(pointId->position());
  } else {
    SdkMgr::Instance().LoadAd(pointId->position());
  }
}

void GameTagHelper::AdPageShow(const AdPointId* pointId) {
  if (pointId == nullptr) return;
  SdkMgr::Instance().AdPageShow(pointId->position(), &pointId->staticsBean());
}

void GameTagHelper::AdPageClick(const AdPointId* pointId) {
  if (pointId == nullptr) return;
  SdkMgr::Instance().AdPageClick(pointId->position(), &pointId->staticsBean());
}

}  // namespace hd
