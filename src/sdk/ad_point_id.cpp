// SPDX-License-Identifier: MIT
#include "sdk/ad_point_id.h"

#include <array>

namespace hd {

// Defines the advert points and two ways to reach them: the full list and a search by name that
// walks it. Each point is built once during static initialization, so another file's static
// initializers must not rely on it. The statistics bean is built from the _eventTag member, not
// from the moved-from parameter, which works because _eventTag is declared before _staticsBean.
AdPointId::AdPointId(std::string name, std::string eventTag, int32_t position)
    : _name(std::move(name)),
      _eventTag(std::move(eventTag)),
      _position(position),
      _staticsBean(SdkStaticsBean::Builder().SetEbk1(_eventTag).Build()) {}

// The names are spelled out: they are the keys of saved counters ("AD_AD_VIDEO_GET_BALL").
const AdPointId AdPointId::OPEN_AD{"OPEN_AD", "fl_0", OPEN_PID};
// Several points share one position, so the position alone does not identify a point; the name and
// the tag do.
const AdPointId AdPointId::FULL_SLOT_REWARD{"FULL_SLOT_REWARD", "fl_1", COM_FULL_PID};
const AdPointId AdPointId::FULL_FEVER_REWARD{"FULL_FEVER_REWARD", "fl_2", COM_FULL_PID};
const AdPointId AdPointId::FULL_SKIN_CHIP{"FULL_SKIN_CHIP", "fl_3", COM_FULL_PID};
const AdPointId AdPointId::VIDEO_GET_BALL{"VIDEO_GET_BALL", "ji_1", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_ENLARGE{"VIDEO_ENLARGE", "ji_2", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_LIGHT{"VIDEO_LIGHT", "ji_3", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_CLEAR{"VIDEO_CLEAR", "ji_4", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_SLOT_AGAIN{"VIDEO_SLOT_AGAIN", "ji_5", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_FEVER_DOUBLE{"VIDEO_FEVER_DOUBLE", "ji_6", COM_VIDEO_PID};
// The tag goes from ji_6 to ji_8 here, so tags cannot be derived from a point's place in the list.
const AdPointId AdPointId::VIDEO_MORE_SKIN{"VIDEO_MORE_SKIN", "ji_8", COM_VIDEO_PID};
const AdPointId AdPointId::VIDEO_MORE_SKIN_BUBBLE{"VIDEO_MORE_SKIN_BUBBLE", "ji_9", COM_VIDEO_PID};

std::span<const AdPointId* const> AdPointId::All() {
  // A new point must be added here and the size raised, or FindByName will not find it.
  static const std::array<const AdPointId*, 12> all = {
      &OPEN_AD,          &FULL_SLOT_REWARD,   &FULL_FEVER_REWARD, &FULL_SKIN_CHIP,
      &VIDEO_GET_BALL,   &VIDEO_ENLARGE,      &VIDEO_LIGHT,       &VIDEO_CLEAR,
      &VIDEO_SLOT_AGAIN, &VIDEO_FEVER_DOUBLE, &VIDEO_MORE_SKIN,   &VIDEO_MORE_SKIN_BUBBLE};
  return all;
}

const AdPointId* AdPointId::FindByName(std::string_view name) {
  for (const AdPointId* point : All()) {
    if (point->name() == name) return point;
  }
  return nullptr;
}

}  // namespace hd
