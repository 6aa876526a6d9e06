// SPDX-License-Identifier: MIT
#include "gameplay/extend_tools.h"

#include <cmath>

#include "economy/bag_presenter.h"
#include "game/config/cfg_tables.h"
#include "game/player.h"
#include "services/s_audio_manager.h"

namespace hd {

namespace {
constexpr const char* kMysteryTag = "Mystery Weights";

std::string Text(float value) {
  std::string out;
  detail::AppendLogValue(out, value);
  return out;
}
}  // namespace

void ExtendTools::PlaySound(std::string_view name) {
  if (SAudioManager* audio = SAudioManager::instance()) audio->PlayUISound(name);
}

void ExtendTools::PlayBgSound(std::string_view name) {
  if (SAudioManager* audio = SAudioManager::instance()) audio->PlayMusic(name);
}

Vec3 ExtendTools::RandomOnUnitSphere() {
  for (;;) {
    const Vec3 v{RandomUtil::value() * 2 - 1, RandomUtil::value() * 2 - 1,
                 RandomUtil::value() * 2 - 1};
    const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
    // Rejection sampling: points of the cube outside the unit ball are drawn again, otherwise
    // directions towards the cube's corners would come up more often. Points almost at the centre
    // are refused as well, because dividing by their tiny length would be unstable.
    if (lengthSq > 1e-4f && lengthSq <= 1.0f) {
      const float inv = 1.0f / std::sqrt(lengthSq);
      return {v.x * inv, v.y * inv, v.z * inv};
    }
  }
}

void ExtendTools::GetMysteryWeights(std::vector<MysteryWeight>& list) {
  std::vector<MysteryWeight> working;
  float sum = 0;
  for (const CfgMysteryWeight& entry : CfgMystery::Instance().weight) {
    // Without a bag the count is 0, so any entry with a positive `min` uses weight_1.
    const int32_t cnt = Player::bag != nullptr ? Player::bag->GetItemCntByType(entry.type) : 0;
    const float weight = cnt < entry.min ? entry.weight_1 : entry.weight_2;
    working.push_back({entry.type, weight, entry.name});
    sum += weight;
    if (Util::DebugLogOn()) {
      Util::LogDebug(kMysteryTag, "Before>> ", " name:" + entry.name,
                     " weightConfig:" + Text(weight), " cnt:" + std::to_string(cnt),
                     " _point:" + std::to_string(entry.min));
    }
  }
  if (Util::DebugLogOn())
    Util::LogDebug(kMysteryTag, "After>> ", " Now Calculate the actual weight-------");
  list.clear();
  // Guards the division below; the caller's old entries are already cleared at this point.
  if (sum <= 0) return;
  for (MysteryWeight& w : working) {
    // Weights become shares of the total: 1 and 3 give a sum of 4 and chances of 0.25 and 0.75.
    w.pre /= sum;
    if (Util::DebugLogOn()) {
      Util::LogDebug(kMysteryTag, "After>> ", " name:" + w.logName, " weightReal:" + Text(w.pre),
                     " weightRealSum:" + Text(sum));
    }
    list.push_back(std::move(w));
  }
}

}  // namespace hd
