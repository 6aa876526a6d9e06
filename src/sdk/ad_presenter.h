// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/s_data_manager.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "game/data/ad_data.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"

namespace hd {

/// Counts advert uses per advert point, per day and in total, and tells the dialogs when a
/// rewarded video paid out. Saved under "AdData" (every change marks it dirty); the daily
/// counts are emptied on each new day, the totals and the free-use counters never are.
/// Main thread only.
///
/// Counts are kept under "AD_" + use type + "_" + point name ("AD_AD_VIDEO_GET_BALL"), free
/// uses under "AdUseFree_" + point name. A null point is ignored (reads give 0).
class AdPresenter : public SPresenter {
 public:
  /// How a use of a point was paid for; the member names are part of the saved keys.
  enum class UsedType : int32_t { AD = 0, BUY = 1, FREE = 2 };

  enum class EventType : int32_t { OnVideoAdReward = 0 };

  class Listener : public SEventDispatch<EventType> {
   public:
    /// A rewarded video of `point` was watched to the end. Every subscriber hears about every
    /// point, in subscription order; each grants its reward only for its own point.
    void OnVideoAdReward(ObjKey objKey, std::function<void(const AdPointId* point)> callback);
  };

  static std::string_view UsedTypeName(UsedType type);
  /// "AD_" + UsedTypeName(type) + "_" + point name.
  static std::string CountKey(const AdPointId& point, UsedType type);
  /// "AdUseFree_" + point name.
  static std::string FreeUseKey(const AdPointId& point);

  Listener listener;

  void OnInit() override;
  void OnNewDay() override;
  std::string_view logTag() const override { return "AdPresenter"; }

  /// Adds `count` to the point's daily and total counts of `type`; a watched video (AD) also
  /// counts toward the overall play counts.
  void AddCount(const AdPointId* pointId, UsedType type, int32_t count);
  int32_t GetTotalCount(const AdPointId* pointId, UsedType type) const;
  int32_t GetDailyCount(const AdPointId* pointId, UsedType type) const;
  int32_t totalAdPlayCount() const;
  int32_t dailyAdPlayCount() const;

  int32_t GetAdUseFreeCount(const AdPointId* pointId) const;
  void AddAdUseFreeCount(const AdPointId* pointId, int32_t count);

  /// A rewarded video of `pointId` paid out: counts it, saves every record on the next frame
  /// and raises OnVideoAdReward with the point.
  void OnVideoAdFinish(const AdPointId* pointId);

  /// Today's remaining uses of the prop and ball videos.
  ValidAdCountResult LightValidAdCount() const;
  ValidAdCountResult ClearValidAdCount() const;
  ValidAdCountResult EnlargeValidAdCount() const;
  ValidAdCountResult GetBallValidAdCount() const;

  /// The bound record option and its live record; set in OnInit.
  SDataOption<AdData>* _option = nullptr;
  AdData* _data = nullptr;

 private:
  void MarkDirty();
  /// CountKey written into a reused buffer (valid until the next call).
  const std::string& ScratchCountKey(const AdPointId& point, UsedType type) const;

  mutable std::string _keyScratch;
};

}  // namespace hd
