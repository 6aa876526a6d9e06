// SPDX-License-Identifier: MIT
#include "sdk/ad_presenter.h"

#include <any>

#include "game/data/data_manager.h"

namespace hd {
namespace {

// Keeps advert-use counters in a saved record and tells subscribers about finished videos. OnInit
// binds the record; until then reads give 0 and writes do nothing. The counters are maps whose
// text keys are built from the point's name and, except for free uses, the use type. A finished
// video is counted first, then a save is requested, then the event goes out.
int32_t Lookup(const std::map<std::string, int32_t>& counts, const std::string& key) {
  // Uses find rather than operator[], so asking about a point with no uses adds no entry to the
  // map.
  auto it = counts.find(key);
  return it != counts.end() ? it->second : 0;
}

}  // namespace

void AdPresenter::Listener::OnVideoAdReward(ObjKey objKey,
                                            std::function<void(const AdPointId*)> callback) {
  // An empty callback is not registered, because calling it when the event is raised would throw.
  if (!callback) return;
  Add(objKey, EventType::OnVideoAdReward,
      ArgsCallback([callback = std::move(callback)](const EventArgs& args) {
        // Null is the fallback argument, and OnVideoAdFinish also passes null points on, so a
        // callback must be ready for null.
        callback(Util::TryGetArgs<const AdPointId*>(args, 0, nullptr));
      }));
}

std::string_view AdPresenter::UsedTypeName(UsedType type) {
  switch (type) {
    case UsedType::AD:
      return "AD";
    case UsedType::BUY:
      return "BUY";
    case UsedType::FREE:
      return "FREE";
  }
  // Reached only by a value outside the three members, which then shares the keys of AD.
  return "AD";
}

std::string AdPresenter::CountKey(const AdPointId& point, UsedType type) {
  std::string key = "AD_";
  key.append(UsedTypeName(type));
  key.push_back('_');
  key.append(point.name());
  return key;
}

// AddCount writes under CountKey and the getters read with this key, so a change to one format
// must be made in both, or the getters will miss the stored counts.
const std::string& AdPresenter::ScratchCountKey(const AdPointId& point, UsedType type) const {
  // The same text as CountKey, in a buffer that keeps its capacity: the HUD and the advert
  // helpers read counts every frame.
  _keyScratch.assign("AD_");
  _keyScratch.append(UsedTypeName(type));
  _keyScratch.push_back('_');
  _keyScratch.append(point.name());
  return _keyScratch;
}

std::string AdPresenter::FreeUseKey(const AdPointId& point) {
  return "AdUseFree_" + point.name();
}

void AdPresenter::OnInit() {
  _option = DataManager::instance().adDataOption;
  // _data points into the option object, so it is valid only as long as that object lives.
  _data = _option != nullptr ? &_option->data : nullptr;
}

void AdPresenter::OnNewDay() {
  if (_data == nullptr) return;
  _data->dailyAdPlayCount = 0;
  _data->dailyCounts.clear();
  MarkDirty();
}

void AdPresenter::MarkDirty() {
  if (_option != nullptr) _option->SetDirty(true);
}

// With BUY and a count of 2, VIDEO_CLEAR gains 2 under "AD_BUY_VIDEO_CLEAR" in both maps and the
// overall play counts stay put; with AD those rise by 2 as well.
void AdPresenter::AddCount(const AdPointId* pointId, UsedType type, int32_t count) {
  if (pointId == nullptr || _data == nullptr) return;
  if (type == UsedType::AD) {
    _data->totalAdPlayCount += count;
    _data->dailyAdPlayCount += count;
  }
  const std::string key = CountKey(*pointId, type);
  _data->totalCounts[key] += count;
  _data->dailyCounts[key] += count;
  MarkDirty();
}

int32_t AdPresenter::GetTotalCount(const AdPointId* pointId, UsedType type) const {
  if (pointId == nullptr || _data == nullptr) return 0;
  return Lookup(_data->totalCounts, ScratchCountKey(*pointId, type));
}

int32_t AdPresenter::GetDailyCount(const AdPointId* pointId, UsedType type) const {
  if (pointId == nullptr || _data == nullptr) return 0;
  return Lookup(_data->dailyCounts, ScratchCountKey(*pointId, type));
}

int32_t AdPresenter::totalAdPlayCount() const {
  return _data != nullptr ? _data->totalAdPlayCount : 0;
}

int32_t AdPresenter::dailyAdPlayCount() const {
  return _data != nullptr ? _data->dailyAdPlayCount : 0;
}

// Free uses have their own map: AddCount with FREE does not change this number, only
// AddAdUseFreeCount does.
int32_t AdPresenter::GetAdUseFreeCount(const AdPointId* pointId) const {
  if (pointId == nullptr || _data == nullptr) return 0;
  return Lookup(_data->useFreeCounts, FreeUseKey(*pointId));
}

void AdPresenter::AddAdUseFreeCount(const AdPointId* pointId, int32_t count) {
  if (pointId == nullptr || _data == nullptr) return;
  _data->useFreeCounts[FreeUseKey(*pointId)] += count;
  MarkDirty();
}

void AdPresenter::OnVideoAdFinish(const AdPointId* pointId) {
  if (Util::DebugLogOn()) {
    if (pointId != nullptr) {
      LogDebug("OnVideoAdFinish: " + pointId->name() + " => (" + pointId->eventTag() + ", " +
               std::to_string(pointId->position()) + ")");
    } else {
      LogDebug("OnVideoAdFinish: null");
    }
  }
  // Counting comes before the event so that subscribers reading the counts already see this video.
  // A null point adds nothing here, but the event is still raised.
  AddCount(pointId, UsedType::AD, 1);
  DataManager::instance().SaveAllDataOnFrame();
  listener.EmitEvent(EventType::OnVideoAdReward, EventArgs{std::any(pointId)});
}

ValidAdCountResult AdPresenter::LightValidAdCount() const {
  return GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_LIGHT);
}
ValidAdCountResult AdPresenter::ClearValidAdCount() const {
  return GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_CLEAR);
}
ValidAdCountResult AdPresenter::EnlargeValidAdCount() const {
  return GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_ENLARGE);
}
ValidAdCountResult AdPresenter::GetBallValidAdCount() const {
  return GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
}

}  // namespace hd
